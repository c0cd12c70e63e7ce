#pragma once
// Message boxes, standing in for MessageBox/AfxMessageBox. The button and
// result codes are the original platform's, since callers compare with them.
//
// The GUI installs a provider that shows a real dialog; without one the
// headless provider prints the box to stdout and answers from a script, so a
// test never blocks.

#include <deque>
#include <string>
#include <vector>

#include "platform/DialogResult.h"

namespace platform {

// Button sets (the type argument).
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconWarning = 0x30;
constexpr unsigned kMbIconInformation = 0x40;

// Results: kIdOk, kIdCancel, kIdYes, kIdNo (platform/DialogResult.h).

class MessageBoxProvider {
public:
    virtual ~MessageBoxProvider() = default;
    // caption is already resolved (application title for AppMessageBox).
    virtual int Show(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// The provider used by the calls below; null restores the headless one.
// The caller keeps ownership. Returns the previous provider.
MessageBoxProvider* SetMessageBoxProvider(MessageBoxProvider* provider);

// Title used by AppMessageBox (the application's title).
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// A box with an explicit caption (MessageBox with no owner).
int MessageBox(const std::string& text, const std::string& caption, unsigned type = kMbOk);

// A box titled with the application's title (AfxMessageBox).
int AppMessageBox(const std::string& text, unsigned type = kMbOk);

// A command stopping on bad input: the text as a console line, then in an
// application box, so it is seen on screen and kept in the console.
void ReportRefusal(const std::string& text);

// The headless provider: prints "[MessageBox] <caption>: <text>" to stdout,
// records the box and answers with the next scripted answer, or with IDOK
// (IDYES for yes/no boxes) when the script is empty.
class HeadlessMessageBoxes : public MessageBoxProvider {
public:
    struct Shown {
        std::string text;
        std::string caption;
        unsigned type;
    };

    int Show(const std::string& text, const std::string& caption, unsigned type) override;

    void ScriptAnswer(int answer) { m_Answers.push_back(answer); }
    const std::vector<Shown>& History() const { return m_History; }
    void ClearHistory() { m_History.clear(); }
    // Forgets the unused answers and the history.
    void Reset()
    {
        m_Answers.clear();
        m_History.clear();
    }

private:
    std::deque<int> m_Answers;
    std::vector<Shown> m_History;
};

// The process's headless provider, active while no other is installed.
HeadlessMessageBoxes& Headless();

}  // namespace platform
