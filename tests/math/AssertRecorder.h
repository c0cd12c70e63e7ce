#pragma once
// Records failed debug assertions for the lifetime of the object, so a test
// can tell a caller's error that was reported from one that went unnoticed.

#include "platform/Debug.h"

#include <string>
#include <vector>

class AssertRecorder {
public:
    AssertRecorder()
    {
        m_Previous = platform::SetAssertHandler([this](const char* condition, const char*, int) {
            m_Conditions.push_back(condition ? condition : "");
        });
    }
    ~AssertRecorder() { platform::SetAssertHandler(m_Previous); }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    int Count() const { return static_cast<int>(m_Conditions.size()); }
    const std::vector<std::string>& Conditions() const { return m_Conditions; }

private:
    platform::AssertHandler m_Previous;
    std::vector<std::string> m_Conditions;
};
