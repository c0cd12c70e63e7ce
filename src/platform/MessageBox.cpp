/*
 * Routes every message box through one process-wide provider pointer, falling back to the headless
 * provider while none is installed. MessageBox passes its caption through, while AppMessageBox and
 * ReportRefusal use the application title, which starts as "Gemsurf" until SetApplicationTitle
 * changes it. The headless provider prints each box, records it and answers from its script queue.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <iostream>

namespace platform {
namespace {

MessageBoxProvider*& CurrentProvider()
{
    static MessageBoxProvider* provider = nullptr;
    return provider;
}

std::string& Title()
{
    static std::string title = "Gemsurf";
    return title;
}

MessageBoxProvider& Active()
{
    MessageBoxProvider* provider = CurrentProvider();
    return provider ? *provider : Headless();
}

}  // namespace

MessageBoxProvider* SetMessageBoxProvider(MessageBoxProvider* provider)
{
    MessageBoxProvider* previous = CurrentProvider();
    CurrentProvider() = provider;
    return previous;
}

void SetApplicationTitle(const std::string& title) { Title() = title; }
const std::string& ApplicationTitle() { return Title(); }

int MessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    return Active().Show(text, caption, type);
}

int AppMessageBox(const std::string& text, unsigned type)
{
    return Active().Show(text, Title(), type);
}

void ReportRefusal(const std::string& text)
{
    std::cout << text << std::endl;
    AppMessageBox(text);
}

int HeadlessMessageBoxes::Show(const std::string& text, const std::string& caption, unsigned type)
{
    std::fprintf(stdout, "[MessageBox] %s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stdout);
    m_History.push_back({text, caption, type});
    if (!m_Answers.empty()) {
        int answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }
    // Only the low four bits choose the button set, so icon bits are ignored: 0x24 (yes/no with
    // the question icon) gives 4 and is answered kIdYes.
    unsigned buttons = type & 0xF;
    return (buttons == kMbYesNo || buttons == kMbYesNoCancel) ? kIdYes : kIdOk;
}

HeadlessMessageBoxes& Headless()
{
    static HeadlessMessageBoxes headless;
    return headless;
}

}  // namespace platform
