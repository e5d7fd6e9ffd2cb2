// Virtual sound voices: nothing is heard; a written buffer lasts as long as its samples
// would take at the format's rate, measured on the virtual clock.

#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace Plat {

namespace {

struct Voice {
    bool open = false;
    bool playing = false;
    bool paused = false;
    WaveFormat format;
    WaveBuffer* buffer = nullptr; // the prepared buffer
    uint32_t volume = 0xFFFFFFFF;
    int writes = 0;
    uint32_t start = 0;    // tick of the last write
    uint32_t duration = 0; // ms the written buffer plays
};

Voice g_voices[kVoiceCount];
bool g_refuseOpen = false;
bool g_refuseWrite = false;
bool g_refuseClose = false;

Voice* Find(VoiceHandle h)
{
    if (h < 1 || h > uint32_t(kVoiceCount) || !g_voices[h - 1].open)
        return nullptr;
    return &g_voices[h - 1];
}

uint32_t FrameBytes(const WaveFormat& f) { return uint32_t(f.channels) * (f.bitsPerSample / 8u); }

// Whole sample frames only, rounded up to the next millisecond.
uint32_t PlayTime(const WaveFormat& f, uint32_t length)
{
    uint64_t frames = length / FrameBytes(f);
    return uint32_t((frames * 1000 + f.samplesPerSec - 1) / f.samplesPerSec);
}

bool Finished(const Voice& v)
{
    return v.playing && !v.paused && uint32_t(TickCount() - v.start) >= v.duration;
}

} // namespace

bool VoiceOpen(VoiceHandle* voice, const WaveFormat& format)
{
    if (!voice)
        return false;
    *voice = 0;
    bool playable = (format.channels == 1 || format.channels == 2) &&
                    (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSec > 0;
    if (g_refuseOpen || !playable)
        return false;
    for (int i = 0; i < kVoiceCount; ++i) {
        if (g_voices[i].open)
            continue;
        g_voices[i] = Voice();
        g_voices[i].open = true;
        g_voices[i].format = format;
        *voice = VoiceHandle(i + 1);
        return true;
    }
    return false;
}

bool VoicePrepare(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || v->buffer || (buffer->length && !buffer->data))
        return false;
    buffer->flags = kWavePrepared;
    v->buffer = buffer;
    return true;
}

bool VoiceWrite(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || buffer != v->buffer || g_refuseWrite)
        return false;
    buffer->flags &= ~uint32_t(kWaveDone);
    v->playing = true;
    v->paused = false;
    v->start = TickCount();
    v->duration = PlayTime(v->format, buffer->length);
    ++v->writes;
    return true;
}

bool VoicePollDone(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer)
        return false;
    if (buffer == v->buffer && Finished(*v)) {
        v->playing = false;
        buffer->flags |= kWaveDone;
    }
    return (buffer->flags & kWaveDone) != 0;
}

bool VoiceSetVolume(VoiceHandle voice, uint32_t volume)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    v->volume = volume;
    return true;
}

bool VoicePause(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    if (Finished(*v)) // it ended before the pause came
        v->playing = false;
    v->paused = true;
    return true;
}

bool VoiceReset(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    v->playing = false;
    v->paused = false;
    if (v->buffer)
        v->buffer->flags |= kWaveDone;
    return true;
}

bool VoiceUnprepare(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || buffer != v->buffer)
        return false;
    if (v->playing && !Finished(*v))
        return false;
    v->playing = false;
    buffer->flags &= ~uint32_t(kWavePrepared);
    v->buffer = nullptr;
    return true;
}

bool VoiceClose(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v || v->buffer || g_refuseClose)
        return false;
    *v = Voice();
    return true;
}

HeadlessVoiceInfo HeadlessVoice(VoiceHandle voice)
{
    HeadlessVoiceInfo info;
    const Voice* v = Find(voice);
    if (!v)
        return info;
    info.open = true;
    info.playing = v->playing && !v->paused && !Finished(*v);
    info.paused = v->paused;
    info.format = v->format;
    info.data = v->buffer ? v->buffer->data : nullptr;
    info.length = v->buffer ? v->buffer->length : 0;
    info.volume = v->volume;
    info.writes = v->writes;
    return info;
}

int HeadlessOpenVoices()
{
    int n = 0;
    for (const Voice& v : g_voices)
        n += v.open ? 1 : 0;
    return n;
}

void HeadlessRefuseVoiceOpen(bool refuse) { g_refuseOpen = refuse; }
void HeadlessRefuseVoiceWrite(bool refuse) { g_refuseWrite = refuse; }
void HeadlessRefuseVoiceClose(bool refuse) { g_refuseClose = refuse; }

void HeadlessResetAudio()
{
    for (Voice& v : g_voices)
        v = Voice();
    g_refuseOpen = g_refuseWrite = g_refuseClose = false;
}

} // namespace Plat
