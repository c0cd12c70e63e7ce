// A session with a model, as a user drives it: import a cube through the
// File menu, look at it, pick and select a face, move it from the context
// menu, light and colour it, and start again with File New.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "GuiFixture.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "gui/SetMaterialWindow.h"
#include "interaction/IASelectTool.h"
#include "interaction/IATool.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SetMaterialDlg.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"
#include "model/MANSceneManager.h"
#include "platform/CurrentDirectory.h"
#include "platform/PopupMenu.h"
#include "platform/qt/QtServices.h"
#include "platform/StatusPane.h"

using namespace guitest;
using namespace res;

namespace {

// A cube of side 2 around the origin, two triangles per side, outward.
void WriteCube(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    out << "# cube\n";
    for (int i = 0; i < 8; ++i)
        out << "v " << ((i & 1) ? 1 : -1) << ' ' << ((i & 2) ? 1 : -1) << ' ' << ((i & 4) ? 1 : -1) << '\n';
    const int faces[12][3] = {{1, 3, 4}, {1, 4, 2}, {5, 6, 8}, {5, 8, 7}, {1, 2, 6}, {1, 6, 5},
                              {3, 7, 8}, {3, 8, 4}, {1, 5, 7}, {1, 7, 3}, {2, 4, 8}, {2, 8, 6}};
    for (const auto& f : faces)
        out << "f " << f[0] << ' ' << f[1] << ' ' << f[2] << '\n';
}

std::vector<kzVec3d> Positions(CBrepSolid* solid)
{
    std::vector<kzVec3d> positions;
    for (int i = 0; i < solid->GetVertexList().Size(); ++i)
        positions.push_back(solid->GetVertexList().GetAt(i)->m_Position);
    return positions;
}

}  // namespace

class ModelSession : public GuiApp {
protected:
    void SetUp() override
    {
        GuiApp::SetUp();
        if (HasFailure())
            return;
        platform::HeadlessMenus().Reset();
        m_Cube = m_Dir.filePath(QStringLiteral("cube.obj"));
        WriteCube(m_Cube);
        // Qt drops a move to where the pointer already is: start elsewhere.
        MouseMove(QPoint(3, 3));
    }

    CWorkspace* Workspace() { return Doc()->GetWorkspace(); }
    CMANBrepElementManager* Elements() { return Workspace()->GetElementManager(); }
    QWindow* GL() { return View()->GLWindow(); }
    QPoint Centre() { return QPoint(GL()->width() / 2, GL()->height() / 2); }
    QImage ViewPixels()
    {
        QWidget* view = View();
        return GrabScreen().copy(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()));
    }
    CBrepSolid* Solid()
    {
        CDSList<CBrepSolid*>& solids = Elements()->GetSolidList();
        return solids.Size() > 0 ? solids.GetAt(0) : nullptr;
    }
    void Import()
    {
        platform::HeadlessFileDialog().ScriptPath(platform::FromQString(m_Cube));
        ASSERT_TRUE(Command(ID_IMPORT_OBJ));
        Settle();
    }
    CDSList<uint32_t>& Hover() { return *View()->GetGLView().GetHoverList(); }
    CDSList<uint32_t>& Selection() { return Elements()->GetSelectionList(); }
    void MouseMove(QPoint at)
    {
        QTest::mouseMove(GL(), at);
        QApplication::processEvents();
    }
    void Click(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(GL(), button, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    QTemporaryDir m_Dir;
    QString m_Cube;
};

TEST_F(ModelSession, StartsWithTheSelectToolDown)
{
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(true));
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kSelect);
    EXPECT_TRUE(Command(ID_ORBIT_TOOL));
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(false));
    EXPECT_TRUE(Command(ID_SELECT_TOOL));
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(true));
}

