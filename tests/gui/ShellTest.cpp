// The application shell: start-up, the menus and bars, command routing,
// the About box and the framework's File commands.

#include <QContextMenuEvent>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <QContextMenuEvent>
#include <QToolBar>

#include "GuiFixture.h"
#include "gui/DebugOutput.h"
#include "X11Keys.h"
#include "gui/Resource.h"
#include "interaction/SubdivisionDLG.h"
#include "gui/SubdivisionDialog.h"
#include "platform/Debug.h"
#include "platform/qt/QtServices.h"

using namespace guitest;
using namespace res;

namespace {

// Lists a menu's entries in order: each separator as "-", every other entry by its text with its &
// markers. A whole menu can then be compared with one string list.
QStringList MenuTitles(QMenu* menu)
{
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Returns the submenu of the first entry whose raw text equals title, or null when none matches.
// The && in "细化 && 光顺" must be passed as stored.
QMenu* SubMenu(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

}  // namespace

using Shell = GuiApp;

TEST_F(Shell, StartsMaximisedWithBarsOnOneRowAndSevenPanes)
{
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("无标题 - Gemsurf"));
    // Maximised is checked by size: the frame's geometry must equal the primary screen's available
    // area.
    EXPECT_EQ(Frame()->geometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());

    QToolBar* main = Frame()->MainToolBar();
    QToolBar* select = Frame()->SelectBar();
    EXPECT_EQ(Frame()->toolBarArea(main), Qt::TopToolBarArea);
    EXPECT_EQ(Frame()->toolBarArea(select), Qt::TopToolBarArea);
    // Equal top edges put both bars on one row; the next check also needs the selection bar to
    // start at or after the main bar's right edge.
    EXPECT_EQ(main->geometry().top(), select->geometry().top()) << "one row";
    EXPECT_GE(select->geometry().left(), main->geometry().right()) << "selection bar right of the main bar";

    QStringList panes;
    // Panes are read by index: 0 is the message pane, 1 and 2 are the vertex and face counts, and
    // 3 is the camera pane. The rest are checked only for their order.
    for (int pane = 0; pane < 7; ++pane)
        panes << Frame()->PaneLabel(pane)->text();
    EXPECT_EQ(panes[0], QStringLiteral("就绪"));
    EXPECT_TRUE(panes[1].startsWith(QStringLiteral("顶点数")));
    EXPECT_TRUE(panes[2].startsWith(QStringLiteral("面片数")));
    EXPECT_TRUE(panes[3].startsWith(QStringLiteral("相机坐标")));
    // The lock-key panes follow the camera pane, right to left in order.
    for (int pane = 1; pane < 6; ++pane)
        EXPECT_LT(Frame()->PaneLabel(pane)->geometry().left(), Frame()->PaneLabel(pane + 1)->geometry().left());
    EXPECT_TRUE(Frame()->PaneLabel(3)->isEnabled());
}

TEST_F(Shell, MenusReadAsTheProgramNamesThem)
{
    QStringList titles;
    for (QAction* action : Frame()->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "编辑(&E)", "查看(&V)", "功能", "辅助", "帮助(&H)"}));

    // MainMenu takes the menu bar's index, 0 being 文件; 导入 and 导出 are submenus with one entry each.
    EXPECT_EQ(MenuTitles(Frame()->MainMenu(0)),
              (QStringList{"新建(&N)", "打开(&O)...", "保存(&S)", "另存为(&A)...", "-", "最近文件", "导入", "导出", "-",
                           "退出(&X)"}));
    EXPECT_EQ(MenuTitles(SubMenu(Frame()->MainMenu(0), "导入")), QStringList{"导入 ( .Obj )"});
    EXPECT_EQ(MenuTitles(SubMenu(Frame()->MainMenu(0), "导出")), QStringList{"导出为 (*.obj)"});
    EXPECT_EQ(MenuTitles(Frame()->MainMenu(1)),
              (QStringList{"撤消(&U)", "-", "剪切(&T)", "复制(&C)", "粘贴(&P)"}));
    // Index 3 is 功能, whose three submenus hold the reconstruction, simplification and subdivision
    // entries.
    QMenu* functions = Frame()->MainMenu(3);
    EXPECT_EQ(MenuTitles(functions), (QStringList{"模型重建", "简化模型", "细分模型"}));
    QMenu* rebuild = SubMenu(functions, "模型重建");
    EXPECT_EQ(MenuTitles(rebuild), (QStringList{"投影采样", "构造初始网格", "细化 && 光顺", "优化网格"}));
    // Qt shows && in an entry as one literal &, so the stored title keeps it doubled.
    EXPECT_EQ(MenuTitles(SubMenu(rebuild, "细化 && 光顺")),
              (QStringList{"层次细分算法", "递增连接算法", "两步对应算法", "能量函数算法", "空间剖分算法"}));
    EXPECT_EQ(MenuTitles(SubMenu(functions, "简化模型")), (QStringList{"20%", "50%", "80%"}));
    EXPECT_EQ(MenuTitles(SubMenu(functions, "细分模型")), (QStringList{"Loop 细分", "自适应细分"}));
    EXPECT_EQ(MenuTitles(SubMenu(Frame()->MainMenu(4), "模型质量")), QStringList{"纵横比"});
    EXPECT_EQ(MenuTitles(Frame()->MainMenu(5)), QStringList{"关于 Gemsurf(&A)..."});
}

