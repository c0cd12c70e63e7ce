// The set-material command and the material dialog's state: which material
// the dialog edits, the slider positions and box texts it shows, and what a
// slider movement writes into the material.

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "interaction/IASetMaterialCommand.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SetMaterialDlg.h"
#include "model/MANMaterialManager.h"
#include "platform/HeadlessServices.h"
#include "platform/ViewInvalidate.h"
#include "support/MeshFixtures.h"

using namespace interaction_test;
using D = CSetMaterialDlg;

namespace {

// Each test gets a fresh element manager and scene holding one tetrahedron solid, so selections
// and material counts never carry over from another test.
class SetMaterial : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless services are reset before the solid is built, so state recorded by an earlier
        // test does not show up here.
        platform::ResetHeadlessServices();
        m_pSolid = AddSolid(m_Elements, m_Scene, testsupport::Tetrahedron());
        ASSERT_NE(m_pSolid, nullptr);
    }
    // The dialog list is reached through static calls, so it outlives the fixture; without
    // CloseAll the empty() and size() checks in later tests would see dialogs opened by earlier
    // ones.
    void TearDown() override { CSetMaterialDlg::CloseAll(); }

    // Counts the materials held by the element manager's material manager; tests compare it before
    // and after Execute to tell whether the command created a material.
    int MaterialCount() { return m_Elements.GetMaterialManager().GetMaterialList().Size(); }
    // The default type is the value the select tests call kSolid. The command is local and gone
    // after Execute; only the working material pointer is kept, and the tests treat it as the
    // material the open dialog edits.
    void Run(uint32_t type = 0xE0000000u)
    {
        CIASetMaterialCommand command;
        command.SetElementManager(&m_Elements);
        command.SetElementType(type);
        command.Execute();
        m_pWork = command.GetWorkMaterial();
    }

    CMANBrepElementManager m_Elements;
    CMANSceneManager m_Scene;
    CBrepSolid* m_pSolid = nullptr;
    CMaterial* m_pWork = nullptr;
};

}  // namespace

// With nothing selected, Execute must create neither a material nor a dialog.
TEST_F(SetMaterial, NothingSelectedOpensNoDialogAndMakesNoMaterial)
{
    int before = MaterialCount();
    Run();
    EXPECT_EQ(MaterialCount(), before);
    EXPECT_TRUE(CSetMaterialDlg::OpenDialogs().empty());
}

TEST_F(SetMaterial, SolidWithoutMaterialOpensOnTheLibraryDefaults)
{
    // Toggling the solid's ID selects it, since the fixture starts with nothing selected.
    m_Elements.ToggleSelection(m_pSolid->GetID());
    Run();
    ASSERT_NE(m_pWork, nullptr);
    ASSERT_EQ(CSetMaterialDlg::OpenDialogs().size(), 1u);
    CSetMaterialDlg& dialog = *CSetMaterialDlg::OpenDialogs().front();
    EXPECT_EQ(dialog.GetMaterial(), m_pWork);
    struct Expect {
        int slider;
        int position;
        const char* box;
    };
    // Colour channels show as slider positions from 0 to 255. Shininess shows as its integer
    // value. Alpha is in hundredths: position 100 shows "1.00" in the box, and position 25 shows
    // "0.25" in the later test.
    const Expect expected[] = {
        {D::IDC_AMBIENT_R, 255, "255"}, {D::IDC_DIFFUSE_B, 255, "255"}, {D::IDC_SPECULAR_G, 191, "191"},
        {D::IDC_EMISSIVE_R, 0, "0"},    {D::IDC_SHININESS, 40, "40"},   {D::IDC_ALPHA, 100, "1.00"},
    };
    // FindSlider maps a slider ID to its entry, whose box member is the ID of the text box paired
    // with that slider; the trace tags each failure with the slider ID.
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.slider);
        EXPECT_EQ(dialog.GetSliderPos(e.slider), e.position);
        EXPECT_EQ(dialog.GetBoxText(CSetMaterialDlg::FindSlider(e.slider)->box), e.box);
    }
    // The solid and its faces take the working material, so the dialog's
    // changes show on the model.
    EXPECT_EQ(m_pSolid->m_Material, m_pWork);
    for (int i = 0; i < m_pSolid->GetFaceList().Size(); ++i)
        EXPECT_EQ(m_pSolid->GetFaceList().GetAt(i)->m_Material, m_pWork);
}

