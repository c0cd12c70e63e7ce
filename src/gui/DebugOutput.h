#pragma once
// The console window "DebugOutput": the program's stdout lines, the last
// 500, those written before the window appeared included. A user who starts
// the program from a desktop has no terminal to read them in.

#include <QPlainTextEdit>

class CDebugOutputWindow : public QPlainTextEdit {
public:
    explicit CDebugOutputWindow(QWidget* parent = nullptr);
    ~CDebugOutputWindow() override;
    CDebugOutputWindow(const CDebugOutputWindow&) = delete;
    CDebugOutputWindow& operator=(const CDebugOutputWindow&) = delete;

private:
    void AddLine(const QString& line);

    int m_nListener = 0;
};