TEST_F(Shell, EntriesWithoutHandlerAreDisabledAndTheirKeysDoNothing)
{
    for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE,
                   ID_SPACE_PARTITION, ID_ASPECT_RATIO}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(State(id).IsEnabled());
        EXPECT_FALSE(Frame()->Action(id)->isEnabled());
        // For each id, the state query, the QAction and a routed command must all agree that
        // nothing handles it: Command returns false.
        EXPECT_FALSE(Command(id));
    }
    // The File and App commands stay enabled, so the disabled state above is not a general failure
    // of state updates.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_ABOUT, ID_APP_EXIT})
        EXPECT_TRUE(State(id).IsEnabled()) << id;
    // Ctrl+Z and F6 reach no handler: nothing changes, nothing opens.
    QTest::keyClick(Frame(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Frame(), Qt::Key_F6);
    // Neither key may open a modal box, and the unchanged untitled caption shows that no document
    // command ran.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("无标题 - Gemsurf"));
}

TEST_F(Shell, ToolbarAndStatusBarSwitchesShowTheirState)
{
    EXPECT_EQ(State(ID_VIEW_TOOLBAR).Checked(), std::optional<bool>(true));
    EXPECT_EQ(State(ID_VIEW_STATUS_BAR).Checked(), std::optional<bool>(true));
    EXPECT_TRUE(Command(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(Frame()->MainToolBar()->isVisible());
    EXPECT_TRUE(Frame()->SelectBar()->isVisible()) << "the selection bar has no switch";
    EXPECT_EQ(State(ID_VIEW_TOOLBAR).Checked(), std::optional<bool>(false));
    EXPECT_TRUE(Command(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(Frame()->StatusBar()->isVisible());
    EXPECT_FALSE(Frame()->Action(ID_VIEW_STATUS_BAR)->isChecked());
}

// The console window shows stdout's lines, those written before any window
// included, and stays within 500 lines.
TEST_F(Shell, ConsoleWindowShowsTheLinesOfStdout)
{
    // The application owns the console window, which is shown from start-up under its fixed title.
    CDebugOutputWindow* console = App().GetConsoleWindow();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(console->windowTitle(), QStringLiteral("DebugOutput"));

    // Printed and flushed before the second window exists; that window must still show it, so a
    // console gets the lines printed before it was built.
    std::printf("written before the window\n");
    std::fflush(stdout);
    CDebugOutputWindow late;
    auto shows = [](CDebugOutputWindow& window, const QString& line) {
        return window.toPlainText().split(QLatin1Char('\n')).contains(line);
    };
    // QTRY_VERIFY retries while running the event loop, so text that appears only after events are
    // processed is still seen within its timeout.
    QTRY_VERIFY(shows(late, QStringLiteral("written before the window")));
    for (int i = 0; i < 600; ++i)
        std::printf("console line %d\n", i);
    std::fflush(stdout);
    QTRY_VERIFY(shows(*console, QStringLiteral("console line 599")));
    QTRY_VERIFY(shows(late, QStringLiteral("console line 599")));
    EXPECT_LE(console->blockCount(), 500);
    EXPECT_FALSE(shows(*console, QStringLiteral("console line 99")));

    // Console lines are UTF-8.
    std::printf("点云大小: 20000\n");
    std::fflush(stdout);
    QTRY_VERIFY(shows(*console, QStringLiteral("点云大小: 20000")));
}

// 文件 > 退出 and the main window's close button end the program: the
// process, started as the program's main starts it, comes to an end by
// itself, and the console window is closed with the main window.
TEST(Exit, ExitAndTheCloseButtonEndTheProgramWithItsConsole)
{
    // Each way runs this test binary again as a child process. Its main sees the single
    // --closing-child= argument and calls RunClosingChild instead of the tests.
    for (const char* way : {"exit", "close"}) {
        SCOPED_TRACE(way);
        QProcess child;
        // The child's stderr goes straight to this process's stderr, so its messages appear in the
        // test log.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--closing-child=") + QString::fromLatin1(way)});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The parent waits 30 s, longer than the child's own 10 s watchdog, so a hung close
        // normally ends with code 99 rather than a timeout here.
        const bool ended = child.waitForFinished(30000);
        if (!ended)
            child.kill();
        ASSERT_TRUE(ended) << "the program kept running";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        // Exit codes come from RunClosingChild. 0 means a clean close, 99 comes from its watchdog,
        // 98 means the console stayed visible, and 1 means start-up failed.
        EXPECT_EQ(child.exitCode(), 0) << "99: still running after the close, 98: console left open";
    }
}

namespace guitest {

int RunClosingChild(const QString& way)
{
    CGemsurfApp app;
    if (!app.InitInstance())
        return 1;
    CDebugOutputWindow* console = app.GetConsoleWindow();
    // After 500 ms, with the loop running, exit is routed as ID_APP_EXIT and close calls the main
    // window's close(). The lambda holds app by reference, and app outlives exec.
    QTimer::singleShot(500, [&] {
        if (way == QStringLiteral("exit"))
            app.GetMainWnd()->RouteCommand(ID_APP_EXIT);
        else
            app.GetMainWnd()->close();
    });
    // What keeps running past the close is stopped and reported.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    // exec returns 0 when the loop ended by itself, or 99 when the watchdog stopped it.
    const int result = QApplication::exec();
    // A console still visible after a normal end returns 98 at once, without ExitInstance.
    if (result == 0 && console->isVisible())
        return 98;
    app.ExitInstance();
    return result;
}

}  // namespace guitest

// A command that prints 300,000 lines on the window's thread (the two-step
// fit of a large model prints about that many) does not freeze the program
// after it ends: a timer started at the command's end fires within a
// second, and the console shows the last line among the 500 it keeps.
TEST_F(Shell, ConsoleWindowDoesNotHoldTheProgramUpAfterALongCommand)
{
    CDebugOutputWindow* console = App().GetConsoleWindow();
    constexpr int kLines = 300000;
    for (int i = 0; i < kLines; ++i)
        std::printf("%d\n", i);
    std::fflush(stdout);

    // The clock starts once all lines are flushed. A zero-delay single shot fires at the loop's
    // next pass, so answered is the time the loop takes to get there.
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    qint64 answered = -1;
    QTimer::singleShot(0, [&] { answered = sinceEnd.elapsed(); });
    // The wait allows 60 s so that a slow answer is still measured and reported; the 1000 ms limit
    // is checked separately below.
    QTRY_VERIFY_WITH_TIMEOUT(answered >= 0, 60000);
    std::fprintf(stderr, "event loop answered %lld ms after a command that printed %d lines\n",
                 static_cast<long long>(answered), kLines);
    RecordProperty("answer_ms", static_cast<int>(answered));
    EXPECT_LT(answered, 1000);

    const QString last = QString::number(kLines - 1);
    // The last printed line is "299999"; endsWith finds it as the text's final line.
    QTRY_VERIFY(console->toPlainText().endsWith(last));
    EXPECT_LE(console->blockCount(), 500);
}

// Qt's own dialogs speak the program's language: Qt's Simplified Chinese
// translations are loaded (buttons of its file dialogs and message boxes).
TEST_F(Shell, QtDialogsUseTheChineseTranslations)
{
    // translate returns the source text unless a translation for that context is installed, so a
    // Chinese answer proves the catalogues were loaded.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
}

// Every toolbar button has a drawn icon of its own, a tooltip and a
// status-bar prompt; where the program names a prompt, that is the one.
TEST_F(Shell, ToolbarButtonsHaveIconsTooltipsAndPrompts)
{
    QList<QImage> images;
    for (QToolBar* bar : {Frame()->MainToolBar(), Frame()->SelectBar()}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(action->data().toInt());
            EXPECT_FALSE(action->icon().isNull());
            EXPECT_FALSE(action->toolTip().isEmpty());
            EXPECT_FALSE(action->statusTip().isEmpty());
            // Each icon is rendered at 24×24 and compared with every earlier one; identical images
            // mean two buttons look alike.
            QImage image = action->icon().pixmap(24, 24).toImage();
            EXPECT_FALSE(images.contains(image)) << "two buttons look alike";
            images.append(image);
        }
    }
    EXPECT_EQ(images.size(), 21);
    // Two prompts are fixed: the Loop subdivision's Chinese one and the splat button's English
    // one, kept as the program words it.
    EXPECT_EQ(Frame()->Action(ID_LOOP_SUBDIVISION)->statusTip(), QStringLiteral("Loop 细分"));
    EXPECT_EQ(Frame()->Action(ID_ADD_SPLAT_IN_SCENE)->statusTip(), QStringLiteral("add splat in the scene"));
}

// A right click on either toolbar opens no menu (Qt's own would list the
// bars under blank names and hide them).
TEST_F(Shell, RightClickOnTheToolbarsOpensNoMenu)
{
    for (QToolBar* bar : {Frame()->MainToolBar(), Frame()->SelectBar()}) {
        bool popped = false;
        // The timer at 300 ms records and closes any popup that opened, so a failure leaves no
        // menu up. Settle(400) lets it fire before the check.
        QTimer::singleShot(300, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popped = true;
                popup->close();
            }
        });
        // The point is two pixels in from the bar's right edge, at half its height.
        const QPoint at(bar->width() - 2, bar->height() / 2);
        // The context menu event is built and sent straight to the bar, carrying both the local
        // and the global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
        Settle(400);
        EXPECT_FALSE(popped) << bar->objectName().toStdString();
        EXPECT_TRUE(bar->isVisible());
    }
}

TEST_F(Shell, AboutFromMenuAndToolbarIsTheSameModalBox)
{
    QToolBar* bar = Frame()->MainToolBar();
    QAction* last = bar->actions().last();
    ASSERT_EQ(last->data().toInt(), ID_APP_ABOUT);

    for (int round = 0; round < 2; ++round) {
        QString title, text;
        // The handler reads the box's title and all its label texts, then presses its first push
        // button, which must read 确定.
        WhenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            for (QLabel* label : modal->findChildren<QLabel*>())
                text += label->text();
            QPushButton* ok = modal->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), QStringLiteral("确定"));
            ok->click();
        });
        // Round 0 triggers the menu action and round 1 clicks the toolbar button, so both paths
        // must open the same box.
        if (round == 0)
            Frame()->Action(ID_APP_ABOUT)->trigger();
        else
            bar->widgetForAction(last)->setFocus(), QTest::mouseClick(bar->widgetForAction(last), Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("关于 Gemsurf"));
        EXPECT_TRUE(text.contains(QStringLiteral("Gemsurf 1.0 版")));
        EXPECT_FALSE(App().IsAboutBoxOpen());
    }
}

