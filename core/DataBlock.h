#pragma once
// A run of resource bytes held in memory, addressed by chunk and offset. Every block a
// load produces is one single piece pointing into a pack; the chunked form serves runs
// split into several pieces. A block never owns the bytes it refers to.

#include <cstdint>

#include "core/PackFormat.h"

// Little-endian fields of resources, read byte by byte: resources start at any offset.
inline uint16_t ReadLE16(const uint8_t* p) { return PackFormat::ReadU16(p); }
inline int16_t ReadLE16s(const uint8_t* p) { return int16_t(ReadLE16(p)); }
inline uint32_t ReadLE32(const uint8_t* p) { return PackFormat::ReadU32(p); }

class CDataBlock {
public:
    static constexpr uint8_t kSinglePiece = 1;
    static constexpr int kMaxChunks = 255;

    CDataBlock() = default;
    CDataBlock(const uint8_t* start, uint32_t size) { Assign(start, size); }
    CDataBlock(const CDataBlock& other) { Copy(other); }
    CDataBlock& operator=(const CDataBlock& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~CDataBlock() { Free(); }

    // Releases the chunk tables and clears every field.
    void Free();
    // Refers to count chunks (1..255; anything else leaves the block empty). The
    // position goes to chunk 0, offset 0. Returns false when the tables cannot be had.
    bool Assign(const uint8_t* const* chunks, const uint32_t* sizes, int count);
    bool Assign(const uint8_t* start, uint32_t size) { return Assign(&start, &size, 1); }
    // Refers to the other block's chunks at its position.
    void Copy(const CDataBlock& other);

    const uint8_t* GetPtr() const;
    CDataBlock Advanced(int64_t delta) const;
    void NormalizePos();

    bool IsEmpty() const { return m_count == 0; }
    bool IsSinglePiece() const { return (m_flags & kSinglePiece) != 0; }
    int GetChunkCount() const { return m_count; }
    int GetCurrentChunk() const { return m_chunk; }
    int64_t GetOffset() const { return m_offset; }
    uint64_t GetTotal() const { return m_total; }
    const uint8_t* GetChunk(int i) const { return IsSinglePiece() ? m_single : m_chunks[i]; }
    uint32_t GetChunkSize(int i) const { return IsSinglePiece() ? m_singleSize : m_sizes[i]; }
    // Bytes from the position to the end of the current chunk (0 outside it): what can
    // be read in one piece at GetPtr().
    uint64_t ContiguousBytes() const;

private:
    uint8_t m_flags = 0;
    uint8_t m_count = 0;
    uint8_t m_chunk = 0;
    // A single piece is held inline; otherwise both tables are heap copies.
    const uint8_t* m_single = nullptr;
    uint32_t m_singleSize = 0;
    const uint8_t** m_chunks = nullptr;
    uint32_t* m_sizes = nullptr;
    int64_t m_offset = 0;
    uint64_t m_total = 0;
};
