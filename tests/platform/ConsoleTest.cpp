#include "platform/Console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <stdio_ext.h>
#include <string>

namespace {

// Switches LC_NUMERIC to the first installed locale that writes a decimal
// comma; false when the machine has none.
bool UseACommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    return false;
}

std::string Format(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

TEST(Console, StdoutIsLineBufferedAndNumbersUseAPoint)
{
    bool comma = UseACommaLocale();
    if (comma) {
        EXPECT_EQ(Format(0.5), "0,500000");  // the fault the set-up prevents
    }

    platform::SetUpConsole();

    EXPECT_NE(__flbf(stdout), 0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Format(0.5), "0.500000");
    EXPECT_DOUBLE_EQ(std::strtod("1.25", nullptr), 1.25);
}

TEST(Console, NumericLocaleIsResetAfterAToolkitChangedIt)
{
    if (!UseACommaLocale())
        std::setlocale(LC_NUMERIC, "C.UTF-8");
    platform::UseCNumericLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Format(-2.25), "-2.250000");
}
