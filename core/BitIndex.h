#pragma once

#include <cstdint>

// Index of the set bit of a value with exactly one bit set; 255 for 0 or several bits.
uint8_t BitIndex(uint32_t value);