TEST_F(Shell, SaveAsWritesAnEmptyFileAndOpenOnlyTakesTheName)
{
    QTemporaryDir dir;
    // The dialog is scripted to return this path, so Save As asks no user.
    QString saved = dir.filePath(QStringLiteral("model.gsf"));
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(saved));
    EXPECT_TRUE(Command(ID_FILE_SAVE_AS));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(QFileInfo(saved).size(), 0) << "created, nothing written";
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("model.gsf - Gemsurf"));
    ASSERT_FALSE(App().RecentFiles().empty());
    EXPECT_EQ(App().RecentFiles().front(), QFileInfo(saved).absoluteFilePath());
    // Settings are read with kRegistryKey as organisation and Gemsurf as application. main points
    // XDG_CONFIG_HOME at a temporary folder, so File1 can only come from this run.
    QSettings settings(QString::fromLatin1(CGemsurfApp::kRegistryKey), QStringLiteral("Gemsurf"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), QFileInfo(saved).absoluteFilePath());
    EXPECT_TRUE(State(ID_FILE_MRU_FILE1).IsEnabled());

    // Save with a path asks nothing.
    EXPECT_TRUE(Command(ID_FILE_SAVE));
    // The file dialog history stays at one entry, the Save As above.
    EXPECT_EQ(platform::HeadlessFileDialog().History().size(), 1u);

    // File New forgets the name; Open takes another file's name only.
    EXPECT_TRUE(Command(ID_FILE_NEW));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("无标题 - Gemsurf"));
    QString other = dir.filePath(QStringLiteral("other.obj"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This writes eight bytes; the size check below shows Open neither rewrote nor truncated
        // the file.
        file.write("v 0 0 0\n");
    }
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(other));
    EXPECT_TRUE(Command(ID_FILE_OPEN));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("other.obj - Gemsurf"));
    EXPECT_EQ(QFileInfo(other).size(), 8) << "opening reads and writes nothing";
    // Opening records the name too: model.gsf and other.obj make two recent entries.
    EXPECT_EQ(App().RecentFiles().size(), 2u);

    // The recent entry reopens the first file.
    EXPECT_TRUE(Command(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("model.gsf - Gemsurf"));
}

