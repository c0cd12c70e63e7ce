#include "processing/MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/kzCommon.h"
#include "math/kzVec3d.h"
#include "model/DSBrep.h"

namespace meshops {
namespace {

const double kPi = std::acos(-1.0);

// Angle of h's face at h's start vertex, or NaN when an edge there has no
// length.
double CornerAngle(CBrepHalfEdge* h) {
    const kzVec3d& p = h->m_Vertex->m_Position;
    kzVec3d e1 = h->m_Next->m_Vertex->m_Position - p;
    kzVec3d e2 = h->m_Prev->m_Vertex->m_Position - p;
    if (e1.Length() <= kzVec3d_zero || e2.Length() <= kzVec3d_zero)
        return std::numeric_limits<double>::quiet_NaN();
    e1.Normalize();
    e2.Normalize();
    return std::acos(std::clamp(e1.Dot(e2), -1.0, 1.0));
}

// A double rounded to single precision. Kept out of line: GCC 12 at -O3
// pairs the x and y steps of the loop below into vector operations and drops
// their double -> float -> double round trips on the way.
__attribute__((noinline)) double ThroughFloat(double value) {
    return static_cast<double>(static_cast<float>(value));
}

}  // namespace

bool CheckSelfIntersection(CBrepSolid* solid, double* defect) {
    if (!solid) return false;
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    double sum = 0.0;
    for (int i = 0; i < vertices.Size(); ++i) {
        brep::RotateAroundVertex(vertices.GetAt(i)->m_HalfEdge, [&sum](CBrepHalfEdge* h) {
            sum += CornerAngle(h);
            return false;
        });
    }
    const double V = vertices.Size();
    const double K = 2.0 * V * kPi - sum;
    const double difference = 2.0 * kPi * 2.0 - K;
    if (defect) *defect = difference;
    // The angle sum of V vertices carries a rounding error that grows with V;
    // a real change of the topology moves K by multiples of 2 pi.
    const double tolerance = 1e-6 * std::max(1.0, V / 1000.0);
    return std::fabs(difference) <= tolerance;
}

double NormalizeMesh(CBrepSolid* solid) {
    if (!solid || solid->GetVertexList().Size() == 0) return 1.0;
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();

    const kzVec3d first = vertices.GetAt(0)->m_Position;
    double minX = first.x(), maxX = first.x();
    double minY = first.y(), maxY = first.y();
    double minZ = first.z(), maxZ = first.z();
    for (int i = 1; i < vertices.Size(); ++i) {
        const kzVec3d& p = vertices.GetAt(i)->m_Position;
        if (p.x() > maxX) maxX = p.x();
        if (p.x() < minX) minX = p.x();
        if (p.y() > maxY) maxY = p.y();
        if (p.y() < minY) minY = p.y();
        if (p.z() > maxZ) maxZ = p.z();
        if (p.z() < minZ) minZ = p.z();
    }
    const double dx = maxX - minX;
    const double dy = maxY - minY;
    const double dz = maxZ - minZ;
    const double cx = (maxX + minX) / 2;
    const double cy = (maxY + minY) / 2;
    const double cz = (maxZ + minZ) / 2;
    double largest = dx > dy ? dx : dy;
    if (!(largest > dz)) largest = dz;
    // All points in one place have no extent to scale: they are only moved.
    const double scale = largest > 0.0 ? 2.0 / largest : 1.0;

    auto step = [scale](double coordinate, double centre) {
        const double moved = ThroughFloat(ThroughFloat(coordinate) - centre);
        return ThroughFloat(moved * scale);
    };
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const kzVec3d& p = v->m_Position;
        v->SetPosition(kzVec3d(step(p.x(), cx), step(p.y(), cy), step(p.z(), cz)));
    }
    return scale;
}

}  // namespace meshops
