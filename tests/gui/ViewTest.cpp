// The view window: display switches with their check marks, selection modes,
// the lighting dialog, and File New replacing the workspace.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "GuiFixture.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "interaction/Workspace.h"
#include "model/Glint3DLight.h"
#include "model/MANSceneManager.h"
#include "platform/ViewInvalidate.h"
#include "platform/StatusPane.h"

using namespace guitest;
using namespace res;

namespace {

// Returns the entry's check state as an optional; it is empty when the entry shows no check mark
// at all, which is how the texture entry reports.
std::optional<bool> Checked(CCmdUI ui) { return ui.Checked(); }

// CheckedEntries walks this array in order, so every expected vector in the tests lists its ids in
// this same order, e.g. points, wireframe, splats.
const int kFlagEntries[] = {ID_SHOW_POINTS,          ID_SHOW_WIREFRAME,       ID_FACE_NORMAL_MODE,
                            ID_VERTEX_NORMAL_MODE,   ID_SHOW_OCTREE,          ID_SHOW_CLOUDNORMALS,
                            ID_SHOW_POINTCLOUD,      ID_SHOW_PROJECTEDPOINTS, ID_SHOW_PROJECTIONLINES,
                            ID_SHOW_NEWMESH,         ID_SHOW_SPLATS};

}  // namespace

class ViewWindow : public GuiApp {
protected:
    // Fetched anew on each call through the document, so after File New it reaches the replacement
    // workspace rather than the old one.
    CWorkspace* Workspace() { return Doc()->GetWorkspace(); }
    // Goes through Workspace() each time, so calls made after File New see the three fresh lights
    // and not the list of the discarded workspace.
    CDSList<CGlint3DLight*>& Lights() { return Workspace()->GetSceneManager()->GetLightList(); }
    // An entry with no check mark counts as unchecked here, because value_or(false) maps an empty
    // optional to false.
    std::vector<int> CheckedEntries()
    {
        std::vector<int> ids;
        for (int id : kFlagEntries)
            if (Checked(State(id)).value_or(false))
                ids.push_back(id);
        return ids;
    }
};

TEST_F(ViewWindow, StartsWithWireframeAndFaceNormalsCheckedAndSolidMode)
{
    EXPECT_EQ(CheckedEntries(), (std::vector<int>{ID_SHOW_WIREFRAME, ID_FACE_NORMAL_MODE}));
    EXPECT_EQ(Checked(State(ID_SELECT_SOLID)), std::optional<bool>(true));
    for (int id : {ID_SELECT_VERTEX, ID_SELECT_EDGE, ID_SELECT_FACE})
        EXPECT_EQ(Checked(State(id)), std::optional<bool>(false)) << id;
    EXPECT_TRUE(Frame()->Action(ID_SHOW_WIREFRAME)->isChecked());
    // Without a model the original-model entry shows no mark and does nothing.
    EXPECT_EQ(Checked(State(ID_SHOW_ORIGINALMODEL)), std::optional<bool>(false));
    // With no model the command is still handled and returns true.
    EXPECT_TRUE(Command(ID_SHOW_ORIGINALMODEL));
    // The renderer wrote the counts of no model.
    EXPECT_GT(View()->FrameCount(), 0);
    EXPECT_EQ(platform::StatusPaneText(1), "顶点数: 0");
    EXPECT_EQ(Frame()->PaneLabel(1)->text(), QStringLiteral("顶点数: 0"));
    EXPECT_EQ(Frame()->PaneLabel(2)->text(), QStringLiteral("面片数: 0"));
}