TEST_F(ModelSession, ImportShowsTheCubeAndItsCounts)
{
    QImage empty = ViewPixels();
    std::string current = platform::GetCurrentDirectory();
    Import();
    ASSERT_NE(Solid(), nullptr);
    EXPECT_EQ(platform::GetCurrentDirectory(), current) << "the import leaves the current directory";
    EXPECT_EQ(Frame()->PaneLabel(1)->text(), QStringLiteral("顶点数: 8"));
    EXPECT_EQ(Frame()->PaneLabel(2)->text(), QStringLiteral("面片数: 12"));
    QImage shown = ViewPixels();
    EXPECT_NE(shown, empty);
    EXPECT_NE(QColor(shown.pixel(shown.rect().center())), QColor(Qt::black)) << "the cube covers the centre";
    SaveScreenshot(QStringLiteral("imported-cube"));
}

// Loop subdivision keeps the unrefined cube in a hidden leaf: with the
// refined model hidden too, nothing of either may be left on screen.
TEST_F(ModelSession, LoopSubdivisionLeavesNoWireframeOfTheHiddenCopy)
{
    QImage empty = ViewPixels();
    Import();
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Command(ID_LOOP_SUBDIVISION));
        Settle();
    }
    EXPECT_EQ(Solid()->GetFaceList().Size(), 12 * 16);
    EXPECT_NE(ViewPixels(), empty);
    EXPECT_TRUE(Command(ID_SHOW_ORIGINALMODEL));
    Settle();
    EXPECT_EQ(ViewPixels(), empty) << "a copy's wireframe is drawn";
}

// The main window's keys act only while it is the active window: Ctrl+N in
// a lighting dialog must not start a new document and lose the model.
TEST_F(ModelSession, MainWindowKeysDoNotActInsideAModelessDialog)
{
    Import();
    ASSERT_TRUE(Command(ID_SET_LIGHTING));
    auto* dialog = Frame()->findChild<CSetLightingDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_N, Qt::ControlModifier);
    Settle();
    ASSERT_NE(Solid(), nullptr);
    EXPECT_EQ(Solid()->GetFaceList().Size(), 12) << "the model stays";
    EXPECT_EQ(CSetLightingDlg::OpenCount(), 1);

    // In the main window the same key starts a new document. Without a window
    // manager the dialog's own activation can still arrive after the frame's:
    // close it, and wait until the frame holds the activation for good.
    dialog->close();
    Settle();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Frame(); }));
    QTest::keyClick(GL(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Solid(), nullptr);
}

TEST_F(ModelSession, ImportRefusesAnotherEnding)
{
    Import();
    QString text = m_Dir.filePath(QStringLiteral("cube.txt"));
    QFile::copy(m_Cube, text);
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(text));
    platform::Headless().ClearHistory();
    EXPECT_TRUE(Command(ID_IMPORT_OBJ));
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].caption, "错误");
    EXPECT_EQ(platform::Headless().History()[0].text, "不能导入此类型文件!");
    EXPECT_EQ(Solid()->GetFaceList().Size(), 12) << "the model stays";
}

TEST_F(ModelSession, HoverAndClickSelectAFace)
{
    Import();
    EXPECT_TRUE(Command(ID_SELECT_FACE));
    MouseMove(Centre());
    ASSERT_EQ(Hover().Size(), 1);
    uint32_t face = Hover().GetAt(0);
    EXPECT_EQ(face & 0xE0000000u, 0xC0000000u);
    Click(Qt::LeftButton, Centre());
    ASSERT_EQ(Selection().Size(), 1);
    EXPECT_EQ(Selection().GetAt(0), face);
    // Off the model the highlight goes; a click there changes nothing.
    MouseMove(QPoint(5, 5));
    EXPECT_EQ(Hover().Size(), 0);
    Click(Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(Selection().Size(), 1);
    // The same face again deselects it.
    MouseMove(Centre());
    Click(Qt::LeftButton, Centre());
    EXPECT_EQ(Selection().Size(), 0);
}

TEST_F(ModelSession, ContextMenuMoveAlongTheNormalAndConfirm)
{
    Import();
    Command(ID_SELECT_FACE);
    MouseMove(Centre());
    Click(Qt::LeftButton, Centre());
    ASSERT_EQ(Selection().Size(), 1);
    std::vector<kzVec3d> before = Positions(Solid());
    int history = View()->GetCommandManager().GetCount();

    // The right button opens the face menu at the cursor; the choice is
    // handed over after the menu has closed.
    platform::SetPopupMenuProvider(nullptr);
    platform::HeadlessMenus().ScriptChoice(ID_MOVE_FACE_NORMAL);
    Click(Qt::RightButton, Centre());
    ASSERT_EQ(platform::HeadlessMenus().History().size(), 1u);
    EXPECT_EQ(platform::HeadlessMenus().History()[0].menuId, IDR_CONTEXT_MENU);
    EXPECT_EQ(platform::HeadlessMenus().History()[0].subMenu, 2);
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kMoveFace);
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(false));

    // Right, step by step, then a confirming left click.
    QPoint at = Centre();
    for (int i = 0; i <= 10; ++i)
        MouseMove(at + QPoint(i * 4, 0));
    Click(Qt::LeftButton, at + QPoint(40, 0));
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kSelect);
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(true));
    EXPECT_EQ(View()->GetCommandManager().GetCount(), history + 1);
    std::vector<kzVec3d> after = Positions(Solid());
    int moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!(before[i] == after[i]))
            ++moved;
    EXPECT_EQ(moved, 3) << "the three corners of the face";
}

