/*
 * Reads one int from a C stream a character at a time, as fscanf's %d or %i would, building the
 * magnitude in 64 bits and capping it just past the int range so that overlong numbers are flagged
 * instead of wrapped. The text kept beside the value serves messages: it stops growing at
 * kMaxKeptText characters while further digits are still consumed, and gets "..." when it reached
 * that length.
 */
#include "platform/IntegerScan.h"

#include <cctype>
#include <climits>

namespace platform {
namespace {

// Maps a hex digit of either case to its value; any other character gets 99, larger than any base,
// so the digit loop stops on it.
int DigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Digits are kept for the message up to this length; the rest are still
// read, so that the number is consumed whole.
constexpr size_t kMaxKeptText = 40;

}  // namespace

ScannedInt ScanInt(std::FILE* file, int base)
{
    ScannedInt scanned;
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        scanned.text.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    bool digits = false;
    if (base == 0) {
        base = 10;
        if (c == '0') {
            scanned.text.push_back('0');
            digits = true;
            base = 8;
            c = std::fgetc(file);
            if (c == 'x' || c == 'X') {
                scanned.text.push_back(static_cast<char>(c));
                base = 16;
                c = std::fgetc(file);
            }
        }
    }
    // The magnitude, held at the first value past the int range.
    const unsigned long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    unsigned long long magnitude = 0;
    bool beyond = false;
    for (; c != EOF && DigitValue(c) < base; c = std::fgetc(file)) {
        digits = true;
        if (scanned.text.size() < kMaxKeptText)
            scanned.text.push_back(static_cast<char>(c));
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(c));
        // Clamping to limit + 1 keeps the product from overflowing on long digit strings; for a
        // negative number limit is 2147483648, so "-2147483648" still reads as INT_MIN.
        if (magnitude > limit) {
            beyond = true;
            magnitude = limit + 1;
        }
    }
    if (c != EOF)
        std::ungetc(c, file);
    if (!digits)
        return scanned;
    if (beyond) {
        scanned.result = ScannedInt::kOutOfRange;
        if (scanned.text.size() >= kMaxKeptText)
            scanned.text += "...";
        return scanned;
    }
    scanned.result = ScannedInt::kRead;
    scanned.value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return scanned;
}

}  // namespace platform
