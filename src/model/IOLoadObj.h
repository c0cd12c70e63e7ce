#pragma once
// Wavefront OBJ import with MTL materials and texture pictures.
//
// The OBJ file is read line by line into flat lists (positions, texture
// coordinates, normals, per-corner indices, corners per face, material group
// per face); every MTL file it names is read into the material library on the
// way, each texture picture loaded once. Load then builds one solid from the
// lists, hangs it under the scene root in a new leaf, reports whether it fits
// the Euler formula, computes its normals and normalises it (centre at the
// origin, largest extent 2).
//
// Names inside OBJ and MTL files (after mtllib and map_Kd) are opened
// relative to the OBJ file's folder, '\' taken as '/'; the name as written
// stays the texture's identity.

#include <map>
#include <set>
#include <string>

#include "math/DSList.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"

class CMANSceneManager;
class CMANBrepElementManager;
class CBrepSolid;
class CMaterial;

class CIOLoad {
public:
    CIOLoad() = default;
    CIOLoad(CMANSceneManager* sceneManager, CMANBrepElementManager* elementManager)
        : m_pSceneManager(sceneManager), m_pElementManager(elementManager) {}
    virtual ~CIOLoad() = default;

    // Reads the file into the managers; true when a model was added.
    virtual bool Load(const char* fileName);

protected:
    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
};

class CIOLoadObj : public CIOLoad {
public:
    CIOLoadObj() = default;
    CIOLoadObj(CMANSceneManager* sceneManager, CMANBrepElementManager* elementManager)
        : CIOLoad(sceneManager, elementManager) {}

    // Parses the file and builds the model. False, with the reason on the
    // console and nothing added to the scene, when the file cannot be read,
    // holds no vertex, or its faces name vertices or texture coordinates it
    // does not have.
    bool Load(const char* fileName) override;

    // Fills the lists and maps, reading the MTL files on the way. False when
    // the file cannot be read ("Cannot open file!!").
    bool ParseObj(const char* fileName);
    // Creates the materials of an MTL file and loads their pictures. The name
    // is taken as written in the OBJ file.
    void ParseMtl(const char* fileName);
    // Whether the parsed lists make a model (vertices, and faces that name
    // only what the file has); the reason goes to the console. Changes
    // nothing, so an import can check before it clears the loaded model.
    bool CanBuild();
    // Builds the solid from the parsed lists and puts it into the scene, as
    // Load does after parsing; null when the builder refuses the lists.
    CBrepSolid* Build();

    // Scanners over a zero-terminated line; pos is the position, moved past
    // what was taken. Blanks are spaces and tabs.
    // A decimal number with optional sign, fraction and exponent, summed in
    // single precision digit by digit; 0 when there are no digits.
    static float ReadFloat(const char* line, int& pos);
    // A decimal integer with optional '-'; values beyond the int range are
    // clamped to it; 0 when there are no digits.
    static int ReadInt(const char* line, int& pos);
    // The character at pos (0 at the end of the line, where pos stays).
    static char ReadChar(const char* line, int& pos);
    // The characters up to the next blank or the end of the line.
    static std::string ReadToken(const char* line, int& pos);

    // Whether the material library already holds a picture loaded under this
    // name (exact, case-sensitive).
    bool IsTextureLoaded(const std::string& fileName);

    // What the parse produced.
    const CDSList<kzVec3d>& GetPositions() const { return m_Positions; }
    const CDSList<kzVec3d>& GetNormals() const { return m_Normals; }
    const CDSList<kzVec2f>& GetTexCoords() const { return m_TexCoords; }
    const CDSList<int>& GetVertexIndices() const { return m_VertexIndices; }
    const CDSList<int>& GetCornersPerFace() const { return m_CornersPerFace; }
    const CDSList<int>& GetTexCoordIndices() const { return m_TexCoordIndices; }
    const CDSList<int>& GetNormalIndices() const { return m_NormalIndices; }
    const CDSList<int>& GetMaterialNumbers() const { return m_MaterialNumbers; }
    const std::map<int, std::string>& GetMaterialNames() const { return m_MaterialNames; }
    const std::map<std::string, std::string>& GetTextureFiles() const { return m_TextureFiles; }
    bool IsUsemtlSeen() const { return m_bUsemtlSeen; }
    bool IsMapKdSeen() const { return m_bMapKdSeen; }

private:
    class LineReader;
    void ParseFace(const char* line, LineReader& reader);
    struct MtlReports;
    void ParseMtlLine(const char* line, int lineNumber, CMaterial*& current, MtlReports& reports);
    bool IsNewPicture(const std::string& fileName);

    CDSList<kzVec3d> m_Positions;
    CDSList<kzVec3d> m_Normals;
    CDSList<kzVec2f> m_TexCoords;
    CDSList<int> m_VertexIndices;
    CDSList<int> m_CornersPerFace;
    CDSList<int> m_TexCoordIndices;
    CDSList<int> m_NormalIndices;
    CDSList<int> m_MaterialNumbers;
    std::map<int, std::string> m_MaterialNames;
    std::map<std::string, std::string> m_TextureFiles;
    bool m_bUsemtlSeen = false;
    bool m_bMapKdSeen = false;
    int m_nUsemtl = 0;
    // Folder of the OBJ file: names inside the files are taken from there.
    std::string m_strFolder;
    // MTL files read (names as written and as resolved) and picture names
    // tried in this import.
    std::set<std::string> m_MtlNamesRead;
    std::set<std::string> m_MtlFilesRead;
    std::set<std::string> m_PicturesTried;
    bool m_bPicturesListed = false;
};
