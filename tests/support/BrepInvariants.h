#pragma once
// Topology invariant checks for any test that builds or edits a B-rep:
//
//   EXPECT_TRUE(BrepIsValid(manager, solid));   // one solid
//   EXPECT_TRUE(ManagerIsValid(manager));       // every live solid, no orphans
//
// A failure lists the broken invariants (the first few of each kind).

#include <string>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

namespace testsupport {

struct BrepCheckOptions {
    // Mates must run in opposite directions (a consistently oriented model).
    bool oppositeMates = false;
    // Only triangles (the processing and reconstruction commands' models).
    bool trianglesOnly = false;
};

// What is checked for the solid:
// - its three lists hold no null and no duplicate, and only elements that
//   are live in the manager (the slot of their ID holds them);
// - every face's m_Solid is the solid, every loop's m_Face its face, and
//   the face's outer loop exists;
// - every ring is circular along m_Next, and m_Next/m_Prev are symmetric;
//   each half-edge's m_Loop is the ring's loop, its vertex is in the solid;
// - each half-edge's edge lists it as first or second half-edge and is in
//   the solid's edge list (only a one-corner loop may have no edge);
// - each edge's half-edges point back to it, the first is set, the two
//   differ and join the same two vertices;
// - each vertex's m_HalfEdge starts at it and lies in a face of the solid;
// - every vertex position is a finite number.
// Returns an empty string when all hold, else one line per fault.
std::string CheckBrep(CMANBrepElementManager& manager, CBrepSolid* solid,
                      const BrepCheckOptions& options = {});

// CheckBrep for every live solid of the manager, plus: every live face,
// loop, half-edge, edge and vertex of the manager belongs to a live solid
// (nothing killed is left live, nothing created is left unlinked), and
// every element's ID names its own slot.
std::string CheckManager(CMANBrepElementManager& manager, const BrepCheckOptions& options = {});

::testing::AssertionResult BrepIsValid(CMANBrepElementManager& manager, CBrepSolid* solid,
                                       const BrepCheckOptions& options = {});
::testing::AssertionResult ManagerIsValid(CMANBrepElementManager& manager,
                                          const BrepCheckOptions& options = {});

}  // namespace testsupport
