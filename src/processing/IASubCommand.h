#pragma once
// Base of the two subdivision commands: the managers the workspace hands in,
// the model they work on, and the Loop masks both place vertices with.

#include "interaction/IACommand.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

class CMANBrepElementManager;
class CMANSceneManager;

class CIASubCommand : public CIACommand {
public:
    CIASubCommand();
    ~CIASubCommand() override;

    void Execute() override;
    void Undo() override;

    void SetSceneManager(CMANSceneManager* pSceneManager);
    void SetElementManager(CMANBrepElementManager* pElementManager);

    // What a walk around one vertex found. A walk that ends neither back at
    // its start nor at a border (a vertex without half-edge, a fan that leaves
    // the vertex, more steps than the solid has half-edges) is not valid, and
    // the vertex keeps its place.
    struct VertexFan {
        bool valid = false;
        bool border = false;
        int valence = 0;                  // outgoing half-edges of an interior vertex
        kzVec3d neighbourSum;             // their end vertices, summed (interior only)
        CBrepVertex* borderA = nullptr;   // end of the outgoing border half-edge
        CBrepVertex* borderB = nullptr;   // start of the incoming border half-edge
        bool touchesMarkedEdge = false;   // an edge met on the walk has its split mark
        int outgoing = 0;                 // half-edges leaving the vertex that the walk met
    };
    // maxSteps bounds each direction of the walk: the solid's half-edge count.
    static VertexFan WalkVertexFan(CBrepVertex* v, int maxSteps);

    // Loop's vertex point of an interior vertex of valence n.
    static kzVec3d InteriorVertexPoint(const kzVec3d& p, const kzVec3d& neighbourSum, int n);
    // Loop's vertex point of a border vertex between border neighbours a and b.
    static kzVec3d BorderVertexPoint(const kzVec3d& p, const kzVec3d& a, const kzVec3d& b);
    // Loop's edge point: 3/8 of the ends plus 1/8 of the two opposite corners,
    // the middle on a border edge. e must have a first half-edge.
    static kzVec3d EdgePoint(CBrepEdge* e);

protected:
    // The solid of the scene root's first child, or null when there is none.
    CBrepSolid* FindModel() const;

    CMANSceneManager* m_pSceneManager;
    CMANBrepElementManager* m_pElementManager;
};
