#pragma once
// The renderer's copy of the model in client-side vertex arrays (OpenGL 1.1):
// per solid its shaded triangles, its textured triangles, its wireframe and
// its points, each built the first frame that draws it and kept while the
// element manager's revisions stay the same. A frame then costs a few
// glDrawArrays calls instead of a walk over every half-edge.
//
// What the arrays hold is what immediate mode sent: the same float values in
// the same order. A face of more than three corners is split into the
// triangles (i, i + 1, 0), the way the rasteriser splits a polygon, so the
// pictures agree to the pixel. Materials, textures and
// colours are looked up when drawing, so a material edited in place shows at
// once.
//
// Edge marks and border flags are plain fields that anyone may set, so the
// wireframe compares them each frame it is drawn (one pass over the edges,
// no vertex touched) and is rebuilt when one differs.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/DSBrepFwd.h"

class CMANBrepElementManager;
class CMaterial;
class CTexture;

namespace drawing {
// The first loop's first half-edge, or null for a face without a ring.
CBrepHalfEdge* OuterRing(CBrepFace* face);
// End points of an edge as the wireframe draws it: the start of each
// half-edge, or, where one is missing (a border), the end of the other.
bool EdgeEnds(CBrepEdge* edge, CBrepVertex*& a, CBrepVertex*& b);
}  // namespace drawing

// A range of vertices drawn in one call, with what it is drawn with.
struct CDrawRun {
    void* pKey = nullptr;  // material or texture
    int nFirst = 0;
    int nCount = 0;
};

// Shaded faces: three corners per triangle, each with the face normal or
// its vertex normal. Runs change with the face's material (null: the
// library's default).
struct CFaceArrays {
    bool bVertexNormals = false;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<CDrawRun> runs;  // pKey: const CMaterial*
};

// Textured faces: corners with vertex normals and texture coordinates. Runs
// change with the material's texture (null: none).
struct CTexturedArrays {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<CDrawRun> runs;  // pKey: CTexture*
};

// Wireframe: two ends per edge in the solid's edge order, each with its
// colour (red for a marked edge); the border edges again on their own.
// Colours go per corner, as immediate mode sent them inside the batch: the
// rasteriser then interpolates them the same way, to the same levels.
// states holds each slot's mark and border flag as they were when built.
struct CEdgeArrays {
    std::vector<float> positions;
    std::vector<float> colours;
    std::vector<float> borders;
    std::vector<uint8_t> states;
    // Whether the solid's edges still carry the marks and border flags the
    // arrays were built with.
    bool StatesMatch(CBrepSolid* solid) const;
};

// Points: every vertex in red (zero normal) or white, and the selected ones.
struct CPointArrays {
    std::vector<float> positions;
    std::vector<float> colours;
    std::vector<float> selected;
};

class CDrawArrays {
public:
    // One solid's arrays; each part is null until a frame asks for it.
    struct Solid {
        std::unique_ptr<CFaceArrays> pFaces;
        std::unique_ptr<CTexturedArrays> pTextured;
        std::unique_ptr<CEdgeArrays> pEdges;
        std::unique_ptr<CPointArrays> pPoints;
        uint8_t nUsed = 0;  // parts drawn this frame
    };

    // Keeps the arrays when the manager and its revisions are those of the
    // last frame, else drops them; the selection only concerns the points.
    void BeginFrame(const CMANBrepElementManager* elements);
    // Lets go of the parts the frame did not draw (a mode turned off, a
    // solid hidden), so memory holds only what is on screen.
    void EndFrame();
    void Clear();

    // The parts, built when missing or stale. Null when they cannot be had
    // (no memory, more corners than a draw call counts): the caller then
    // draws in immediate mode.
    const CFaceArrays* Faces(CBrepSolid* solid, bool vertexNormals);
    const CTexturedArrays* Textured(CBrepSolid* solid);
    const CEdgeArrays* Edges(CBrepSolid* solid);
    const CPointArrays* Points(CBrepSolid* solid);

    // Bytes held by every array, for the memory figures.
    std::size_t Bytes() const;

private:
    Solid& Of(CBrepSolid* solid) { return m_Solids[solid]; }

    std::map<const CBrepSolid*, Solid> m_Solids;
    const CMANBrepElementManager* m_pElements = nullptr;
    uint64_t m_nModelRevision = 0;
    uint64_t m_nSelectionRevision = 0;
};