// The dialog must start from the element's own values but edit a new copy, leaving the element's
// material unchanged.
TEST_F(SetMaterial, TheElementsMaterialIsCopiedNotEdited)
{
    // The material manager holds this material, so it counts as one of the manager's materials.
    CMaterial* own = m_Elements.GetMaterialManager().CreateMaterial();
    own->m_Diffuse.Set(0.2f, 0.4f, 0.6f);
    own->m_Shininess = 12.0f;
    m_pSolid->SetMaterial(own);
    m_Elements.ToggleSelection(m_pSolid->GetID());
    Run();
    ASSERT_NE(m_pWork, nullptr);
    EXPECT_NE(m_pWork, own);
    CSetMaterialDlg& dialog = *CSetMaterialDlg::OpenDialogs().front();
    // Worked number: 0.4f * 255.0f rounds to 102.0f in float, so the green diffuse slider sits at
    // 102.
    EXPECT_EQ(dialog.GetSliderPos(D::IDC_DIFFUSE_G), static_cast<int>(0.4f * 255.0f));
    EXPECT_EQ(dialog.GetSliderPos(D::IDC_SHININESS), 12);
    // Moving the slider writes into the working copy; the original's red diffuse must stay at 0.2.
    dialog.OnHScroll(D::IDC_DIFFUSE_R, 10);
    EXPECT_EQ(own->m_Diffuse[0], 0.2f) << "the original stays as it was";
}

TEST_F(SetMaterial, SliderMovesWriteTheFieldAndTheBox)
{
    m_Elements.ToggleSelection(m_pSolid->GetID());
    Run();
    CSetMaterialDlg& dialog = *CSetMaterialDlg::OpenDialogs().front();
    // The counter is zeroed after Run, so the check at the end counts only the invalidations
    // caused by the six slider moves.
    platform::ResetInvalidateCount();
    struct Move {
        int slider;
        int position;
        // Exactly one of single or colour is set in each row; component picks the channel of the
        // colour vector.
        float CMaterial::*single;
        kzVec3f CMaterial::*colour;
        int component;
        float value;
        const char* box;
    };
    // Worked values: 128 gives 128/255, about 0.50196; shininess 64 gives 64.0; alpha 25 gives
    // 0.25, shown in its box as "0.25".
    const Move moves[] = {
        {D::IDC_DIFFUSE_R, 128, nullptr, &CMaterial::m_Diffuse, 0, 128.0f / 255.0f, "128"},
        {D::IDC_AMBIENT_B, 0, nullptr, &CMaterial::m_Ambient, 2, 0.0f, "0"},
        {D::IDC_SPECULAR_G, 255, nullptr, &CMaterial::m_Specular, 1, 1.0f, "255"},
        {D::IDC_EMISSIVE_B, 51, nullptr, &CMaterial::m_Emissive, 2, 51.0f / 255.0f, "51"},
        {D::IDC_SHININESS, 64, &CMaterial::m_Shininess, nullptr, 0, 64.0f, "64"},
        {D::IDC_ALPHA, 25, &CMaterial::m_Alpha, nullptr, 0, 0.25f, "0.25"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.slider);
        dialog.OnHScroll(m.slider, m.position);
        // Reads either the scalar member or the chosen colour channel through the member pointer.
        float actual = m.single ? m_pWork->*m.single : (m_pWork->*m.colour)[m.component];
        // The comparison is exact, so the command's result must equal the float division written
        // in the table bit for bit.
        EXPECT_EQ(actual, m.value);
        EXPECT_EQ(dialog.GetBoxText(CSetMaterialDlg::FindSlider(m.slider)->box), m.box);
    }
    // Cross-checks the 128/255 row against its decimal value.
    EXPECT_FLOAT_EQ(m_pWork->m_Diffuse[0], 0.501960814f);
    // There were six moves and six invalidations, one repaint request per slider move.
    EXPECT_EQ(platform::InvalidateCount(), 6);
    // A control that is no slider changes nothing.
    dialog.OnHScroll(D::IDC_ALPHA_BOX, 3);
    // The box control is ignored, so alpha keeps the 0.25 set by the last move.
    EXPECT_EQ(m_pWork->m_Alpha, 0.25f);
}

