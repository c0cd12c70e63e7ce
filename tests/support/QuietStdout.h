#pragma once
// Keeps what the code under measurement writes to std::cout (the builder's
// and the commands' console lines) out of a benchmark's report while the
// object lives.

#include <cstdio>
#include <iostream>
#include <sstream>

namespace testsupport {

class QuietStdout {
public:
    // Flushes what printf-style output is pending so it is not held back.
    QuietStdout() : m_Saved(std::cout.rdbuf(m_Sink.rdbuf())) { std::fflush(stdout); }
    ~QuietStdout() { std::cout.rdbuf(m_Saved); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    std::ostringstream m_Sink;
    std::streambuf* m_Saved;
};

}  // namespace testsupport
