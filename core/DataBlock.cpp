/*
 * Keeps a block's chunk references and its read position. Assign starts from Free and then holds
 * one piece inline or heap copies of the pointer and size tables. Copy rebuilds another block's
 * references through Assign and then takes over its chunk and offset. Advanced and NormalizePos
 * move the position across chunk boundaries.
 */
#include "core/DataBlock.h"

#include <new>

void CDataBlock::Free()
{
    delete[] m_chunks;
    delete[] m_sizes;
    m_flags = 0;
    m_count = 0;
    m_chunk = 0;
    m_single = nullptr;
    m_singleSize = 0;
    m_chunks = nullptr;
    m_sizes = nullptr;
    m_offset = 0;
    m_total = 0;
}

bool CDataBlock::Assign(const uint8_t* const* chunks, const uint32_t* sizes, int count)
{
    Free();
    if (count < 1 || count > kMaxChunks)
        return count == 0;
    if (count == 1) {
        m_flags = kSinglePiece;
        m_single = chunks[0];
        m_singleSize = sizes[0];
        m_total = sizes[0];
    } else {
        // Only the tables are copied; the bytes they point to stay with the caller.
        m_chunks = new (std::nothrow) const uint8_t*[count];
        m_sizes = new (std::nothrow) uint32_t[count];
        if (!m_chunks || !m_sizes) {
            Free();
            return false;
        }
        for (int i = 0; i < count; ++i) {
            m_chunks[i] = chunks[i];
            m_sizes[i] = sizes[i];
            // Free cleared m_total, so it becomes the sum of the sizes: chunks of 100 and 50 give
            // 150.
            m_total += sizes[i];
        }
    }
    m_count = uint8_t(count);
    return true;
}

void CDataBlock::Copy(const CDataBlock& other)
{
    if (this == &other)
        return;
    if (other.IsSinglePiece())
        Assign(other.m_single, other.m_singleSize);
    else if (!Assign(other.m_chunks, other.m_sizes, other.m_count))
        return;
    // The position is taken over unchanged, without normalizing.
    m_chunk = other.m_chunk;
    m_offset = other.m_offset;
}

const uint8_t* CDataBlock::GetPtr() const
{
    if (m_count == 0)
        return nullptr;
    return GetChunk(IsSinglePiece() ? 0 : m_chunk) + m_offset;
}

CDataBlock CDataBlock::Advanced(int64_t delta) const
{
    CDataBlock moved(*this);
    // For a single piece the offset moves but is not normalized, so it may leave 0..size.
    moved.m_offset += delta;
    moved.NormalizePos();
    return moved;
}

void CDataBlock::NormalizePos()
{
    if (IsSinglePiece() || m_count == 0)
        return;
    // The walk stops at the first and the last chunk, so a position before the start or
    // past the end stays outside the run instead of running off the tables.
    while (m_offset >= int64_t(m_sizes[m_chunk]) && m_chunk + 1 < m_count) {
        // Sizes 100 and 50, chunk 0: offset 120 becomes chunk 1, offset 20; offset 170 stops at
        // chunk 1, offset 70, past the end.
        m_offset -= m_sizes[m_chunk];
        ++m_chunk;
    }
    while (m_offset < 0 && m_chunk > 0) {
        --m_chunk;
        // Sizes 100 and 50, chunk 1: offset -10 becomes chunk 0, offset 90.
        m_offset += m_sizes[m_chunk];
    }
}

uint64_t CDataBlock::ContiguousBytes() const
{
    // A negative offset lies before the run's start, where nothing can be read.
    if (m_count == 0 || m_offset < 0)
        return 0;
    uint64_t size = GetChunkSize(IsSinglePiece() ? 0 : m_chunk);
    return uint64_t(m_offset) < size ? size - uint64_t(m_offset) : 0;
}
