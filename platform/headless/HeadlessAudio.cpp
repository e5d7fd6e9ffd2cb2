// Virtual sound voices: nothing is heard; a written buffer lasts as long as its samples
// would take at the format's rate, measured on the virtual clock.

#include "platform/Platform.h"
#include "platform/common/VoiceState.h"
#include "platform/headless/Headless.h"

namespace Plat {

namespace {

// Adds a count of accepted writes to the shared voice state; HeadlessVoice reports it so a check
// can tell how often a buffer was started.
struct Voice : VoiceState {
    int writes = 0;
};

// Slot i is handed out as handle i + 1, so slot 0 is handle 1 and handle 0 never names a slot;
// VoiceOpen leaves 0 in the handle on every failure.
Voice g_voices[kVoiceCount];
// These switches make the matching call fail so a caller's error path can be exercised;
// HeadlessResetAudio clears all three.
bool g_refuseOpen = false;
bool g_refuseWrite = false;
bool g_refuseClose = false;

Voice* Find(VoiceHandle h) { return FindVoice(g_voices, h); }

} // namespace

bool VoiceOpen(VoiceHandle* voice, const WaveFormat& format)
{
    if (!voice)
        return false;
    *voice = 0;
    // The handle was already zeroed, so a refused open, an unplayable format or a full table all
    // leave the caller with 0.
    if (g_refuseOpen || !PlayableFormat(format))
        return false;
    int i = FreeVoice(g_voices);
    if (i < 0)
        return false;
    // A fresh Voice clears the write count, volume and flags a previous user of this slot left
    // behind.
    g_voices[i] = Voice();
    g_voices[i].open = true;
    g_voices[i].format = format;
    *voice = VoiceHandle(i + 1);
    return true;
}

bool VoicePrepare(VoiceHandle voice, WaveBuffer* buffer) { return PrepareVoiceBuffer(Find(voice), buffer); }

bool VoiceWrite(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    // Only the buffer attached to this voice is accepted; any other buffer, even a prepared one,
    // fails.
    if (!v || !buffer || buffer != v->buffer || g_refuseWrite)
        return false;
    buffer->flags &= ~uint32_t(kWaveDone);
    v->playing = true;
    v->paused = false;
    // The clock runs for the buffer's length divided by FrameBytes of the voice's format; a write
    // also lifts a pause.
    v->StartClock(buffer->length / FrameBytes(v->format));
    ++v->writes;
    return true;
}

bool VoicePollDone(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer)
        return false;
    // The done flag is set only when a poll finds the attached buffer played out, so it appears
    // lazily; a buffer not attached just reports the flag it already has.
    if (buffer == v->buffer && v->PlayedOut()) {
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
    // The clock is not stopped here; HeadlessVoice masks playing with paused instead.
    if (v->PlayedOut()) // it ended before the pause came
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
    // Marking the attached buffer done lets a caller polling it stop waiting.
    if (v->buffer)
        v->buffer->flags |= kWaveDone;
    return true;
}

bool VoiceUnprepare(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || buffer != v->buffer)
        return false;
    // A paused voice keeps playing set, so an unfinished paused buffer cannot be unprepared
    // either.
    if (v->playing && !v->PlayedOut())
        return false;
    v->playing = false;
    buffer->flags &= ~uint32_t(kWavePrepared);
    v->buffer = nullptr;
    return true;
}

bool VoiceClose(VoiceHandle voice)
{
    Voice* v = Find(voice);
    // A buffer must be unprepared before the voice can close.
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
    // Playing is reported only while unpaused and with samples still due on the virtual clock.
    info.playing = v->playing && !v->paused && !v->PlayedOut();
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
