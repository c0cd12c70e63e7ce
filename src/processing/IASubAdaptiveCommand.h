#pragma once
// Adaptive subdivision: asks for an area threshold, splits every edge of the
// faces whose doubled area exceeds it, cuts every face into one to four
// triangles by the pattern of its split edges and places the new and the
// touched old vertices by the Loop masks. The result replaces everything:
// the scene and the element manager are cleared and the refined mesh is
// built as the only solid, in a new leaf under a new root. Each new triangle
// keeps the material of the face it was cut from; old corners keep their
// texture coordinates and a new corner takes the middle of its edge's on that
// side.
//
// Works on triangle meshes only; a model with other faces is refused with a
// message and left as it was.

#include <vector>

#include "model/DSBrepFwd.h"
#include "processing/IASubCommand.h"

class CIASubAdaptiveCommand : public CIASubCommand {
public:
    CIASubAdaptiveCommand();
    ~CIASubAdaptiveCommand() override;

    void Execute() override;

    // Twice the area of the triangle of the first three corners of the
    // face's outer loop.
    double GetFaceArea(CBrepFace* face);
    // Marks and numbers the edges of the faces whose measure exceeds the
    // threshold; sets m_nSplitCount.
    void MarkEdgesToSplit();
    // Builds the refined mesh from the marks and replaces the scene with it.
    void Subdivide();

    static const char* const kNotTrianglesMessage;

private:
    bool IsTriangleMesh() const;
    // 1-based number of a vertex of the model: its place in the model's own
    // vertex list (the manager's list may hold other solids and empty slots).
    void NumberVertices();
    int VertexNumber(const CBrepVertex* v) const;

    CBrepSolid* m_pSolid;
    int m_nSplitCount;
    float m_fAreaThreshold;
    std::vector<int> m_NumberOfSlot;  // manager vertex slot -> number, 0 if not the model's
};
