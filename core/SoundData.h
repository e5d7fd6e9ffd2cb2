#pragma once
// A loaded "wav": the canonical 44-byte RIFF header of PCM data, then the samples. Only the
// format fields and the data size are read; the chunk identifiers are not.

#include <cstdint>

#include "core/DataBlock.h"

struct WaveHeader {
    static constexpr int kSize = 44;

    uint8_t bytes[kSize];

    uint16_t Channels() const { return ReadLE16(bytes + 22); }
    uint32_t SampleRate() const { return ReadLE32(bytes + 24); }
    uint32_t ByteRate() const { return ReadLE32(bytes + 28); }
    uint16_t BlockAlign() const { return ReadLE16(bytes + 32); }
    uint16_t BitsPerSample() const { return ReadLE16(bytes + 34); }
    uint32_t DataSize() const { return ReadLE32(bytes + 40); } // as stored; see GetDataSize
};

struct SoundData {
    CDataBlock block; // positioned at the first sample
    const WaveHeader* header = nullptr;

    bool IsEmpty() const { return header == nullptr; }
    // The header's data size, cut to the samples the resource really holds: play this many.
    uint32_t GetDataSize() const;
    void Clear()
    {
        block.Free();
        header = nullptr;
    }
};

// Builds the record from a block positioned at the start of a "wav". False, with out
// untouched, when the 44-byte header does not fit.
bool MakeSoundData(const CDataBlock& block, SoundData& out);
