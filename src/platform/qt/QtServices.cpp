/*
 * Implements the Qt providers behind the platform layer's message boxes, modal dialogs, pop-up
 * menus, status panes, cursors and file dialogs, along with the UTF-8 string conversions they
 * share. One static QtServices holds one instance of each provider. InstallQtServices points the
 * platform setters at them, and RemoveQtServices passes null to each setter. Each provider that
 * opens a modal window holds an ArrowWhileModal while it is open, so a command's override cursor
 * gives way to the arrow.
 */
#include "platform/qt/QtServices.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <memory>

#include "platform/Debug.h"

namespace platform {

// The size is passed explicitly, so an embedded NUL byte does not end the text.
QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

namespace {

// A given parent comes first; otherwise the active window is used, which is null when no
// application window is active.
QWidget* DialogParent(QWidget* preferred)
{
    if (preferred)
        return preferred;
    return QApplication::activeWindow();
}

QMessageBox::Icon IconOf(unsigned type)
{
    // Only the icon bits of type, under the mask 0xF0, choose the icon; a value that matches no
    // constant shows no icon.
    switch (type & 0xF0) {
    case kMbIconError:
        return QMessageBox::Critical;
    case kMbIconQuestion:
        return QMessageBox::Question;
    case kMbIconWarning:
        return QMessageBox::Warning;
    case kMbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtMessageBoxProvider::Show(const std::string& text, const std::string& caption, unsigned type)
{
    // Built with NoButton, so only the buttons added below appear.
    QMessageBox box(IconOf(type), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    DialogParent(nullptr));
    // Each button is mapped to the original platform's result code.
    std::map<QAbstractButton*, int> codes;
    // Records each button that addButton returns together with its result code, so the clicked
    // button can be turned back into a code after exec.
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, int code) {
        codes[static_cast<QAbstractButton*>(box.addButton(label, role))] = code;
    };
    // The low four bits choose the button set; an unknown set shows a single OK button.
    switch (type & 0xF) {
    case kMbOkCancel:
        add(QStringLiteral("确定"), QMessageBox::AcceptRole, kIdOk);
        add(QStringLiteral("取消"), QMessageBox::RejectRole, kIdCancel);
        break;
    case kMbYesNoCancel:
        add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, kIdYes);
        add(QStringLiteral("否(&N)"), QMessageBox::NoRole, kIdNo);
        add(QStringLiteral("取消"), QMessageBox::RejectRole, kIdCancel);
        break;
    case kMbYesNo:
        add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, kIdYes);
        add(QStringLiteral("否(&N)"), QMessageBox::NoRole, kIdNo);
        break;
    default:
        add(QStringLiteral("确定"), QMessageBox::AcceptRole, kIdOk);
        break;
    }
    {
        // Scoped to exec alone, so the cursor is restored before the result is worked out.
        ArrowWhileModal arrow;
        box.exec();
    }
    // A button not found in the map falls through to the escape answer: kIdNo for a yes/no box,
    // kIdCancel for OK/Cancel and yes/no/cancel.
    auto found = codes.find(box.clickedButton());
    if (found != codes.end())
        return found->second;
    // Closed with Escape or the close box: the escape button's code, as the
    // original platform answered (OK for a box with only OK).
    return (type & 0xF) == kMbOk ? kIdOk : ((type & 0xF) == kMbYesNo ? kIdNo : kIdCancel);
}

int QtModalDialogProvider::Run(ModalDialog& dialog)
{
    // Dialogs are looked up by DialogId, so Register must have mapped that ID beforehand.
    auto found = m_Runners.find(dialog.DialogId());
    if (found == m_Runners.end()) {
        GS_ASSERT(false);
        return kIdCancel;
    }
    ArrowWhileModal arrow;
    // The runner gets the registered parent while it still exists; QPointer turns null once the
    // parent is destroyed, and then the active window is used.
    return found->second(dialog, DialogParent(m_Parent));
}

int QtPopupMenuProvider::Track(const PopupMenuRequest& request)
{
    // With no builder, or no menu built, the result is 0, the same as when nothing is chosen.
    if (!m_Builder)
        return 0;
    std::unique_ptr<QMenu> menu(m_Builder(request.menuId, request.subMenu));
    if (!menu)
        return 0;
    ArrowWhileModal arrow;
    // exec blocks until the menu closes; the chosen action's data holds its command ID, and
    // closing without a choice gives 0.
    QAction* chosen = menu->exec(QPoint(request.at.x, request.at.y));
    return chosen ? chosen->data().toInt() : 0;
}

ScreenPoint QtPopupMenuProvider::ClientToScreen(ScreenPoint client)
{
    if (!m_Client)
        return client;
    // Client points are device pixels; the screen is in Qt's own units.
    qreal ratio = m_Client->devicePixelRatio();
    // Divides by the ratio before mapping: client (300, 200) at ratio 2 maps from (150, 100) in
    // the window's own units.
    QPoint global = m_Client->mapToGlobal(QPointF(client.x / ratio, client.y / ratio).toPoint());
    return {global.x(), global.y()};
}

void QtStatusPaneProvider::SetLabel(int pane, QLabel* label)
{
    // Panes out of range are ignored; through QPointer, a label that is later destroyed reads back
    // as null.
    if (pane >= 0 && pane < kStatusPaneCount)
        m_Labels[static_cast<std::size_t>(pane)] = label;
}

void QtStatusPaneProvider::SetPaneText(int pane, const std::string& text)
{
    if (pane < 0 || pane >= kStatusPaneCount)
        return;
    QLabel* label = m_Labels[static_cast<std::size_t>(pane)];
    // With no label, or one already destroyed, the text stays only in the record kept by
    // SetStatusPaneText.
    if (!label)
        return;
    label->setText(ToQString(text));
    // repaint draws at once, so each write shows before control returns to the event loop.
    label->repaint();
}

namespace {

Qt::CursorShape ShapeOf(StandardCursor shape)
{
    switch (shape) {
    case StandardCursor::Arrow:
        return Qt::ArrowCursor;
    case StandardCursor::Wait:
        return Qt::WaitCursor;
    case StandardCursor::Cross:
        return Qt::CrossCursor;
    case StandardCursor::IBeam:
        return Qt::IBeamCursor;
    case StandardCursor::SizeAll:
        return Qt::SizeAllCursor;
    case StandardCursor::SizeNS:
        return Qt::SizeVerCursor;
    case StandardCursor::SizeWE:
        return Qt::SizeHorCursor;
    case StandardCursor::Hand:
        return Qt::PointingHandCursor;
    case StandardCursor::No:
        return Qt::ForbiddenCursor;
    case StandardCursor::UpArrow:
        return Qt::UpArrowCursor;
    }
    // Reached only for a value outside the enumerators, which then shows the arrow.
    return Qt::ArrowCursor;
}

}  // namespace

void QtCursorProvider::Show(CursorHandle handle, const CursorInfo* info)
{
    if (!m_Window)
        return;
    // A null info hides the cursor.
    if (!info) {
        m_Window->setCursor(QCursor(Qt::BlankCursor));
        return;
    }
    // Without a file, the standard shape is shown and nothing is cached.
    if (info->file.empty()) {
        m_Window->setCursor(QCursor(ShapeOf(info->shape)));
        return;
    }
    // Cursors from files are loaded once per handle and cached; later calls with that handle reuse
    // the stored QCursor.
    auto found = m_Loaded.find(handle);
    if (found == m_Loaded.end()) {
        // Qt's ICO reader also reads cursor files, but not their hot spot:
        // that comes from the file's header (-1, -1: the image's centre).
        QPixmap pixmap(ToQString(info->file));
        // A file Qt cannot read falls back to info's standard shape, and that fallback is cached
        // as well, so the file is not read again for this handle.
        QCursor cursor = pixmap.isNull() ? QCursor(ShapeOf(info->shape))
                                         : QCursor(pixmap, info->hotX, info->hotY);
        found = m_Loaded.emplace(handle, cursor).first;
    }
    m_Window->setCursor(found->second);
}

// The arrow is pushed only when an override cursor is already set, and the destructor pops it only
// then, so each push is paired with one pop.
ArrowWhileModal::ArrowWhileModal() : m_bPushed(QGuiApplication::overrideCursor() != nullptr)
{
    if (m_bPushed)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

ArrowWhileModal::~ArrowWhileModal()
{
    if (m_bPushed)
        QGuiApplication::restoreOverrideCursor();
}

QtServices& QtProviders()
{
    static QtServices services;
    return services;
}

// Only pointers go to the setters; the providers themselves live in the static set.
void InstallQtServices()
{
    QtServices& services = QtProviders();
    SetMessageBoxProvider(&services.messageBoxes);
    SetModalDialogProvider(&services.dialogs);
    SetPopupMenuProvider(&services.popupMenus);
    SetStatusPaneProvider(&services.statusPanes);
    SetCursorProvider(&services.cursors);
    SetFileDialogProvider(&services.fileDialogs);
}

void RemoveQtServices()
{
    // Each of the six setters filled by InstallQtServices gets null.
    SetMessageBoxProvider(nullptr);
    SetModalDialogProvider(nullptr);
    SetPopupMenuProvider(nullptr);
    SetStatusPaneProvider(nullptr);
    SetCursorProvider(nullptr);
    SetFileDialogProvider(nullptr);
}

}  // namespace platform
