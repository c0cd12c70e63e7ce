#pragma once
// Owner of every B-rep element: creates and numbers them (in per-type pools:
// a deleted element's memory is reused, its ID is not until Clear), looks
// them up by ID, deletes them (leaving a null slot in the ID list),
// keeps the selection and holds the material library. Also home of the solid
// builders, the normalisation and copy of solids and the edge searches.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "math/DSList.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"
#include "model/DSBrep.h"
#include "model/ElementPool.h"
#include "model/MANMaterialManager.h"

// Selection modes.
constexpr uint32_t kSelectVertex = 0x5000002u;
constexpr uint32_t kSelectEdge = 0x5000003u;
constexpr uint32_t kSelectFace = 0x5000004u;
constexpr uint32_t kSelectSolid = 0x5000005u;

class CMANBrepElementManager {
public:
    CMANBrepElementManager();
    ~CMANBrepElementManager();
    CMANBrepElementManager(const CMANBrepElementManager&) = delete;
    CMANBrepElementManager& operator=(const CMANBrepElementManager&) = delete;

    // Creation: a new unlinked element with ID = list size | type code.
    CBrepVertex* CreateVertex();
    CBrepHalfEdge* CreateHalfEdge();
    CBrepEdge* CreateEdge();
    CBrepLoop* CreateLoop();
    CBrepFace* CreateFace();
    CBrepSolid* CreateSolid();

    // Lookup for callers that expect the element to exist: an empty slot
    // shows a message box and gives null; a wrong type or an index beyond the
    // list fails a debug assertion and gives null.
    CBrepSolid* GetSolid(uint32_t id);
    CBrepFace* GetFace(uint32_t id);
    CBrepEdge* GetEdge(uint32_t id);
    CBrepHalfEdge* GetHalfEdge(uint32_t id);
    CBrepLoop* GetLoop(uint32_t id);
    CBrepVertex* GetVertex(uint32_t id);
    // Any type; an ID of none of the six types shows "The element doesnot exist!".
    CBrepElement* GetElement(uint32_t id);

    // Silent lookup for drawing and internal use: null for a wrong type, an
    // index beyond the list or an empty slot, without any box or assertion.
    CBrepSolid* FindSolid(uint32_t id) const;
    CBrepFace* FindFace(uint32_t id) const;
    CBrepEdge* FindEdge(uint32_t id) const;
    CBrepHalfEdge* FindHalfEdge(uint32_t id) const;
    CBrepLoop* FindLoop(uint32_t id) const;
    CBrepVertex* FindVertex(uint32_t id) const;
    CBrepElement* FindElement(uint32_t id) const;

    static uint32_t GetElementType(uint32_t id) { return brep::TypeOf(id); }

    // Deletion leaves a null slot and unlinks nothing (the Euler operators
    // remove the element from its solid first); the ID leaves the selection.
    void DeleteVertex(CBrepVertex* v);
    void DeleteHalfEdge(CBrepHalfEdge* h);
    void DeleteEdge(CBrepEdge* e);
    void DeleteLoop(CBrepLoop* l);
    void DeleteFace(CBrepFace* f);
    void DeleteSolid(CBrepSolid* s);

    // Deletes every element, empties the lists (numbering restarts at 0) and
    // the selection; the materials and the selection mode stay.
    void Clear();
    // How often Clear has run: a holder of element pointers or IDs compares
    // it before and after an operation to learn that the model was rebuilt.
    unsigned int GetClearCount() const { return m_nClearCount; }

    // Revisions: a cache built from the model (arrays for drawing, a pick
    // structure) keeps the number it was built at and is stale once the number
    // differs. Numbers come from one process-wide sequence, so two managers
    // (one deleted, one new at the same address) never share one.
    // Model revision: changes after any element was created or deleted, after
    // Clear and the solid operations here, and after NoteModelChange.
    uint64_t GetModelRevision() const;
    // Selection revision: changes after every change of the selection.
    uint64_t GetSelectionRevision() const;
    // Positions, normals, texture coordinates, links, materials and marks are
    // public fields: whoever edits them in place (a command, a tool step, an
    // undo) calls this afterwards. The workspace does so after every command.
    void NoteModelChange() { m_bModelTouched = true; }

    // Selection: an element's flag is set exactly while its ID is listed.
    void ToggleSelection(uint32_t id);
    void SetSelectionMode(uint32_t mode);
    CDSList<uint32_t>& GetSelectionList() { return m_SelectionList; }
    uint32_t GetSelectionMode() const { return m_SelectionMode; }

    // Element slots the pools hold, used or free, over all six types.
    std::size_t GetPoolCapacity() const;

    CMANMaterialManager& GetMaterialManager() { return m_MaterialManager; }

    // The manager's lists hold every element of every solid, with null slots.
    CDSList<CBrepSolid*>& GetSolidList() { return m_SolidList; }
    CDSList<CBrepFace*>& GetFaceList() { return m_FaceList; }
    CDSList<CBrepEdge*>& GetEdgeList() { return m_EdgeList; }
    CDSList<CBrepHalfEdge*>& GetHalfEdgeList() { return m_HalfEdgeList; }
    CDSList<CBrepLoop*>& GetLoopList() { return m_LoopList; }
    CDSList<CBrepVertex*>& GetVertexList() { return m_VertexList; }

