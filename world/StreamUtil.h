#pragma once
// Helpers the world records share when they read their files and streams.

#include <cstdint>

#include "core/File.h"
#include "core/Stream.h"

// Marks a reader as failed when a stored count cannot be right: every later transfer of
// the stream then does nothing, as after any short read.
inline void FailStream(CStream& stream)
{
    if (!stream.IsStoring())
        stream.SkipTo(UINT32_MAX); // a target past any block fails the reader
}

// FileReadRest for files the game wrote itself: a rest whose size is unknown or above the
// limit is never read, so a stray huge file cannot take the memory.
inline bool ReadFileRestWithin(FileHandle f, int32_t limit, uint8_t** bytes, uint32_t* size)
{
    *bytes = nullptr;
    *size = 0;
    const int32_t pos = FileTell(f);
    const int32_t end = FileSize(f);
    if (pos < 0 || end < pos || end - pos > limit)
        return false;
    return FileReadRest(f, bytes, size);
}
