#include "gui/DebugOutput.h"

#include <QFontDatabase>
#include <QMetaObject>
#include <QScrollBar>

#include "platform/Console.h"

CDebugOutputWindow::CDebugOutputWindow(QWidget* parent) : QPlainTextEdit(parent)
{
    setWindowTitle(QStringLiteral("DebugOutput"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(platform::kConsoleLines);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resize(720, 360);
    // New lines arrive on the console's copying thread: each is handed to
    // the window's thread, and dropped there if the window has gone
    // meanwhile. The lines kept so far come first, on this thread.
    m_nListener = platform::AddConsoleListener(
        [this](const std::string& line) {
            QString text = QString::fromStdString(line);
            QMetaObject::invokeMethod(this, [this, text] { AddLine(text); }, Qt::QueuedConnection);
        },
        true);
}

CDebugOutputWindow::~CDebugOutputWindow() { platform::RemoveConsoleListener(m_nListener); }

void CDebugOutputWindow::AddLine(const QString& line)
{
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    appendPlainText(line);
    if (atEnd)
        bar->setValue(bar->maximum());
}
