#pragma once
// The console window "DebugOutput": the program's stdout lines, the last
// 500, those written before the window appeared included. A user who starts
// the program from a desktop has no terminal to read them in.
//
// Lines arrive in batches: a command that prints hundreds of thousands of
// lines leaves only the last 500 waiting, taken in one go when the window's
// thread is free again, so the window never holds the program up.

#include <QPlainTextEdit>

#include <deque>
#include <mutex>
#include <string>

class CDebugOutputWindow : public QPlainTextEdit {
public:
    explicit CDebugOutputWindow(QWidget* parent = nullptr);
    ~CDebugOutputWindow() override;
    CDebugOutputWindow(const CDebugOutputWindow&) = delete;
    CDebugOutputWindow& operator=(const CDebugOutputWindow&) = delete;

private:
    // Any thread: keeps the line for the next batch.
    void Queue(const std::string& line);
    // The window's thread: shows the waiting lines at once.
    void ShowQueued();

    int m_nListener = 0;
    std::mutex m_Mutex;               // guards the two below
    std::deque<std::string> m_Queued;  // at most the lines the window keeps
    bool m_bPosted = false;           // a ShowQueued is on its way
};
