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
    // New lines arrive on the console's copying thread; the lines kept so
    // far come first, on this thread. Either way they wait for one batch.
    m_nListener = platform::AddConsoleListener([this](const std::string& line) { Queue(line); }, true);
}

// After the listener is removed no line comes in; a batch already posted is
// dropped by Qt together with the window.
CDebugOutputWindow::~CDebugOutputWindow() { platform::RemoveConsoleListener(m_nListener); }

void CDebugOutputWindow::Queue(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued.push_back(line);
    if (m_Queued.size() > static_cast<std::size_t>(platform::kConsoleLines))
        m_Queued.pop_front();
    if (m_bPosted)
        return;
    m_bPosted = true;
    QMetaObject::invokeMethod(this, [this] { ShowQueued(); }, Qt::QueuedConnection);
}

void CDebugOutputWindow::ShowQueued()
{
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        lines.swap(m_Queued);
        m_bPosted = false;
    }
    if (lines.empty())
        return;
    // The console speaks UTF-8; one append for the whole batch.
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
    }
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    appendPlainText(text);
    if (atEnd)
        bar->setValue(bar->maximum());
}
