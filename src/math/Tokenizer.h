#pragma once
// CTokenizer: splits a text at any of a set of delimiter characters. Runs of
// delimiters count as one separator, leading and trailing ones are skipped,
// and an empty token is never returned.

#include <bitset>
#include <string>

class CTokenizer {
public:
    CTokenizer(const std::string& text, const std::string& delimiters);

    // Stores the next token in out and returns true; false (out empty) once
    // only delimiters are left.
    bool NextToken(std::string& out);

private:
    bool IsDelimiter(char c) const { return m_Delimiters.test(static_cast<unsigned char>(c)); }

    std::string m_Text;
    std::bitset<256> m_Delimiters;
    int m_Position = 0;
};
