#pragma once
// Text output of numbers as "%f" and "%i" write them in the "C" numeric
// locale (which the program sets at start), without printf: std::to_chars
// gives the same characters (six decimals rounded exactly, "-0.000000",
// "inf", "-nan") several times faster, which counts in dumps of millions of
// lines. Lines are gathered in memory and handed to the file in large pieces.

#include <charconv>
#include <cstdio>
#include <string>

namespace platform {

class FixedTextWriter
{
public:
    // file may be null: then nothing is written.
    explicit FixedTextWriter(std::FILE* file) : m_File(file) {}
    FixedTextWriter(const FixedTextWriter&) = delete;
    FixedTextWriter& operator=(const FixedTextWriter&) = delete;
    ~FixedTextWriter() { Flush(); }

    // value as "%f" writes it.
    FixedTextWriter& Fixed(double value)
    {
        // The largest double has 309 integer digits; a sign, the point and
        // six decimals make 317.
        char text[320];
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
        m_Buffer.append(text, r.ptr);
        return *this;
    }

    // value as "%i" writes it.
    FixedTextWriter& Int(int value)
    {
        char text[16];
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
        m_Buffer.append(text, r.ptr);
        return *this;
    }

    FixedTextWriter& Text(const char* text)
    {
        m_Buffer.append(text);
        return *this;
    }

    FixedTextWriter& Char(char c)
    {
        m_Buffer.push_back(c);
        if (c == '\n' && m_Buffer.size() >= kFlushSize)
            Flush();
        return *this;
    }

    void Flush()
    {
        if (m_File && !m_Buffer.empty())
            std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), m_File);
        m_Buffer.clear();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    std::FILE* m_File;
    std::string m_Buffer;
};

}  // namespace platform
