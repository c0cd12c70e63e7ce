// The move commands: the walk over the selection, steps along a direction or
// the normals, and an undo that restores exactly what was recorded when the
// move started.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "InteractionFixture.h"
#include "interaction/IAMoveFaceCommand.h"
#include "interaction/IAMoveSolidCommand.h"
#include "interaction/IAMoveVertexCommand.h"

namespace {

using interaction_test::AddSolid;
using interaction_test::CenteredCube;

// Each test gets a fresh cube of side 2 centred at the origin, built in its own element and scene
// managers. By index, vertex 0 is (-1, -1, -1), 3 is (1, 1, -1), 5 is (1, -1, 1), 6 is (-1, 1, 1)
// and 7 is (1, 1, 1).
class MoveCommandTest : public ::testing::Test {
protected:
    void SetUp() override { m_pCube = AddSolid(m_Elements, m_Scene, CenteredCube()); }

    std::vector<kzVec3d> Positions() {
        std::vector<kzVec3d> positions;
        for (int i = 0; i < m_pCube->GetVertexList().Size(); ++i)
            positions.push_back(m_pCube->GetVertexList().GetAt(i)->GetPosition());
        return positions;
    }
    // Uses exact equality with no tolerance, because undo must restore the recorded values and not
    // recompute them by subtracting the steps.
    void ExpectExactly(const std::vector<kzVec3d>& expected) {
        const std::vector<kzVec3d> actual = Positions();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].x(), expected[i].x()) << i;
            EXPECT_EQ(actual[i].y(), expected[i].y()) << i;
            EXPECT_EQ(actual[i].z(), expected[i].z()) << i;
        }
    }
    // The face of the cube whose stored normal is n.
    CBrepFace* FaceFacing(const kzVec3d& n) {
        for (int i = 0; i < m_pCube->GetFaceList().Size(); ++i) {
            CBrepFace* f = m_pCube->GetFaceList().GetAt(i);
            // Compares normals exactly and returns nullptr when no face matches, so callers check
            // the result.
            if (f->GetNormal() == n) return f;
        }
        return nullptr;
    }
    void Select(unsigned mode, std::initializer_list<unsigned> ids) {
        // The mode is set before toggling because changing the mode empties the selection, which
        // would drop the toggles.
        m_Elements.SetSelectionMode(mode);
        for (unsigned id : ids) m_Elements.ToggleSelection(id);
    }
    template <class Command>
    void Start(Command& command, kzVec3d direction) {
        command.SetElementManager(&m_Elements);
        command.SetDirection(direction);
        // SaveOldPositions records the selected elements' vertices, so Select must run before
        // Start.
        command.SaveOldPositions();
    }

    CMANBrepElementManager m_Elements;
    CMANSceneManager m_Scene;
    CBrepSolid* m_pCube = nullptr;
};

TEST_F(MoveCommandTest, VertexStepsAddUpAlongTheDirectionAndUndoRestores) {
    CBrepVertex* v = m_pCube->GetVertexList().GetAt(7);  // (1, 1, 1)
    const std::vector<kzVec3d> before = Positions();
    Select(kSelectVertex, {v->GetID()});
    CIAMoveVertexCommand move;
    Start(move, kzVec3d(1, 0, 0));
    move.SetDistance(0.25);
    move.Execute();
    move.SetDistance(0.5);
    move.Execute();
    // Each Execute moves by the current distance, and the steps add up: 1 + 0.25 + 0.5 = 1.75. The
    // unselected vertex 6 stays where it was.
    EXPECT_TRUE(v->GetPosition() == kzVec3d(1.75, 1, 1));
    EXPECT_TRUE(m_pCube->GetVertexList().GetAt(6)->GetPosition() == kzVec3d(-1, 1, 1));
    move.Undo();
    ExpectExactly(before);
}

TEST_F(MoveCommandTest, DirectionOneOneOneMeansTheNormalForVerticesAndFaces) {
    CBrepVertex* v = m_pCube->GetVertexList().GetAt(7);  // (1, 1, 1)
    Select(kSelectVertex, {v->GetID()});
    CIAMoveVertexCommand vertexMove;
    // The vertex normal at (1, 1, 1) is (1, 1, 1)/√3. A distance of √3 along it moves the vertex
    // by (1, 1, 1) to (2, 2, 2).
    Start(vertexMove, kzVec3d(1, 1, 1));
    vertexMove.SetDistance(std::sqrt(3.0));
    vertexMove.Execute();
    EXPECT_TRUE(v->GetPosition() == kzVec3d(2, 2, 2));
    // The undo puts vertex 7 back at (1, 1, 1), the start the face check below relies on.
    vertexMove.Undo();

    CBrepFace* top = FaceFacing(kzVec3d(0, 1, 0));
    ASSERT_NE(top, nullptr);
    Select(kSelectFace, {top->GetID()});
    CIAMoveFaceCommand faceMove;
    Start(faceMove, kzVec3d(1, 1, 1));
    faceMove.SetDistance(0.5);
    faceMove.Execute();
    // The top face's normal is (0, 1, 0), so a step of 0.5 raises y from 1 to 1.5. Vertex 0 is not
    // on the top face and stays put.
    EXPECT_TRUE(v->GetPosition() == kzVec3d(1, 1.5, 1));
    EXPECT_TRUE(m_pCube->GetVertexList().GetAt(0)->GetPosition() == kzVec3d(-1, -1, -1));
}