TEST_F(ModelSession, QtContextMenuRunsTheChosenEntryAfterItCloses)
{
    Import();
    Command(ID_SELECT_VERTEX);
    MouseMove(Centre());
    // Keyboard through the real menu: the first entry opens the moves,
    // the first of those is "沿 X 轴".
    QString opened;
    WhenModal([](QWidget*) {});
    auto* timer = new QTimer;
    timer->setInterval(20);
    int step = 0;
    QObject::connect(timer, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        if (step == 0)
            opened = static_cast<QMenu*>(popup)->actions().value(0) ? static_cast<QMenu*>(popup)->actions()[0]->text()
                                                                     : QString();
        const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return};
        if (step < 3)
            QTest::keyClick(popup, keys[step++]);
    });
    timer->start();
    Click(Qt::RightButton, Centre());
    timer->stop();
    delete timer;
    EXPECT_EQ(opened, QStringLiteral("移动顶点"));
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kMoveVertex);
    // A right click before any drag step does nothing; moving then cancelling
    // restores the cube.
    std::vector<kzVec3d> before = Positions(Solid());
    MouseMove(Centre());
    MouseMove(Centre() + QPoint(30, 0));
    Click(Qt::RightButton, Centre() + QPoint(30, 0));
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kSelect);
    std::vector<kzVec3d> after = Positions(Solid());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i] == after[i]);
}

