#pragma once
// The keyboard's lock indicators, read from the X server (the toolkit does
// not report them).

// Bit 0 caps lock, bit 1 num lock, bit 2 scroll lock; 0 without an X display.
unsigned LockIndicators();
