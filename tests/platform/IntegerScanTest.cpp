/*
 * Tests platform::ScanInt by writing text to a temporary stream, scanning one integer in base 10
 * or base 0, and checking the result kind, value, text as written and the unread remainder against
 * a table. The cases cover the int limits in decimal, hex and octal, numbers past those limits,
 * absent numbers and where scanning stops.
 */
#include "platform/IntegerScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using platform::ScannedInt;

// Keeps the leftover stream text next to the result so each case can check where ScanInt stopped
// reading.
struct Scan {
    ScannedInt first;
    std::string rest;  // what is left in the stream
};

Scan ScanText(const std::string& text, int base)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // fwrite leaves the position at the end, so without the rewind ScanInt would see no input.
    std::rewind(file);
    Scan scan{platform::ScanInt(file, base), {}};
    // Everything ScanInt did not consume is collected here; for "019" in base 0 that is "9".
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        scan.rest.push_back(static_cast<char>(c));
    std::fclose(file);
    return scan;
}

// The int range ends exactly where it should in every notation, numbers
// beyond it keep their text as written, and the stream stops where fscanf's
// conversion would have stopped.
TEST(IntegerScanTest, ReadsLikeScanfWithoutWrapping)
{
    struct Case {
        const char* text;
        int base;
        ScannedInt::Result result;
        int value;
        // For an overlong number this expects a shortened text ending in "...", not the full
        // digits.
        const char* written;
        const char* rest;
    };
    const Case cases[] = {
        {" \n 2147483647 x", 10, ScannedInt::kRead, 2147483647, "2147483647", " x"},
        {"2147483648", 10, ScannedInt::kOutOfRange, 0, "2147483648", ""},
        {"-2147483648\n", 10, ScannedInt::kRead, -2147483647 - 1, "-2147483648", "\n"},
        {"-2147483649", 10, ScannedInt::kOutOfRange, 0, "-2147483649", ""},
        {"4294967536 240", 10, ScannedInt::kOutOfRange, 0, "4294967536", " 240"},
        {"+12abc", 10, ScannedInt::kRead, 12, "+12", "abc"},
        {"0x10", 10, ScannedInt::kRead, 0, "0", "x10"},  // "%d" takes no prefix
        {"0x7fffffff", 0, ScannedInt::kRead, 2147483647, "0x7fffffff", ""},
        {"0x80000000", 0, ScannedInt::kOutOfRange, 0, "0x80000000", ""},
        {"-0x80000000", 0, ScannedInt::kRead, -2147483647 - 1, "-0x80000000", ""},
        {"017 9", 0, ScannedInt::kRead, 15, "017", " 9"},
        {"019", 0, ScannedInt::kRead, 1, "01", "9"},  // octal stops at 9
        {"037777777777", 0, ScannedInt::kOutOfRange, 0, "037777777777", ""},
        {"4294967298\n", 0, ScannedInt::kOutOfRange, 0, "4294967298", "\n"},
        {"99999999999999999999999999999999999999999999999999 1", 10, ScannedInt::kOutOfRange, 0,
         "9999999999999999999999999999999999999999...", " 1"},
        {"abc", 0, ScannedInt::kMissing, 0, "", "abc"},
        {"", 10, ScannedInt::kMissing, 0, "", ""},
        {"   ", 0, ScannedInt::kMissing, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Scan scan = ScanText(c.text, c.base);
        EXPECT_EQ(scan.first.result, c.result);
        // The value is checked only for kRead; the other kinds expect 0 in the table but it is not
        // compared.
        if (c.result == ScannedInt::kRead) {
            EXPECT_EQ(scan.first.value, c.value);
        }
        // A missing number has no written text worth comparing.
        if (c.result != ScannedInt::kMissing) {
            EXPECT_EQ(scan.first.text, c.written);
        }
        EXPECT_EQ(scan.rest, c.rest);
    }
}

}  // namespace