// The document stores no model: Save and Save As never write over a file
// that holds something, say the user's model opened with File Open. They
// refuse with a pointer to the export and leave the file as it was; an
// empty file is still saved.
TEST_F(Shell, SaveRefusesToEmptyAFileThatHoldsSomething)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("user.obj"));
    // Four lines of a one-triangle model, compared byte for byte after each refusal.
    const QByteArray content("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Reads a file whole; an unreadable file gives an empty array, which never equals the content.
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(model));
    ASSERT_TRUE(Command(ID_FILE_OPEN));
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        // Save reuses the opened name, and Save As is scripted to the same file, so both meet the
        // filled file.
        if (id == ID_FILE_SAVE_AS)
            platform::HeadlessFileDialog().ScriptPath(platform::FromQString(model));
        // History is cleared per command, so each command must show exactly one box of its own.
        platform::Headless().ClearHistory();
        EXPECT_TRUE(Command(id));
        EXPECT_EQ(bytes(model), content) << id;
        ASSERT_EQ(platform::Headless().History().size(), 1u) << id;
        const std::string& text = platform::Headless().History()[0].text;
        EXPECT_NE(text.find("文档不含模型数据"), std::string::npos) << text;
        EXPECT_NE(text.find("文件 > 导出"), std::string::npos) << text;
        EXPECT_NE(text.find(platform::FromQString(model)), std::string::npos) << text;
    }
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("user.obj - Gemsurf"));

    // An empty file is saved (and stays empty); a folder is refused.
    const QString empty = dir.filePath(QStringLiteral("empty.gsf"));
    QFile(empty).open(QIODevice::WriteOnly);
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(empty));
    platform::Headless().ClearHistory();
    EXPECT_TRUE(Command(ID_FILE_SAVE_AS));
    EXPECT_TRUE(platform::Headless().History().empty());
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("empty.gsf - Gemsurf"));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    platform::HeadlessFileDialog().ScriptPath(platform::FromQString(dir.path()));
    EXPECT_TRUE(Command(ID_FILE_SAVE_AS));
    EXPECT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(Shell, OpenOfAMissingFileIsReportedAndChangesNothing)
{
    platform::HeadlessFileDialog().ScriptPath("/nonexistent/folder/x.gsf");
    platform::Headless().ClearHistory();
    EXPECT_TRUE(Command(ID_FILE_OPEN));
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].caption, "Gemsurf");
    EXPECT_NE(platform::Headless().History()[0].text.find("打开文档失败"), std::string::npos);
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("无标题 - Gemsurf"));
    EXPECT_TRUE(App().RecentFiles().empty());
}

