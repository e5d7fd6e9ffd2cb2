#pragma once
// A "wav" of silent 8-bit mono samples at 1000 a second, so `samples` bytes last as many
// ms. The header may claim another data size than the samples held.

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/PackFormat.h"

namespace TestSupport {

inline std::vector<uint8_t> TestWave(uint32_t samples, uint32_t claimed)
{
    std::vector<uint8_t> b(44 + samples, 0x80);
    std::memcpy(&b[0], "RIFF", 4);
    PackFormat::WriteU32(&b[4], uint32_t(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    PackFormat::WriteU32(&b[16], 16);
    PackFormat::WriteU16(&b[20], 1);    // PCM
    PackFormat::WriteU16(&b[22], 1);    // mono
    PackFormat::WriteU32(&b[24], 1000); // samples a second
    PackFormat::WriteU32(&b[28], 1000); // bytes a second
    PackFormat::WriteU16(&b[32], 1);    // block
    PackFormat::WriteU16(&b[34], 8);    // bits
    std::memcpy(&b[36], "data", 4);
    PackFormat::WriteU32(&b[40], claimed);
    return b;
}

} // namespace TestSupport
