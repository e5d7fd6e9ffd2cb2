#pragma once
// The bookkeeping both back ends keep for a sound voice: which formats play, the handle's
// slot, the prepared buffer and how long a written buffer lasts on the tick clock.

#include <cstdint>

#include "platform/Platform.h"

namespace Plat {

// Mono or stereo, 8 or 16 bits, at a rate above zero.
inline bool PlayableFormat(const WaveFormat& f)
{
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.samplesPerSec > 0;
}

inline uint32_t FrameBytes(const WaveFormat& f) { return uint32_t(f.channels) * (f.bitsPerSample / 8u); }

struct VoiceState {
    bool open = false;
    WaveFormat format;
    WaveBuffer* buffer = nullptr; // the prepared buffer
    bool playing = false;
    bool paused = false;
    uint32_t volume = 0xFFFFFFFF;
    uint32_t start = 0;    // tick of the last write
    uint32_t duration = 0; // ms the written buffer plays

    // Times a written buffer of `frames` whole sample frames from now, rounded up to the next ms.
    void StartClock(uint32_t frames)
    {
        start = TickCount();
        duration = uint32_t((uint64_t(frames) * 1000 + format.samplesPerSec - 1) / format.samplesPerSec);
    }
    // Playing, not paused, and its whole time has passed.
    bool PlayedOut() const { return playing && !paused && uint32_t(TickCount() - start) >= duration; }
};

// The open voice a handle names; null for a handle out of range or a closed slot.
template <class Voice>
Voice* FindVoice(Voice (&voices)[kVoiceCount], VoiceHandle h)
{
    if (h < 1 || h > uint32_t(kVoiceCount) || !voices[h - 1].open)
        return nullptr;
    return &voices[h - 1];
}

// The first closed slot, -1 when every voice is open.
template <class Voice>
int FreeVoice(const Voice (&voices)[kVoiceCount])
{
    for (int i = 0; i < kVoiceCount; ++i)
        if (!voices[i].open)
            return i;
    return -1;
}

// Makes `buffer` the voice's prepared one; refused while another is prepared, and for a
// buffer whose bytes are missing.
inline bool PrepareVoiceBuffer(VoiceState* v, WaveBuffer* buffer)
{
    if (!v || !buffer || v->buffer || (buffer->length && !buffer->data))
        return false;
    buffer->flags = kWavePrepared;
    v->buffer = buffer;
    return true;
}

} // namespace Plat