    // ---- Solid builders -------------------------------------------------
    // Input: positions; 1-based corner indices of all faces one after the
    // other; corners per face; reverse links each face's corners backwards
    // (keeping the first). Indices are checked before anything is created:
    // on bad input the reason goes to stdout and the result is null. When the
    // faces have more than six corners per position (more than a surface on
    // those vertices can have), a face each of whose sides already lies
    // between two earlier faces is left out with a report, so the solid may
    // have fewer faces than the input; so is a face that names a vertex twice.
    // Two half-edges share an edge only when they run opposite ways and no
    // earlier one took it: a third face on a side, or a face whose
    // orientation disagrees with its neighbour's, gets a border edge of its
    // own there (faces are never flipped).
    CBrepSolid* BuildSolid(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                           CDSList<int>& cornersPerFace, bool reverse);
    // texIndices: 1-based, one per corner (0: that corner has none), or empty
    // for no texture coordinates.
    CBrepSolid* BuildSolidWithTexCoords(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                        CDSList<int>& cornersPerFace, CDSList<kzVec2f>& texCoords,
                                        CDSList<int>& texIndices, bool reverse);
    CBrepSolid* BuildSolidWithMaterial(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                       CDSList<int>& cornersPerFace, bool reverse);
    // The builders' check of their input, on its own and creating nothing, so
    // that an import can be refused while the loaded model is still whole.
    // texCoords and texIndices are null when no texture coordinates are used.
    bool CanBuild(CDSList<kzVec3d>& positions, CDSList<int>& corners, CDSList<int>& cornersPerFace,
                  CDSList<kzVec2f>* texCoords, CDSList<int>* texIndices);
    // faceGroups: one material group number per face (0: before any group);
    // groupNames: group number -> material name.
    CBrepSolid* BuildSolidWithMaterials(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                        CDSList<int>& cornersPerFace, CDSList<kzVec2f>& texCoords,
                                        CDSList<int>& texIndices, CDSList<int>& faceGroups,
                                        std::map<int, std::string>& groupNames, bool reverse);
    // materialFiles: material name -> texture picture file name.
    CBrepSolid* BuildSolidWithTextures(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                       CDSList<int>& cornersPerFace, CDSList<kzVec2f>& texCoords,
                                       CDSList<int>& texIndices, CDSList<int>& faceGroups,
                                       std::map<int, std::string>& groupNames,
                                       std::map<std::string, std::string> materialFiles,
                                       bool reverse);

    // Centres the bounding box at the origin and scales the largest side to 2
    // (in single precision; in double where single precision would overflow);
    // returns the scale and the old centre. An empty
    // solid is left alone (scale 1, centre 0); a solid of zero extent is only
    // moved (scale 1).
    float NormalizeSolid(CBrepSolid* solid, float* cx, float* cy, float* cz);
    // Rebuilds src's vertices, faces, loops, half-edges and edges in dst,
    // which the caller created empty.
    void CopySolid(CBrepSolid* src, CBrepSolid* dst);
    // Edge between two vertices, found by turning around the first vertex
    // (or the second when the first has no half-edge); null if none.
    CBrepEdge* GetEdgeByVertices(uint32_t a, uint32_t b);
    // Edge of a half-edge of the face running between a and b either way.
    CBrepEdge* FindEdgeInFace(CBrepFace* face, uint32_t a, uint32_t b);

private:
    enum class Shape { kPlain, kWithTexCoords };
    CBrepSolid* Build(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                      CDSList<int>& cornersPerFace, CDSList<kzVec2f>* texCoords,
                      CDSList<int>* texIndices, bool reverse, Shape shape,
                      std::vector<uint8_t>* attached = nullptr);
    // attached: which of the input faces were made (empty: all of them).
    void BindGroups(CBrepSolid* solid, CDSList<int>& faceGroups,
                    std::map<int, std::string>& groupNames, bool echoNames,
                    const std::vector<uint8_t>& attached);
    void ForgetSelected(uint32_t id);
    void NoteSelectionChange() { m_bSelectionTouched = true; }

    CElementPool<CBrepSolid> m_SolidPool;
    CElementPool<CBrepFace> m_FacePool;
    CElementPool<CBrepEdge> m_EdgePool;
    CElementPool<CBrepHalfEdge> m_HalfEdgePool;
    CElementPool<CBrepLoop> m_LoopPool;
    CElementPool<CBrepVertex> m_VertexPool;
    CDSList<CBrepSolid*> m_SolidList;
    CDSList<CBrepFace*> m_FaceList;
    CDSList<CBrepEdge*> m_EdgeList;
    CDSList<CBrepHalfEdge*> m_HalfEdgeList;
    CDSList<CBrepLoop*> m_LoopList;
    CDSList<CBrepVertex*> m_VertexList;
    CMANMaterialManager m_MaterialManager;
    CDSList<uint32_t> m_SelectionList;
    uint32_t m_SelectionMode = kSelectSolid;
    unsigned int m_nClearCount = 0;
    // A change only sets a flag (element creation stays a plain store); the
    // next query draws a new number for it.
    mutable bool m_bModelTouched = true;
    mutable bool m_bSelectionTouched = true;
    mutable uint64_t m_nModelRevision = 0;
    mutable uint64_t m_nSelectionRevision = 0;
};
