#pragma once
// Rounding through single precision that the optimiser keeps.
//
// Several reconstruction results are defined as "computed in double, stored
// as float". GCC's SLP vectoriser can pair neighbouring (float) casts and
// drop the rounding, so every such narrowing goes through a volatile store.

inline float NarrowToFloat(double value) {
    volatile float rounded = static_cast<float>(value);
    return rounded;
}
