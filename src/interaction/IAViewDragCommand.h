#pragma once
// Common base of the camera commands driven by a mouse drag: the horizontal
// and vertical deltas of one step. The deltas' meaning is each command's own.

#include "interaction/IAViewCommand.h"

class CIAViewDragCommand : public CIAViewCommand {
public:
    void SetDeltaX(double dDelta) { m_dDeltaX = dDelta; }
    void SetDeltaY(double dDelta) { m_dDeltaY = dDelta; }

protected:
    // v scaled to unit length.
    static kzVec3d Norm(kzVec3d v)
    {
        v.Normalize();
        return v;
    }

    double m_dDeltaX = 0.0;
    double m_dDeltaY = 0.0;
};
