#pragma once
// Whole-mesh routines shared by the processing and reconstruction commands:
// the Gauss-Bonnet check and the normalisation of a solid's vertex positions.

class CBrepSolid;

namespace meshops {

// The Gauss-Bonnet test of a closed genus-0 mesh: the total angle defect
// K = 2 pi V - (sum of all corner angles) must be 4 pi. defect, when given,
// receives 4 pi - K. The tolerance grows with the vertex count, since the
// rounding of the angle sum does: 1e-6 up to 1,000 vertices, then 1e-9 per
// vertex. False for a null solid, and for a model with a corner at a
// zero-length edge, whose angle has no value (defect is then NaN).
bool CheckSelfIntersection(CBrepSolid* solid, double* defect = nullptr);

// Moves the centre of the solid's bounding box to the origin and scales its
// largest extent to 2, vertex by vertex, each step of the new coordinates
// rounded through single precision: the coordinate, its difference to the
// centre and the product with the scale. Returns the scale. A null or empty
// solid is left alone (1.0); a solid of zero extent is only moved (1.0).
double NormalizeMesh(CBrepSolid* solid);

}  // namespace meshops