// The subdivision-parameter dialog through the Qt modal-dialog provider:
// OK gives 1 and the parsed value, Cancel gives 2 and keeps the value.
TEST_F(Shell, SubdivisionDialogExchangesTheAreaThreshold)
{
    // A null typed leaves the edit as shown; ok picks the button; area is the expected m_fMaxArea
    // afterwards.
    struct Case {
        const char* typed;
        bool ok;
        int result;
        float area;
    };
    // OK on the untouched field gives 0. Text with spaces around it, such as " 2.25 ", parses to
    // 2.25. Cancel after typing leaves the field at 0.
    const Case cases[] = {
        {nullptr, true, platform::kIdOk, 0.0f},  // OK without typing: 0
        {"0.5", true, platform::kIdOk, 0.5f},
        {" 2.25 ", true, platform::kIdOk, 2.25f},
        {"0.5", false, platform::kIdCancel, 0.0f},  // Cancel keeps the old value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(nothing)");
        // A new dialog for each case, so each starts from 0, the value the edit must show.
        CSubdivisionDLG dialog;
        QString shown;
        WhenModal([&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("设置细分参数"));
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("1034"));
            ASSERT_NE(edit, nullptr);
            shown = edit->text();
            if (c.typed)
                edit->setText(QString::fromUtf8(c.typed));
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == (c.ok ? QStringLiteral("OK") : QStringLiteral("Cancel")))
                    button->click();
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(shown, QStringLiteral("0"));
        EXPECT_EQ(dialog.m_fMaxArea, c.area);
    }
}

