#include "platform/Console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <stdio_ext.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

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

// The lines written to stdout reach the descriptor stdout had before the
// set-up and are kept, the last 500, for the console window; a listener
// hears each new one. Only here in this test program does stdout get copied.
TEST(Console, StdoutStillReachesTheTerminalAndTheLastLinesAreKept)
{
    platform::CloseConsole();  // started by an earlier test of this program
    fixtures::TempFolder folder;
    const std::string terminal = folder.File("terminal.txt");
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDOUT_FILENO);
    close(file);

    std::printf("before the set-up\n");
    std::vector<std::string> heard;
    const int id = platform::AddConsoleListener([&heard](const std::string& line) { heard.push_back(line); });
    platform::SetUpConsole();
    std::printf("first line\r\n");
    for (int i = 0; i < 600; ++i)
        std::printf("line %d\n", i);
    std::printf("no line end");
    platform::CloseConsole();
    platform::RemoveConsoleListener(id);

    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::ifstream in(terminal);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("before the set-up\nfirst line\r\nline 0\nline 1\n", 0), 0u);
    EXPECT_NE(text.str().find("line 599\nno line end"), std::string::npos);

    const std::vector<std::string> kept = platform::ConsoleLines();
    ASSERT_EQ(kept.size(), 500u);
    EXPECT_EQ(kept.front(), "line 101");
    EXPECT_EQ(kept[498], "line 599");
    EXPECT_EQ(kept.back(), "no line end");
    ASSERT_EQ(heard.size(), 602u);
    EXPECT_EQ(heard.front(), "first line");
}
