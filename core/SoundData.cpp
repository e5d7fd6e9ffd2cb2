/*
 * Builds sound records over loaded wave blocks and bounds the playable data size by the bytes
 * really held.
 */
#include "core/SoundData.h"

uint32_t SoundData::GetDataSize() const
{
    if (!header)
        return 0;
    uint64_t held = block.ContiguousBytes();
    // Example: a stored size of 1000 with 600 bytes held gives 600.
    return header->DataSize() < held ? header->DataSize() : uint32_t(held);
}

bool MakeSoundData(const CDataBlock& block, SoundData& out)
{
    const uint8_t* start = block.GetPtr();
    if (!start || block.ContiguousBytes() < WaveHeader::kSize)
        return false;
    out.block = block.Advanced(WaveHeader::kSize);
    out.header = reinterpret_cast<const WaveHeader*>(start);
    return true;
}
