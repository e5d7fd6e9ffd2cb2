/*
 * Counts shifts down to the single set bit; other values give 255.
 */
#include "core/BitIndex.h"

uint8_t BitIndex(uint32_t value)
{
    if (value == 0 || (value & (value - 1)) != 0)
        return 255;
    uint8_t index = 0;
    while ((value & 1) == 0) {
        value >>= 1;
        ++index;
    }
    return index;
}
