#pragma once
// Helpers the world records share when they read streams.

#include <cstdint>

#include "core/Stream.h"

// Marks a reader as failed when a stored count cannot be right: every later transfer of
// the stream then does nothing, as after any short read.
inline void FailStream(CStream& stream)
{
    if (!stream.IsStoring())
        stream.SkipTo(UINT32_MAX); // a target past any block fails the reader
}