// Runs are not merged: each Execute on the same selection adds one material and one dialog.
TEST_F(SetMaterial, EachRunMakesAnotherMaterialAndDialog)
{
    m_Elements.ToggleSelection(m_pSolid->GetID());
    int before = MaterialCount();
    Run();
    CMaterial* first = m_pWork;
    Run();
    EXPECT_NE(m_pWork, first);
    EXPECT_EQ(MaterialCount(), before + 2);
    EXPECT_EQ(CSetMaterialDlg::OpenDialogs().size(), 2u);
    CSetMaterialDlg::CloseAll();
    EXPECT_TRUE(CSetMaterialDlg::OpenDialogs().empty());
}

TEST_F(SetMaterial, FaceTypeGivesTheFaceTheWorkingMaterial)
{
    // Face selection mode is switched on first, so the toggled ID selects a single face rather
    // than the solid.
    m_Elements.SetSelectionMode(kSelectFace);
    CBrepFace* face = m_pSolid->GetFaceList().GetAt(1);
    m_Elements.ToggleSelection(face->GetID());
    // The face type value (kFace in the select tests) applies the working material to the selected
    // face only; face 0 keeps its own material.
    Run(0xC0000000u);
    ASSERT_NE(m_pWork, nullptr);
    EXPECT_EQ(face->m_Material, m_pWork);
    EXPECT_NE(m_pSolid->GetFaceList().GetAt(0)->m_Material, m_pWork);
}

// The edge type value still creates the working material, so the count rises by one, but no dialog
// opens.
TEST_F(SetMaterial, AnotherElementTypeMakesTheMaterialButOpensNoDialog)
{
    m_Elements.ToggleSelection(m_pSolid->GetID());
    int before = MaterialCount();
    Run(0x80000000u);
    EXPECT_EQ(MaterialCount(), before + 1);
    EXPECT_TRUE(CSetMaterialDlg::OpenDialogs().empty());
}

// Exercises the path the workspace takes: register the factory, create the command by ID, wire its
// inputs, then execute.
TEST_F(SetMaterial, FactoryWiresTheWorkspaceInputs)
{
    RegisterSetMaterialCommand();
    CMANCommandManager manager;
    CIACommand* command = manager.CreateCommand(cmd::kSetMaterial);
    ASSERT_NE(dynamic_cast<CIASetMaterialCommand*>(command), nullptr);
    EXPECT_TRUE(command->IsUndoable());
    CommandInputs inputs;
    inputs.pElementManager = &m_Elements;
    // The wired type is the same solid type that Run uses by default.
    inputs.nElementType = 0xE0000000u;
    CMANCommandManager::GetWireFunction(cmd::kSetMaterial)(command, inputs);
    // The selection is made after wiring yet still opens a dialog, so the selection is read when
    // Execute runs, not when the inputs are wired.
    m_Elements.ToggleSelection(m_pSolid->GetID());
    command->Execute();
    EXPECT_EQ(CSetMaterialDlg::OpenDialogs().size(), 1u);
    manager.AddCommand(command);
}
