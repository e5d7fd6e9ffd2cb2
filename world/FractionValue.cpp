/*
 * Adds and subtracts standing changes kept as a whole part plus a fraction of the denominator.
 */
#include "world/FractionValue.h"

void FractionValue::Add(const FractionValue& change)
{
    whole = uint16_t(whole + change.whole);
    uint32_t sum = uint32_t(fraction) + change.fraction;
    // Example: fractions 70 and 50 over 100 sum to 120, carrying 1 into whole and leaving 20.
    if (denominator != 0 && sum >= denominator) {
        whole = uint16_t(whole + sum / denominator);
        sum %= denominator;
    }
    fraction = uint16_t(sum);
}

void FractionValue::Subtract(const FractionValue& change)
{
    whole = change.whole > whole ? 0 : uint16_t(whole - change.whole);
    if (fraction >= change.fraction)
        fraction = uint16_t(fraction - change.fraction);
}
