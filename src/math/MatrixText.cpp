// CMatrix text form: reading from and writing to delimited text, and the
// dump to the diagnostic console.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "math/Matrix.h"
#include "math/Tokenizer.h"

namespace {

const char* const kWhiteSpace = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(kWhiteSpace);
    return s.substr(first, last - first + 1);
}

// atoi's reading (leading white space, optional sign, digits, anything after
// ignored, 0 for no number), clamped to int instead of wrapping.
int ReadInt(const std::string& token) {
    const long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double ReadDouble(const std::string& token) { return std::atof(token.c_str()); }

std::string FormatValue(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

}  // namespace

namespace {

// Elements that stay 0.0 need no text, but a size read from a few characters
// must not take gigabytes: at most one element, row or column per character
// of the text.
// Refused sizes leave the matrix as it was.
bool FitsText(int rows, int cols, size_t textLength) {
    // Each of the counts on its own too: 2^31 x 0 holds nothing, yet every
    // sweep over its rows would take seconds.
    const long long length = static_cast<long long>(textLength);
    const long long count = static_cast<long long>(rows) * cols;
    if (rows >= 0 && cols >= 0 && rows <= length && cols <= length && count <= length) return true;
    std::fprintf(stderr, "Matrix text declares %d x %d elements, more than its %zu characters hold\n",
                 rows, cols, textLength);
    return false;
}

}  // namespace

int CMatrix::Parse(std::string text, const std::string& delimiters, int lineBreak) {
    if (text.empty()) return 0;
    std::string token;
    if (lineBreak) {
        std::list<std::string> lines;
        CTokenizer lineTokens(text, "\r\n");
        while (lineTokens.NextToken(token)) {
            const std::string line = Trim(token);
            if (line.empty()) break;
            lines.push_back(line);
        }
        // A blank first line gives no row to count the columns from.
        if (lines.empty()) return 0;
        int cols = 0;
        CTokenizer firstRow(lines.front(), delimiters);
        while (firstRow.NextToken(token)) ++cols;
        if (!Allocate(static_cast<int>(lines.size()), cols)) return 0;
        int i = 0;
        for (const std::string& line : lines) {
            CTokenizer values(line, delimiters);
            for (int j = 0; values.NextToken(token); ++j) Set(i, j, ReadDouble(Trim(token)));
            ++i;
        }
        return 1;
    }
    CTokenizer tokens(text, delimiters);
    tokens.NextToken(token);
    const int rows = ReadInt(Trim(token));
    tokens.NextToken(token);
    const int cols = ReadInt(Trim(token));
    if (!FitsText(rows, cols, text.size())) return 0;
    if (!Allocate(rows, cols)) return 0;
    int i = 0, j = 0;
    while (i < rows && tokens.NextToken(token)) {
        Set(i, j, ReadDouble(Trim(token)));
        if (++j == cols) {
            j = 0;
            ++i;
        }
    }
    return 1;
}

std::string CMatrix::Format(const std::string& delimiters, int lineBreak) const {
    std::string text;
    for (int r = 0; r < m_RowCount; ++r) {
        for (int c = 0; c < m_ColCount; ++c) {
            text += FormatValue(Get(r, c));
            const bool lastInRow = c == m_ColCount - 1;
            const bool lastOfAll = lastInRow && r == m_RowCount - 1;
            if (lineBreak ? !lastInRow : !lastOfAll) text += delimiters;
        }
        if (lineBreak && r != m_RowCount - 1) text += "\r\n";
    }
    return text;
}

std::string CMatrix::FormatRow(int row, const std::string& delimiters) const {
    std::string text;
    if (row >= m_RowCount) return text;
    for (int c = 0; c < m_ColCount; ++c) {
        if (c > 0) text += delimiters;
        text += FormatValue(Get(row, c));
    }
    return text;
}

std::string CMatrix::FormatColumn(int col, const std::string& delimiters) const {
    std::string text;
    if (col >= m_ColCount) return text;
    for (int r = 0; r < m_RowCount; ++r) {
        if (r > 0) text += delimiters;
        text += FormatValue(Get(r, col));
    }
    return text;
}

void CMatrix::Print(std::string name) const {
    std::fprintf(stderr, "\nMatrix %s(%d, %d)\n", name.c_str(), m_RowCount, m_ColCount);
    for (int r = 0; r < m_RowCount; ++r) {
        for (int c = 0; c < m_ColCount; ++c) std::fprintf(stderr, "M[%d][%d] = %f,", r, c, Get(r, c));
        std::fprintf(stderr, "\n");
    }
    std::fprintf(stderr, "\n");
}