TEST_F(Shell, SubdivisionDialogRefusesTextThatIsNoNumber)
{
    CSubdivisionDLG dialog;
    dialog.m_fMaxArea = 1.5f;
    platform::Headless().ClearHistory();
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("1034"));
        EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
        edit->setText(QStringLiteral("abc"));
        // Accepting with "abc" must leave the dialog open and show one message; the second accept,
        // with "3", then closes it.
        static_cast<QDialog*>(modal)->accept();
        stayedOpen = modal->isVisible();
        edit->setText(QStringLiteral("3"));
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(platform::Headless().History().size(), 1u);
    // Only the accepted "3" reaches the field; the refused text left no value.
    EXPECT_EQ(dialog.m_fMaxArea, 3.0f);
}

TEST_F(Shell, ScreenshotOfTheStartedWindow)
{
    Settle(200);
    QString path = SaveScreenshot(QStringLiteral("startup"));
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // The view's frame is black (the renderer's clear colour).
    QWidget* view = reinterpret_cast<QWidget*>(View());
    QPoint centre = view->mapToGlobal(view->rect().center());
    EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::black));
}

// The lock-key panes follow the keyboard: blank while a lock is off, the
// indicator text while it is on.
TEST_F(Shell, CapsLockPaneFollowsTheKeyboard)
{
    // Pane 4 is blank while caps lock is off.
    EXPECT_EQ(Frame()->PaneLabel(4)->text(), QString());
    // SetCapsLock must succeed before pane 4 is checked; a key release is then sent to the frame.
    ASSERT_TRUE(SetCapsLock(true));
    QTest::keyRelease(Frame(), Qt::Key_CapsLock);
    EXPECT_EQ(Frame()->PaneLabel(4)->text(), QStringLiteral("CAP"));
    EXPECT_EQ(Frame()->PaneLabel(5)->text(), QString());
    SetCapsLock(false);
    QTest::keyRelease(Frame(), Qt::Key_CapsLock);
    EXPECT_EQ(Frame()->PaneLabel(4)->text(), QString());
}

