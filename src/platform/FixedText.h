#pragma once
// Text output of numbers as "%f" and "%i" write them in the "C" numeric
// locale (which the program sets at start), without printf: std::to_chars
// gives the same characters (six decimals rounded exactly, "-0.000000",
// "inf", "-nan") several times faster, which counts in dumps of millions of
// lines. Numbers are written straight into a buffer that goes to the file in
// large pieces.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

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
        Room(320);
        m_Size = static_cast<std::size_t>(
            std::to_chars(m_Buffer + m_Size, m_Buffer + sizeof m_Buffer, value, std::chars_format::fixed, 6).ptr -
            m_Buffer);
        return *this;
    }

    // value as "%i" writes it.
    FixedTextWriter& Int(int value)
    {
        Room(16);
        m_Size = static_cast<std::size_t>(
            std::to_chars(m_Buffer + m_Size, m_Buffer + sizeof m_Buffer, value).ptr - m_Buffer);
        return *this;
    }

    FixedTextWriter& Text(const char* text)
    {
        for (std::size_t n = std::strlen(text); n > 0;) {
            Room(1);
            const std::size_t piece = std::min(n, sizeof m_Buffer - m_Size);
            std::memcpy(m_Buffer + m_Size, text, piece);
            m_Size += piece;
            text += piece;
            n -= piece;
        }
        return *this;
    }

    FixedTextWriter& Char(char c)
    {
        Room(1);
        m_Buffer[m_Size++] = c;
        return *this;
    }

    void Flush()
    {
        if (m_File && m_Size > 0)
            std::fwrite(m_Buffer, 1, m_Size, m_File);
        m_Size = 0;
    }

private:
    // Hands the buffer to the file unless n more characters fit.
    void Room(std::size_t n)
    {
        if (sizeof m_Buffer - m_Size < n)
            Flush();
    }

    std::FILE* m_File;
    std::size_t m_Size = 0;
    char m_Buffer[1 << 16];
};

}  // namespace platform
