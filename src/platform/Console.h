#pragma once
// The diagnostic console is the terminal the program was started from.
// Every subsystem writes its progress lines there through stdout/stderr.

namespace platform {

// Prepares stdout and stderr for the progress lines, once at start-up:
// stdout line-buffered (each line shows at once, even through a pipe),
// stderr unbuffered, the C++ streams kept in step with printf, and the
// numeric locale set to "C".
void SetUpConsole();

// Sets LC_NUMERIC back to "C", so that "%f" and the number parsing of the
// file readers always use a decimal point. Toolkits set the locale from the
// environment when they start: call this again after that.
void UseCNumericLocale();

}  // namespace platform