// The framework's filter form becomes Qt's name filters; a typed save name
// without an extension gets the default one.
TEST(QtFileDialog, FiltersAndDefaultExtension)
{
    using P = platform::QtFileDialogProvider;
    // A text that shows its patterns already is not given them twice.
    EXPECT_EQ(P::NameFilters("Obj Files(*.obj)|*.obj||"), QStringList{"Obj Files(*.obj)"});
    // A text that already shows its pattern, spaced or not, keeps it once.
    EXPECT_EQ(P::NameFilters("Matrix File (*.mtx)|*.mtx||"), QStringList{"Matrix File (*.mtx)"});
    // Brackets that do not hold the pattern do not count: the pattern is appended after them.
    EXPECT_EQ(P::NameFilters("Pictures (photos)|*.jpg||"), QStringList{"Pictures (photos) (*.jpg)"});
    // Filters split at single bars, the double bar ends the list, and semicolons between patterns
    // become spaces.
    EXPECT_EQ(P::NameFilters("Images|*.png;*.bmp|All|*.*||"), (QStringList{"Images (*.png *.bmp)", "All (*.*)"}));
    EXPECT_TRUE(P::NameFilters("").isEmpty());
    // The extension is added with or without its dot. An existing ending of any case or type is
    // kept, a dot in a folder name does not count, and an empty extension adds nothing.
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/tmp/model", ".obj", "/tmp/model.obj"},
        {"/tmp/model", "obj", "/tmp/model.obj"},
        {"/tmp/model.OBJ", ".obj", "/tmp/model.OBJ"},
        {"/tmp/model.txt", ".obj", "/tmp/model.txt"},
        {"/tmp/dir.d/model", ".obj", "/tmp/dir.d/model.obj"},
        {"/tmp/model", "", "/tmp/model"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P::WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

// Real message boxes answer with the original platform's codes, whatever
// Qt's own are; Escape answers like the box's cancel button.
TEST_F(Shell, QtMessageBoxesAnswerWithThePlatformCodes)
{
    platform::QtMessageBoxProvider boxes;
    const struct {
        unsigned type;
        const char* button;  // null: Escape
        int result;
    } cases[] = {
        {platform::kMbOk, "确定", platform::kIdOk},
        {platform::kMbOk, nullptr, platform::kIdOk},
        {platform::kMbOkCancel, "取消", platform::kIdCancel},
        {platform::kMbOkCancel, nullptr, platform::kIdCancel},
        {platform::kMbYesNo, "是(&Y)", platform::kIdYes},
        {platform::kMbYesNo, "否(&N)", platform::kIdNo},
        {platform::kMbYesNoCancel, "否(&N)", platform::kIdNo},
        {platform::kMbYesNoCancel, nullptr, platform::kIdCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        QString caption;
        WhenModal([&](QWidget* modal) {
            caption = modal->windowTitle();
            if (!c.button) {
                // Escape on an OK-only box answers kIdOk; on boxes with a cancel button it answers
                // kIdCancel.
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8(c.button))
                    button->click();
        });
        // Show takes text, caption and type; the caption must reach the window title.
        EXPECT_EQ(boxes.Show("text", "错误", c.type), c.result);
        EXPECT_EQ(caption, QStringLiteral("错误"));
    }
}

TEST_F(Shell, ModalDialogWithoutAWindowIsCancelled)
{
    // Id 999 names no dialog window, so Run has nothing to show.
    struct Unknown : platform::ModalDialog {
        Unknown() : platform::ModalDialog(999) {}
    } dialog;
    int asserts = 0;
    // The assert handler is swapped for a counter during Run and restored after it.
    auto previous = platform::SetAssertHandler([&](const char*, const char*, int) { ++asserts; });
    EXPECT_EQ(platform::QtProviders().dialogs.Run(dialog), platform::kIdCancel);
    platform::SetAssertHandler(previous);
    EXPECT_EQ(asserts, 1);
}
