#pragma once
// Result codes of message boxes and modal dialogs. They are the original
// platform's values, since callers compare with the numbers (a dialog ended
// with Cancel returns 2, whatever toolkit shows it).

namespace platform {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

}  // namespace platform
