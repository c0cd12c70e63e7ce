#pragma once
// The diagnostic console. Every subsystem writes its progress lines to
// stdout; from SetUpConsole on, those lines still reach the terminal the
// program was started from and are also kept (the last kConsoleLines of
// them) for the program's own console window, which a user who started the
// program from a desktop has in place of a terminal. stderr is left alone,
// so that a crash report never waits behind the copying.
//
//   platform::SetUpConsole();                       // once, at start-up
//   for (const std::string& line : platform::ConsoleLines()) Show(line);
//   int id = platform::AddConsoleListener([](const std::string& line) { ... });

#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr int kConsoleLines = 500;

// Prepares stdout and stderr for the progress lines: stdout line-buffered
// (each line shows at once, even through a pipe), stderr unbuffered, the
// C++ streams kept in step with printf, the numeric locale "C", and the
// copying of stdout's lines started (the first call only; if the system
// refuses a pipe or a thread, stdout stays as it was and no line is kept).
void SetUpConsole();

// The kept lines, oldest first, without their line ends.
std::vector<std::string> ConsoleLines();

// Calls listener with every line kept from now on, on the thread that copies
// them (not the caller's; the listener must not call back into the
// console); with keptLines first with the lines kept so far, on the
// caller's thread, so that no line is missed or heard twice in between.
// Returns an ID for RemoveConsoleListener, after which the listener is no
// longer called.
int AddConsoleListener(std::function<void(const std::string&)> listener, bool keptLines = false);
void RemoveConsoleListener(int id);

// Copies what stdout still holds and stops the copying: stdout writes to
// the terminal directly again. Runs by itself at exit.
void CloseConsole();

// Sets LC_NUMERIC back to "C", so that "%f" and the number parsing of the
// file readers always use a decimal point. Toolkits set the locale from the
// environment when they start: call this again after that.
void UseCNumericLocale();

}  // namespace platform
