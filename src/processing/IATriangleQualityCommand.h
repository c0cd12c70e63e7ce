#pragma once
// Triangle quality of the model (the solid of the scene root's first child).
// Execute normalises the model's vertex positions into the box [-1, 1]
// (largest extent 2, centred at the origin). ComputeEdgeQuality measures,
// for every edge with two triangles, the shape of the two triangles before
// and after a flip of the edge; the command keeps none of the values, the
// only lasting effect is the refreshed face normals.
//
// No menu entry or command ID creates this command; a caller makes it
// directly:
//
//   CIATriangleQualityCommand c;
//   c.SetSceneManager(&scene);
//   c.Execute();

#include "interaction/IACommand.h"
#include "model/DSBrepFwd.h"

class CMANSceneManager;

class CIATriangleQualityCommand : public CIACommand {
public:
    // The shape measure (squared longest edge over twice the area) of an
    // edge's two triangles, summed, before and after a flip of the edge.
    struct EdgeQuality {
        double before = 0.0;
        double after = 0.0;
    };

    CIATriangleQualityCommand();
    ~CIATriangleQualityCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    CBrepSolid* GetSolid() const { return m_pSolid; }

    // Takes the model and normalises it; without a model it does nothing.
    void Execute() override;
    // Normalises the model in place; returns the scale factor (1.0 and
    // nothing changes without a model).
    double NormalizeMesh();
    // Measures every edge of the model in edge-list order; stores nothing.
    void ComputeEdgeQuality();
    // One edge's measures; recomputes and stores the normals of its two
    // faces. False for an edge without two triangles (a border edge), whose
    // measure is not defined.
    static bool ComputeEdgeQuality(CBrepEdge* e, EdgeQuality& quality);

private:
    CBrepSolid* m_pSolid = nullptr;
    CMANSceneManager* m_pSceneManager = nullptr;
};
