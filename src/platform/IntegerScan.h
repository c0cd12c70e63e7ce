#pragma once
// Reading an int from a text file the way fscanf's "%d" or "%i" does, but
// without wrapping: a number written beyond the int range is reported as such
// (with its digits as written, for the message) instead of turning silently
// into another number.

#include <cstdio>
#include <string>

namespace platform {

struct ScannedInt {
    enum Result {
        kRead,        // value holds the number
        kMissing,     // no number at this place (or the end of the file)
        kOutOfRange,  // a number beyond the int range; text holds it
    };
    Result result = kMissing;
    int value = 0;
    std::string text;  // the number as written (sign, prefix and digits)
};

// Skips white space, then reads an optional sign and digits: decimal with
// base 10 ("%d"); with base 0 ("%i") hexadecimal after "0x" or "0X", octal
// after a leading 0, decimal otherwise. Stops at the first character that
// cannot continue the number and leaves it in the stream.
ScannedInt ScanInt(std::FILE* file, int base);

}  // namespace platform
