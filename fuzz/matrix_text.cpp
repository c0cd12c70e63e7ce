// Dense matrices from text: the first byte chooses the mode (one row per
// line, or the flat list with its dimensions) and the delimiters; the rest is
// the text. A matrix that was read is written back as text.

#include "FuzzSupport.h"
#include "math/Matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), true);
    (void)ready;
    if (size == 0)
        return 0;
    static const char* const kDelimiters[] = {" ", ",", " \t,", ";"};
    const int lineBreak = data[0] & 1;
    const std::string delimiters = kDelimiters[(data[0] >> 1) & 3];
    CMatrix matrix;
    if (matrix.Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), delimiters,
                     lineBreak))
        matrix.Format(delimiters, lineBreak);
    return 0;
}
