#pragma once
// Wavefront OBJ export: every visible solid of the element manager becomes
// one object "g object<n> " (n its place in the solid list, from 1) with its
// vertex positions and its faces as lists of vertex numbers, after a header
// comment and an empty line. Materials, normals and texture coordinates are
// not exported; WriteNormals, WriteTexCoords and SaveMtl can write them but
// nothing calls them yet.
//
// The header comment carries GBK bytes: "# Varnlab zq-------OBJ" followed by
// the two characters 0xCE 0xC4 0xBC 0xFE, a blank and two line feeds.

#include <cstdint>
#include <cstdio>
#include <map>

#include "math/DSList.h"
#include "math/kzVec3d.h"

class CMANSceneManager;
class CMANBrepElementManager;
class CBrepSolid;

class CIOSave {
public:
    CIOSave() = default;
    CIOSave(CMANSceneManager* sceneManager, CMANBrepElementManager* elementManager)
        : m_pSceneManager(sceneManager), m_pElementManager(elementManager) {}
    ~CIOSave() = default;

    // The base writes nothing.
    bool Save(const char*) { return false; }

protected:
    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
};

class CIOSaveObj : public CIOSave {
public:
    CIOSaveObj() = default;
    CIOSaveObj(CMANSceneManager* sceneManager, CMANBrepElementManager* elementManager)
        : CIOSave(sceneManager, elementManager) {}

    // Writes the file (replacing an existing one). False, with the reason on
    // stdout, when the file cannot be opened or written, or when a face of a
    // visible solid has a corner whose vertex the solid does not list (then
    // no file is touched).
    bool Save(const char* fileName);

    // The "v" lines of one object and its vertex-count comment; numbers the
    // vertices from the vertex number base on.
    void WriteVertices(CBrepSolid* solid, FILE* file);
    // The "f" lines of one object and its face-count comment.
    void WriteFaces(CBrepSolid* solid, FILE* file);
    // "vn" lines of the distinct vertex normals and their count comment.
    void WriteNormals(CBrepSolid* solid, FILE* file);
    // "vt" lines of the texture coordinates of all half-edges.
    void WriteTexCoords(CBrepSolid* solid, FILE* file);
    // An MTL file of the default material and the library's materials.
    bool SaveMtl(const char* fileName);

private:
    // Numbers the vertices of the visible solids as Save will and checks that
    // every face corner gets a number; reports the first that does not.
    bool CheckCorners();

    int m_nFaceCount = 0;
    int m_nNormalBase = 1;
    int m_nVertexBase = 1;
    CDSList<kzVec3d> m_NormalList;
    std::map<uint32_t, int> m_VertexNumbers;
};
