#pragma once
// The Qt backend of the platform layer: real message boxes, modal dialogs,
// pop-up menus, status panes and cursors. The program installs them once its
// main window exists (InstallQtServices) and takes them out before the window
// goes (RemoveQtServices); until then, and in headless tests, the scripted
// providers answer.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/Cursor.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/StatusPane.h"

class QLabel;
class QMenu;

namespace platform {

// While a command runs the program shows the wait cursor; a modal dialog,
// message box or menu that the command opens shows the usual arrow until it
// closes.
class ArrowWhileModal {
public:
    ArrowWhileModal();
    ~ArrowWhileModal();
    ArrowWhileModal(const ArrowWhileModal&) = delete;
    ArrowWhileModal& operator=(const ArrowWhileModal&) = delete;

private:
    bool m_bPushed;
};

// UTF-8 std::string to QString and back: the core speaks UTF-8.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

// Message boxes as QMessageBox over the active window. The buttons follow the
// type's button set; the result is the original platform's code.
class QtMessageBoxProvider : public MessageBoxProvider {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};

// Modal dialogs: each dialog resource ID is mapped to a function that shows a
// real dialog for the ModalDialog object (reading and writing its fields) and
// returns kIdOk or kIdCancel. An ID with no function is asserted and
// cancelled.
class QtModalDialogProvider : public ModalDialogProvider {
public:
    using Runner = std::function<int(ModalDialog& dialog, QWidget* parent)>;

    void Register(int dialogId, Runner runner) { m_Runners[dialogId] = std::move(runner); }
    // The parent of the dialogs (the main window); null: the active window.
    void SetParent(QWidget* parent) { m_Parent = parent; }

    int Run(ModalDialog& dialog) override;

private:
    std::map<int, Runner> m_Runners;
    QPointer<QWidget> m_Parent;
};

// Pop-up menus: the builder makes the QMenu of a sub-menu of a menu resource
// (its actions carry their command IDs as data); Track runs it at the screen
// point and returns the chosen ID. The client-to-screen mapping is the view's
// window.
class QtPopupMenuProvider : public PopupMenuProvider {
public:
    using Builder = std::function<QMenu*(int menuId, int subMenu)>;

    void SetBuilder(Builder builder) { m_Builder = std::move(builder); }
    void SetClientWindow(QWindow* window) { m_Client = window; }

    int Track(const PopupMenuRequest& request) override;
    ScreenPoint ClientToScreen(ScreenPoint client) override;

private:
    Builder m_Builder;
    QPointer<QWindow> m_Client;
};

// Status panes shown in labels (pane 0 is the message pane). Each write is
// painted at once, as the original redrew the pane.
class QtStatusPaneProvider : public StatusPaneProvider {
public:
    void SetLabel(int pane, QLabel* label);
    void SetPaneText(int pane, const std::string& text) override;

private:
    std::array<QPointer<QLabel>, kStatusPaneCount> m_Labels;
};

// Cursors shown on the view's window: the standard shapes as Qt's, cursor
// files through Qt's image readers (a file Qt cannot read shows the
// fallback shape); kNoCursor hides the cursor.
class QtCursorProvider : public CursorProvider {
public:
    void SetWindow(QWindow* window) { m_Window = window; }
    void Show(CursorHandle handle, const CursorInfo* info) override;

private:
    QPointer<QWindow> m_Window;
    std::map<CursorHandle, QCursor> m_Loaded;
};

// The process's Qt providers (one set; the program has one main window).
struct QtServices {
    QtMessageBoxProvider messageBoxes;
    QtModalDialogProvider dialogs;
    QtPopupMenuProvider popupMenus;
    QtStatusPaneProvider statusPanes;
    QtCursorProvider cursors;
    QtFileDialogProvider fileDialogs;
};
QtServices& QtProviders();

// Installs the Qt providers of message boxes, file dialogs, modal dialogs,
// pop-up menus, status panes and cursors; RemoveQtServices puts the headless ones back.
void InstallQtServices();
void RemoveQtServices();

}  // namespace platform
