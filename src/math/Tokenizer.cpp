/*
 * Keeps its own copy of the text and a position. Each NextToken call advances past a run of
 * delimiters, then returns the characters up to the next delimiter.
 */
#include "math/Tokenizer.h"

CTokenizer::CTokenizer(const std::string& text, const std::string& delimiters) : m_Text(text) {
    // The cast to unsigned char keeps bytes above 127 inside the 256-bit set.
    for (char c : delimiters) m_Delimiters.set(static_cast<unsigned char>(c));
}

bool CTokenizer::NextToken(std::string& out) {
    out.clear();
    const int size = static_cast<int>(m_Text.size());
    while (m_Position < size && IsDelimiter(m_Text[m_Position])) ++m_Position;
    if (m_Position >= size) return false;
    const int start = m_Position;
    while (m_Position < size && !IsDelimiter(m_Text[m_Position])) ++m_Position;
    out = m_Text.substr(start, m_Position - start);
    return true;
}
