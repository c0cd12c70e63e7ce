#pragma once
// Common part of the three move commands: each moves the positions of a walk
// over the selected elements by a distance along a fixed direction, or along
// each element's normal when the direction is (1, 1, 1).
//
// SaveOldPositions records every (vertex, position) of the walk when the move
// starts; Undo puts back exactly those, whatever has happened to the
// selection since (a change of the selection mode empties it mid-move).

#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

class CMANBrepElementManager;

class CIAMoveCommand : public CIACommand {
public:
    CIAMoveCommand();
    ~CIAMoveCommand() override;

    void SetDirection(kzVec3d direction) { m_Direction = direction; }
    void SetDistance(double dDistance) { m_dDistance = dDistance; }
    void SetElementManager(CMANBrepElementManager* pManager) { m_pElementManager = pManager; }

    void SaveOldPositions();
    // Moves the walk's vertices by one step of the distance.
    void Execute() override;
    // Puts back the positions recorded by SaveOldPositions.
    void Undo() override;

    // Saved positions and their vertices' IDs, in walk order.
    const CDSList<kzVec3d>& GetOldPositions() const { return m_OldPositions; }
    const CDSList<unsigned int>& GetSavedVertices() const { return m_SavedVertices; }

protected:
    struct Step {
        CBrepVertex* pVertex;
        kzVec3d direction;
    };
    // The walk over the current selection: one step per vertex occurrence,
    // with the direction it moves along.
    virtual void CollectWalk(std::vector<Step>& walk) = 0;
    // Whether the direction asks for the elements' normals.
    bool AlongNormal() const;

    kzVec3d m_Direction;
    double m_dDistance;
    CMANBrepElementManager* m_pElementManager;
    CDSList<kzVec3d> m_OldPositions;
    CDSList<unsigned int> m_SavedVertices;
};