TEST_F(ModelSession, OrbitDragWritesTheCameraPane)
{
    Import();
    EXPECT_TRUE(Command(ID_ORBIT_TOOL));
    QImage before = ViewPixels();
    QTest::mousePress(GL(), Qt::LeftButton, Qt::NoModifier, Centre());
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(Centre() + QPoint(i * 5, 0)),
                         GL()->mapToGlobal(QPointF(Centre() + QPoint(i * 5, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(GL(), &move);
    }
    QTest::mouseRelease(GL(), Qt::LeftButton, Qt::NoModifier, Centre() + QPoint(50, 0));
    Settle();
    EXPECT_TRUE(Frame()->PaneLabel(3)->text().startsWith(QStringLiteral("相机位置: (")));
    EXPECT_NE(ViewPixels(), before);
}

// File New: an empty scene, three lights, and no stale pick: a click right
// after it, before any mouse move, selects nothing.
TEST_F(ModelSession, FileNewEmptiesTheSceneAndForgetsThePick)
{
    Import();
    Command(ID_SELECT_SOLID);
    MouseMove(Centre());
    ASSERT_EQ(Hover().Size(), 1);
    EXPECT_TRUE(Command(ID_FILE_NEW));
    Settle();
    EXPECT_EQ(Workspace()->GetRoot()->GetChildren().Size(), 0);
    EXPECT_EQ(Workspace()->GetSceneManager()->GetLightList().Size(), 3);
    EXPECT_EQ(Frame()->PaneLabel(2)->text(), QStringLiteral("面片数: 0"));
    Click(Qt::LeftButton, Centre());
    EXPECT_EQ(Selection().Size(), 0);
    // The same after an import over a model.
    Import();
    MouseMove(Centre());
    Import();
    Click(Qt::LeftButton, Centre());
    EXPECT_EQ(Selection().Size(), 0);
}

TEST_F(ModelSession, SetMaterialFromTheSolidMenuColoursTheCube)
{
    Import();
    Command(ID_SELECT_SOLID);
    MouseMove(Centre());
    Click(Qt::LeftButton, Centre());
    ASSERT_EQ(Selection().Size(), 1);
    platform::SetPopupMenuProvider(nullptr);
    platform::HeadlessMenus().ScriptChoice(ID_SET_MATERIAL);
    Click(Qt::RightButton, Centre());
    ASSERT_EQ(CSetMaterialDlg::OpenDialogs().size(), 1u);
    auto* window = Frame()->findChild<CSetMaterialWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("设置材质"));
    EXPECT_EQ(window->Slider(CSetMaterialDlg::IDC_ALPHA)->value(), 100);
    EXPECT_EQ(window->Box(CSetMaterialDlg::IDC_ALPHA_BOX)->text(), QStringLiteral("1.00"));
    // The dialog aside and the cube without highlights, so its own colour
    // shows left of the centre.
    window->move(Frame()->mapToGlobal(QPoint(10, 80)));
    Elements()->ToggleSelection(Selection().GetAt(0));
    MouseMove(QPoint(3, 3));
    Settle(100);
    QColor before = QColor(ViewPixels().pixel(View()->rect().center() + QPoint(-40, 30)));
    window->Slider(CSetMaterialDlg::IDC_DIFFUSE_G)->setValue(0);
    window->Slider(CSetMaterialDlg::IDC_DIFFUSE_B)->setValue(0);
    EXPECT_EQ(window->Box(CSetMaterialDlg::IDC_DIFFUSE_G_BOX)->text(), QStringLiteral("0"));
    EXPECT_EQ(Solid()->m_Material->m_Diffuse[1], 0.0f);
    Settle(100);
    QColor after = QColor(ViewPixels().pixel(View()->rect().center() + QPoint(-40, 30)));
    EXPECT_NEAR(before.red(), before.green(), 8) << "grey before";
    EXPECT_GT(after.red(), after.green() + 40) << "red after: the view repainted with the new colour";
    SaveScreenshot(QStringLiteral("material-dialog"));
    // File New closes the dialog before its material goes.
    EXPECT_TRUE(Command(ID_FILE_NEW));
    EXPECT_TRUE(CSetMaterialDlg::OpenDialogs().empty());
    Settle();
    EXPECT_EQ(Frame()->findChild<CSetMaterialWindow*>(), nullptr);
}

namespace {

// Stands in for the simplification: records the ratio it is handed.
float g_fRatio = -1.0f;
class RatioProbe : public CIACommand {};
void WireProbe(CIACommand*, const CommandInputs& inputs) { g_fRatio = inputs.fRatio; }

}  // namespace

TEST_F(ModelSession, SimplifyEntriesPassTheShareOfFacesRemoved)
{
    CMANCommandManager::CreateFunction create = CMANCommandManager::GetCreateFunction(cmd::kSimplify);
    CMANCommandManager::WireFunction wire = CMANCommandManager::GetWireFunction(cmd::kSimplify);
    CMANCommandManager::Register<RatioProbe>(cmd::kSimplify, WireProbe);
    const std::pair<int, float> cases[] = {{ID_SIMPLIFY_20, 0.8f}, {ID_SIMPLIFY_50, 0.5f}, {ID_SIMPLIFY_80, 0.2f}};
    for (const auto& [id, ratio] : cases) {
        g_fRatio = -1.0f;
        EXPECT_TRUE(Command(id)) << id;
        EXPECT_EQ(g_fRatio, ratio) << id;
    }
    EXPECT_EQ(static_cast<double>(g_fRatio), 0.20000000298023224);
    CMANCommandManager::RegisterCommand(cmd::kSimplify, create, wire);
    if (!create) {
        EXPECT_FALSE(State(ID_SIMPLIFY_20).IsEnabled()) << "no command class: the entry is disabled";
    }
}

namespace {

// Records the cursor the program shows while a command runs.
std::optional<Qt::CursorShape> g_RunningCursor;
class CursorProbe : public CIACommand {
public:
    void Execute() override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        g_RunningCursor = cursor ? std::optional(cursor->shape()) : std::nullopt;
    }
};
void WireNothing(CIACommand*, const CommandInputs&) {}

}  // namespace

