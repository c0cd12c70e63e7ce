#pragma once
// Console reports of one kind, held to the first hundred. A file can repeat
// the same fault millions of times (ten million identical faces, a line
// repeated over and over); the console then shows the first reports and one
// closing line "... and N more" instead of millions of lines.

#include <ostream>

namespace platform {

class ReportLimit {
public:
    explicit ReportLimit(std::ostream& out, long long limit = 100) : m_Out(out), m_Limit(limit) {}
    ~ReportLimit() { Finish(); }
    ReportLimit(const ReportLimit&) = delete;
    ReportLimit& operator=(const ReportLimit&) = delete;

    // Counts one report; true when it is to be shown.
    bool Take() { return ++m_Count <= m_Limit; }

    // Writes "... and N more" once, when reports were held back.
    void Finish()
    {
        if (m_Count > m_Limit)
            m_Out << "……另有 " << m_Count - m_Limit << " 条" << std::endl;
        m_Count = 0;
    }

private:
    std::ostream& m_Out;
    long long m_Limit;
    long long m_Count = 0;
};

}  // namespace platform