TEST_F(ViewWindow, ShadingModesExcludeEachOtherAndTextureIsOneWay)
{
    EXPECT_TRUE(Command(ID_VERTEX_NORMAL_MODE));
    // Vertex normals replace face normals, so the two shading entries are never checked together.
    EXPECT_EQ(CheckedEntries(), (std::vector<int>{ID_SHOW_WIREFRAME, ID_VERTEX_NORMAL_MODE}));
    EXPECT_TRUE(Command(ID_VERTEX_NORMAL_MODE));
    // A second press turns vertex normals off without bringing face normals back, leaving neither
    // shading entry checked.
    EXPECT_EQ(CheckedEntries(), (std::vector<int>{ID_SHOW_WIREFRAME}));
    EXPECT_TRUE(Command(ID_SHOW_POINTS));
    EXPECT_TRUE(Command(ID_SHOW_SPLATS));
    EXPECT_EQ(CheckedEntries(), (std::vector<int>{ID_SHOW_POINTS, ID_SHOW_WIREFRAME, ID_SHOW_SPLATS}));
    EXPECT_TRUE(Command(ID_SHOW_TEXTURE));
    // Texture mode clears points and wireframe but keeps splats checked.
    EXPECT_EQ(CheckedEntries(), (std::vector<int>{ID_SHOW_SPLATS}));
    EXPECT_FALSE(State(ID_SHOW_TEXTURE).Checked().has_value()) << "texture shows no check mark";
    EXPECT_TRUE(View()->GetGLView().GetDisplayFlags() & view::kTexture);
    EXPECT_TRUE(Command(ID_SHOW_TEXTURE));
    // Texturing stays on after a second press.
    EXPECT_TRUE(View()->GetGLView().GetDisplayFlags() & view::kTexture) << "nothing turns texturing off";
}

TEST_F(ViewWindow, GridAndAxesButtonsChangeThePicture)
{
    QWidget* view = View();
    // GrabScreen captures the whole screen, so the rectangle is built in global coordinates from
    // the view's origin to compare only the view's pixels.
    QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    QImage before = GrabScreen().copy(area);
    EXPECT_TRUE(Command(ID_SHOW_GRID));
    EXPECT_TRUE(Command(ID_SHOW_AXES));
    // Lets the repaint finish before the second grab, so the comparison sees the grid and axes.
    Settle();
    QImage after = GrabScreen().copy(area);
    EXPECT_NE(before, after);
    EXPECT_EQ(View()->GetGLView().GetDisplayFlags() & (view::kGrid | view::kAxes), view::kGrid | view::kAxes);
    SaveScreenshot(QStringLiteral("grid-and-axes"));
}

TEST_F(ViewWindow, SelectionModeButtonEmptiesTheSelectionOnlyWhenTheModeChanges)
{
    CMANBrepElementManager* elements = Workspace()->GetElementManager();
    // Puts one element in the selection so that clearing it on a mode change can be observed.
    elements->GetSelectionList().Add(0u);
    EXPECT_TRUE(Command(ID_SELECT_VERTEX));
    EXPECT_EQ(elements->GetSelectionMode(), kSelectVertex);
    EXPECT_EQ(elements->GetSelectionList().Size(), 0);
    elements->GetSelectionList().Add(0u);
    EXPECT_TRUE(Command(ID_SELECT_VERTEX));
    // Pressing the mode that is already active keeps the selection, here one element.
    EXPECT_EQ(elements->GetSelectionList().Size(), 1) << "the second press changes nothing";
    EXPECT_EQ(Checked(State(ID_SELECT_VERTEX)), std::optional<bool>(true));
    EXPECT_EQ(Checked(State(ID_SELECT_SOLID)), std::optional<bool>(false));
    elements->GetSelectionList().RemoveAll();
}