// A command shows the wait cursor while it runs; a modal box it opens shows
// the arrow, and afterwards the cursor is the view's own again.
TEST_F(ModelSession, CommandsShowTheWaitCursorWhileTheyRun)
{
    CMANCommandManager::CreateFunction create = CMANCommandManager::GetCreateFunction(cmd::kSimplify);
    CMANCommandManager::WireFunction wire = CMANCommandManager::GetWireFunction(cmd::kSimplify);
    CMANCommandManager::Register<CursorProbe>(cmd::kSimplify, WireNothing);
    Import();
    g_RunningCursor.reset();
    EXPECT_TRUE(Command(ID_SIMPLIFY_50));
    CMANCommandManager::RegisterCommand(cmd::kSimplify, create, wire);
    EXPECT_EQ(g_RunningCursor, std::optional(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    std::optional<Qt::CursorShape> inBox;
    WhenModal([&](QWidget* box) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        inBox = cursor ? std::optional(cursor->shape()) : std::nullopt;
        box->close();
    });
    EXPECT_TRUE(Command(ID_APP_ABOUT));
    EXPECT_EQ(inBox, std::optional(Qt::ArrowCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// File New while a move is in progress: the move tool, whose command names
// the old model's vertices, is popped; the select tool picks in the new
// scene.
TEST_F(ModelSession, FileNewDuringAMoveDropsItAndPicksInTheNewScene)
{
    Import();
    Command(ID_SELECT_VERTEX);
    MouseMove(Centre());
    Click(Qt::LeftButton, Centre());
    ASSERT_EQ(Selection().Size(), 1);
    platform::SetPopupMenuProvider(nullptr);
    platform::HeadlessMenus().ScriptChoice(ID_MOVE_VERTEX_X);
    Click(Qt::RightButton, Centre());
    MouseMove(Centre() + QPoint(2, 0));
    MouseMove(Centre() + QPoint(20, 0));
    ASSERT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kMoveVertex);
    int history = View()->GetCommandManager().GetCount();

    EXPECT_TRUE(Command(ID_FILE_NEW));
    EXPECT_EQ(View()->GetToolsManager().GetCurrentTool()->GetID(), tool::kSelect);
    EXPECT_EQ(State(ID_SELECT_TOOL).Checked(), std::optional<bool>(true));
    // Picking and clicking in the empty scene finds nothing and keeps nothing.
    MouseMove(Centre() + QPoint(1, 1));
    Click(Qt::LeftButton, Centre() + QPoint(1, 1));
    EXPECT_EQ(Hover().Size(), 0);
    EXPECT_EQ(Selection().Size(), 0);
    EXPECT_EQ(View()->GetCommandManager().GetCount(), history);
    // A model imported now is picked as usual.
    Import();
    Command(ID_SELECT_FACE);
    MouseMove(Centre());
    EXPECT_EQ(Hover().Size(), 1);
}

// Export writes the visible model into the folder chosen in the dialog and
// leaves the current directory as it was; another ending is refused.
TEST_F(ModelSession, ExportWritesTheModelWhereTheDialogSays)
{
    Import();
    QTemporaryDir out;
    std::string current = platform::GetCurrentDirectory();
    QString target = out.filePath(QStringLiteral("saved.obj"));
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(target));
    EXPECT_TRUE(Command(ID_EXPORT_OBJ));
    EXPECT_EQ(platform::GetCurrentDirectory(), current);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLocal8Bit(file.readAll());
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(^|\\n)v "))), 8);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(^|\\n)f "))), 12);

    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(out.filePath(QStringLiteral("saved.Obj"))));
    platform::Headless().ClearHistory();
    EXPECT_TRUE(Command(ID_EXPORT_OBJ));
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].text, "不能保存成此类型文件!");
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("saved.Obj"))));
}
