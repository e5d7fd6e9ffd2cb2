#pragma once
// A hero's standing with the people and the changes made to it: a whole part and a
// fraction counted in hundredths.

#include <cstdint>

struct FractionValue {
    uint16_t whole = 0;
    uint16_t fraction = 0;
    uint8_t denominator = 100;

    // Carries the fraction into the whole part once it reaches the denominator.
    void Add(const FractionValue& change);
    // The whole part never goes below 0; the fraction is taken off only when there is
    // enough of it (the game only ever subtracts whole points).
    void Subtract(const FractionValue& change);
};