TEST_F(MoveCommandTest, SharedCornersOfTwoFacesMoveTwiceAndAreRestoredExactly) {
    CBrepFace* top = FaceFacing(kzVec3d(0, 1, 0));
    CBrepFace* right = FaceFacing(kzVec3d(1, 0, 0));
    const std::vector<kzVec3d> before = Positions();
    Select(kSelectFace, {top->GetID(), right->GetID()});
    CIAMoveFaceCommand move;
    Start(move, kzVec3d(0, 0, 1));
    // Corners shared by both faces are recorded once per face.
    EXPECT_EQ(move.GetOldPositions().Size(), 8);  // four corners of each face
    move.SetDistance(0.1);
    move.Execute();
    move.Execute();
    CDSList<CBrepVertex*>& vs = m_pCube->GetVertexList();
    // A shared corner moves once per face on each step: 1 + 2 steps × 2 faces × 0.1 = 1.4. A
    // corner on only one face ends at 1 + 2 × 0.1 = 1.2.
    EXPECT_NEAR(vs.GetAt(7)->GetPosition().z(), 1.4, 1e-12);  // (1, 1, 1): on both faces
    EXPECT_NEAR(vs.GetAt(3)->GetPosition().z(), -0.6, 1e-12);  // (1, 1, -1): on both
    EXPECT_NEAR(vs.GetAt(6)->GetPosition().z(), 1.2, 1e-12);  // (-1, 1, 1): top only
    EXPECT_NEAR(vs.GetAt(5)->GetPosition().z(), 1.2, 1e-12);  // (1, -1, 1): right only
    move.Undo();
    ExpectExactly(before);
}

TEST_F(MoveCommandTest, SolidsMoveAlongOneOneOneItself) {
    Select(kSelectSolid, {m_pCube->GetID()});
    const std::vector<kzVec3d> before = Positions();
    CIAMoveSolidCommand move;
    Start(move, kzVec3d(1, 1, 1));
    // The direction is not normalised here: a distance of 2 along (1, 1, 1) offsets every vertex
    // by (2, 2, 2).
    move.SetDistance(2);
    move.Execute();
    const std::vector<kzVec3d> after = Positions();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i] + kzVec3d(2, 2, 2)) << i;
    move.Undo();
    ExpectExactly(before);
}

// Changing the selection mode mid-move empties the selection; the undo still
// puts back what the move changed.
TEST_F(MoveCommandTest, UndoAfterTheSelectionWasEmptiedRestoresTheRecord) {
    CBrepFace* top = FaceFacing(kzVec3d(0, 1, 0));
    const std::vector<kzVec3d> before = Positions();
    Select(kSelectFace, {top->GetID()});
    CIAMoveFaceCommand move;
    Start(move, kzVec3d(1, 0, 0));
    move.SetDistance(0.3);
    move.Execute();
    m_Elements.SetSelectionMode(kSelectVertex);
    move.Execute();  // nothing selected: nothing moves
    // Only the first step moved anything, so x is 1 + 0.3. The undo works from the record taken at
    // Start, not from the current selection.
    EXPECT_NEAR(m_pCube->GetVertexList().GetAt(7)->GetPosition().x(), 1.3, 1e-12);
    move.Undo();
    ExpectExactly(before);
}

TEST_F(MoveCommandTest, SelectedElementsOfAnotherKindAreNotMoved) {
    CBrepFace* top = FaceFacing(kzVec3d(0, 1, 0));
    const std::vector<kzVec3d> before = Positions();
    Select(kSelectFace, {top->GetID()});
    CIAMoveVertexCommand vertexMove;
    CIAMoveSolidCommand solidMove;
    Start(vertexMove, kzVec3d(1, 0, 0));
    Start(solidMove, kzVec3d(1, 0, 0));
    vertexMove.SetDistance(1);
    solidMove.SetDistance(1);
    vertexMove.Execute();
    solidMove.Execute();
    ExpectExactly(before);
    // With faces selected, the vertex command records nothing and neither command moves anything.
    EXPECT_EQ(vertexMove.GetOldPositions().Size(), 0);
}

TEST_F(MoveCommandTest, EachStepAndTheUndoChangeTheModelRevision) {
    Select(kSelectVertex, {m_pCube->GetVertexList().GetAt(0)->GetID()});
    CIAMoveVertexCommand move;
    Start(move, kzVec3d(1, 0, 0));
    move.SetDistance(0.5);
    uint64_t revision = m_Elements.GetModelRevision();
    // Calls Execute and then Undo through member pointers. Each call must give a new revision.
    for (auto step : {&CIAMoveVertexCommand::Execute, &CIAMoveVertexCommand::Undo}) {
        (move.*step)();
        EXPECT_NE(m_Elements.GetModelRevision(), revision);
        revision = m_Elements.GetModelRevision();
    }
}

}  // namespace