TEST_F(ViewWindow, LightingDialogShowsAndEditsTheLights)
{
    EXPECT_TRUE(Command(ID_SET_LIGHTING));
    EXPECT_TRUE(Command(ID_SET_LIGHTING));
    // Each press opens another non-modal dialog, so two presses leave two dialogs open at once.
    ASSERT_EQ(CSetLightingDlg::OpenCount(), 2) << "every press opens one more dialog";
    QList<CSetLightingDlg*> dialogs = Frame()->findChildren<CSetLightingDlg*>();
    ASSERT_EQ(dialogs.size(), 2);
    CSetLightingDlg* dialog = dialogs[0];
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置光照属性"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->LightList()->count(), 3);
    EXPECT_EQ(dialog->LightList()->currentText(), QStringLiteral("Main Light"));

    using D = CSetLightingDlg;
    EXPECT_FALSE(dialog->Check(D::IDC_AMBIENT_CHECK)->isChecked());
    EXPECT_FALSE(dialog->Slider(D::IDC_AMBIENT_R)->isEnabled());
    EXPECT_FALSE(dialog->Slider(D::IDC_SPECULAR_B)->isEnabled());
    EXPECT_TRUE(dialog->Check(D::IDC_DIFFUSE_CHECK)->isChecked());
    for (int id : {D::IDC_DIFFUSE_R, D::IDC_DIFFUSE_G, D::IDC_DIFFUSE_B}) {
        EXPECT_TRUE(dialog->Slider(id)->isEnabled());
        // All three diffuse sliders of the main light start at 178, and the edit box mirrors the
        // slider as text.
        EXPECT_EQ(dialog->Slider(id)->value(), 178);
    }
    EXPECT_EQ(dialog->Edit(D::IDC_DIFFUSE_R_EDIT)->text(), QStringLiteral("178"));
    EXPECT_EQ(dialog->Edit(D::IDC_POSITION_Y)->text(), QStringLiteral("0.50"));

    CGlint3DLight* main = Lights().GetAt(0);
    platform::ResetInvalidateCount();
    dialog->Slider(D::IDC_DIFFUSE_G)->setValue(255);
    // A slider value becomes a colour component as value / 255, so 255 maps to exactly 1.0f and 0
    // to 0.0f.
    EXPECT_EQ(main->m_Diffuse[1], 1.0f) << "255 gives exactly 1";
    EXPECT_EQ(dialog->Edit(D::IDC_DIFFUSE_G_EDIT)->text(), QStringLiteral("255"));
    dialog->Slider(D::IDC_DIFFUSE_B)->setValue(0);
    EXPECT_EQ(main->m_Diffuse[2], 0.0f);
    // The counter was reset before the two slider moves, so each move adds one repaint request.
    EXPECT_EQ(platform::InvalidateCount(), 2) << "each move asks the view to repaint";

    // Ambient on: its group shows the stored values.
    dialog->Check(D::IDC_AMBIENT_CHECK)->click();
    EXPECT_TRUE(main->m_bAmbient);
    EXPECT_TRUE(dialog->Slider(D::IDC_AMBIENT_R)->isEnabled());
    // The slider shows the stored ambient component scaled by 255 and truncated to an int.
    EXPECT_EQ(dialog->Slider(D::IDC_AMBIENT_R)->value(), static_cast<int>(main->m_Ambient[0] * 255.0f));

    // Another light from the list; the other dialog edits the same lights.
    dialog->LightList()->setCurrentIndex(2);
    // The handler is called directly after the index change, so the dialog's current light follows
    // the list.
    dialog->OnSelchangeLight();
    EXPECT_EQ(dialog->CurrentLight(), Lights().GetAt(2));
    // The second dialog still edits the main light, so its slider writes the main light's ambient
    // red: 51 gives 51 / 255 = 0.2.
    dialogs[1]->Slider(D::IDC_AMBIENT_R)->setValue(51);
    EXPECT_EQ(main->m_Ambient[0], 51.0f / 255.0f);
}

// File New replaces the workspace: the model goes, three fresh lights come,
// and lighting dialogs on the old lights are closed first.
TEST_F(ViewWindow, FileNewClosesLightingDialogsAndKeepsThreeLights)
{
    EXPECT_TRUE(Command(ID_SET_LIGHTING));
    ASSERT_EQ(CSetLightingDlg::OpenCount(), 1);
    // Marks on the old model that a new one does not have.
    Lights().GetAt(0)->m_strName = "Renamed";
    Lights().GetAt(1)->m_bAmbient = true;
    Command(ID_SELECT_FACE);
    EXPECT_TRUE(Command(ID_FILE_NEW));
    // The open dialog was closed by File New, bringing the count back to zero.
    EXPECT_EQ(CSetLightingDlg::OpenCount(), 0);
    EXPECT_EQ(Lights().Size(), 3);
    EXPECT_EQ(Lights().GetAt(0)->m_strName, "Main Light");
    EXPECT_FALSE(Lights().GetAt(1)->m_bAmbient);
    // The GL view is rewired to the replacement workspace.
    EXPECT_EQ(View()->GetGLView().GetWorkspace(), Workspace());
    EXPECT_EQ(Checked(State(ID_SELECT_SOLID)), std::optional<bool>(true)) << "the new model starts in solid mode";
    // A dialog opened now edits the new lights.
    EXPECT_TRUE(Command(ID_SET_LIGHTING));
    CSetLightingDlg* dialog = Frame()->findChild<CSetLightingDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->Slider(CSetLightingDlg::IDC_DIFFUSE_R)->setValue(255);
    // A dialog opened after File New writes to the new main light: 255 gives 1.0f.
    EXPECT_EQ(Lights().GetAt(0)->m_Diffuse[0], 1.0f);
}
