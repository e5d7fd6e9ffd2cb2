#pragma once
// Layout of a resource pack (".pak"), shared by the engine's reader and the pack builder.
// Every multi-byte field is little-endian and unaligned: read and write it byte by byte.
// Standard headers only, so the tools can use it without the engine.

#include <cstddef>
#include <cstdint>

namespace PackFormat {

// Header: "TRVL", "RSRC", u32 ordering key, i32 entry count (negative: plain pack).
constexpr size_t kHeaderSize = 16;
constexpr char kMagic[4] = {'T', 'R', 'V', 'L'};
constexpr char kMagic2[4] = {'R', 'S', 'R', 'C'};
constexpr size_t kKeyOffset = 8;
constexpr size_t kCountOffset = 12;

// Entry: 16-byte name, u32 tag, u32 data offset, u32 data size (files) or u16 span at 26
// (directories), u8 depth at 28, one unused byte.
constexpr size_t kEntrySize = 30;
constexpr size_t kNameSize = 16;
constexpr size_t kTagOffset = 16;
constexpr size_t kDataOffset = 20;
constexpr size_t kSizeOffset = 24;
constexpr size_t kSpanOffset = 26;
constexpr size_t kDepthOffset = 28;

constexpr uint32_t kMaxSpan = 65535;
// Resources read with FindData carry a 16-bit size; the others are read whole.
constexpr uint32_t kMaxDataSize = 65535;

// Scrambled packs: name byte i is XOR-ed with kNameKey[i % 8] (every key byte has its
// high bit set, so no 7-bit character turns into a zero); the tag is XOR-ed with kTagMask.
constexpr uint8_t kNameKey[8] = {0xB7, 0xE1, 0x9A, 0xC4, 0x8D, 0xF3, 0xA6, 0xD9};
constexpr uint32_t kTagMask = 0x5A3C96E1u;

inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace PackFormat
