#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// What the writer hands to a file, read back.
template <class Write>
std::string Written(Write&& write)
{
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file)
        return {};
    {
        platform::FixedTextWriter text(file);
        write(text);
    }
    std::string out;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        out.append(buffer, n);
    std::fclose(file);
    return out;
}

template <class Value>
std::string Printed(const char* format, Value value)
{
    std::vector<char> text(400);
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

// Long texts compared: a failure names the first place where they differ,
// with a little of each from there, instead of printing both whole.
::testing::AssertionResult SameText(const std::string& written, const std::string& expected)
{
    if (written == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
           << "sizes " << written.size() << " and " << expected.size() << ", first difference at " << at
           << ": written \"" << written.substr(at, 40) << "\", expected \"" << expected.substr(at, 40) << '"';
}

// Every value the fitting dumps could meet, and the ones where a formatter
// is likeliest to part from printf: signs, signed zero, the ends of the
// range, rounding at the sixth decimal (exact binary ties round to even),
// carries through all digits, and the non-finite values.
TEST(FixedText, WritesWhatPercentFWrites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, -2.75, 123456.789, -98765.4321,
        0.0078125, 0.0234375, -0.0078125, 2.5e-6, 0.0000005, 0.00000049999999, -0.0000004,
        0.9999995, 9.9999995, 999999.9999995, -0.9999996, 1e15 + 0.3, 1e22, 1e23,
        DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, std::numeric_limits<double>::denorm_min(),
        4503599627370497.5, 9007199254740993.0, 0.1, 0.2, 0.3,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        nan, -nan};
    for (const double value : values) {
        const std::string written = Written([&](platform::FixedTextWriter& t) { t.Fixed(value); });
        EXPECT_EQ(written, Printed("%f", value)) << "value " << value;
    }

    // A spread of magnitudes drawn from a seeded generator.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::string expected;
    std::vector<double> drawn;
    for (int i = 0; i < 20000; ++i) {
        drawn.push_back(std::ldexp(mantissa(random), exponent(random)));
        expected += Printed("%f", drawn.back()) + '\n';
    }
    EXPECT_EQ(Written([&](platform::FixedTextWriter& t) {
                  for (const double v : drawn)
                      t.Fixed(v).Char('\n');
              }),
              expected);
}

// Lines of numbers and integers past the writer's flush size, and a text
// longer than its buffer, come out whole and in order; a null file takes the
// lines and writes nothing.
TEST(FixedText, LinesAndIntegersAsPrintfWritesThem)
{
    std::string expected;
    const std::string written = Written([&](platform::FixedTextWriter& t) {
        for (int i = 0; i < 30000; ++i) {
            const int a = i % 2 ? INT_MIN + i : INT_MAX - i;
            const double v = i * 1.25e-3 - 7.0;
            char line[128];
            std::snprintf(line, sizeof line, "%s %i %i %f\n", "\xCF\xEE:", a, i, v);
            expected += line;
            t.Text("\xCF\xEE: ").Int(a).Char(' ').Int(i).Char(' ').Fixed(v).Char('\n');
        }
        // A text longer than the buffer goes out in pieces, after what came before.
        const std::string longText(200001, 'x');
        expected += longText;
        t.Text(longText.c_str());
    });
    EXPECT_EQ(written, expected);

    platform::FixedTextWriter nowhere(nullptr);
    nowhere.Fixed(1.0).Char('\n');
    nowhere.Flush();
}

// The widest numbers arriving when the buffer is nearly full: the writer
// must hand what it holds to the file first, or a number is cut short. Many
// of them in a row, of varying widths, so that the room left when a wide one
// arrives takes many values, a few characters among them.
TEST(FixedText, WidestNumbersWhenTheBufferIsNearlyFull)
{
    for (const char* separator : {"", "\n"}) {
        std::string expected;
        std::string written = Written([&](platform::FixedTextWriter& t) {
            for (int i = 0; i < 3000; ++i) {
                // 309 down to 273 integer digits, each sweep of the other sign.
                const double v = std::ldexp((i / 120) % 2 ? -DBL_MAX : DBL_MAX, -(i % 120));
                expected += Printed("%f", v) + separator;
                t.Fixed(v).Text(separator);
            }
        });
        EXPECT_TRUE(SameText(written, expected)) << "doubles, separator of " << std::strlen(separator);

        expected.clear();
        written = Written([&](platform::FixedTextWriter& t) {
            for (int i = 0; i < 40000; ++i) {
                const int v = i % 3 == 0 ? INT_MIN : i % 3 == 1 ? INT_MAX : -(i % 1000);
                expected += Printed("%i", v) + separator;
                t.Int(v).Text(separator);
            }
        });
        EXPECT_TRUE(SameText(written, expected)) << "integers, separator of " << std::strlen(separator);
    }
}

}  // namespace
