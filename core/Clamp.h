#pragma once
// Sums and products of game values are worked out in 64 bits and brought back into the
// 32-bit fields that records and files keep, saturating instead of wrapping.

#include <cstdint>

inline int32_t ClampToInt32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

// An unsigned measure: 0 below, the largest 32-bit value above.
inline uint32_t ClampToUint32(int64_t value)
{
    if (value < 0)
        return 0;
    if (value > int64_t(UINT32_MAX))
        return UINT32_MAX;
    return uint32_t(value);
}

// A count of things: never below 0.
inline int32_t ClampCount(int64_t value) { return value < 0 ? 0 : ClampToInt32(value); }
