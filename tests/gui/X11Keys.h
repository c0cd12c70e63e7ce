#pragma once
// Locks and unlocks caps lock on the X server the tests run on.

namespace guitest {

// False without an X display.
bool SetCapsLock(bool on);

}  // namespace guitest
