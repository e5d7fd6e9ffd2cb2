// The sound voices on the desktop: one SDL audio device, whose callback converts every
// playing voice to the device's rate and 16-bit stereo and adds them up. The callback runs
// on SDL's audio thread; it marks a finished buffer through an atomic flag that the frame
// loop polls, and touches nothing else of the program. Without an audio device the voices
// still open and finish after their playing time, so the game runs silent.

#include <SDL.h>

#include <atomic>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/common/VoiceState.h"

namespace Plat {

namespace {

// `buffer` is the main thread's alone; what the callback reads (`open`, the format, `playing`,
// `paused`, `volume` and the fields below) changes only while the device is locked. `start`
// and `duration` matter only without a device.
struct Voice : VoiceState {
    const uint8_t* data = nullptr;
    uint32_t frames = 0;   // whole sample frames in the buffer
    uint64_t position = 0; // in frames, 32.32 fixed point
    uint64_t step = 0;     // source frames per device frame, 32.32
    std::atomic<bool> done{false};
};

Voice g_voices[kVoiceCount];
SDL_AudioDeviceID g_device = 0;
int g_deviceRate = 0;
bool g_deviceTried = false;

// One channel of one frame as a signed 16-bit value.
int32_t Sample(const Voice& v, uint32_t frame, int channel)
{
    const uint8_t* p = v.data + size_t(frame) * FrameBytes(v.format);
    if (v.format.bitsPerSample == 8)
        return (int32_t(p[channel]) - 128) * 256;
    p += channel * 2;
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

void Mix(Voice& v, int32_t* out, int count)
{
    int32_t left = int32_t(v.volume & 0xFFFF);
    int32_t right = int32_t(v.volume >> 16);
    int rightChannel = v.format.channels == 2 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        uint32_t frame = uint32_t(v.position >> 32);
        if (frame >= v.frames) {
            v.playing = false;
            v.done.store(true, std::memory_order_release);
            return;
        }
        // Linear steps between neighbouring frames; the last frame holds its value.
        uint32_t next = frame + 1 < v.frames ? frame + 1 : frame;
        int64_t t = int64_t((v.position >> 16) & 0xFFFF);
        int32_t l0 = Sample(v, frame, 0), l1 = Sample(v, next, 0);
        int32_t r0 = Sample(v, frame, rightChannel), r1 = Sample(v, next, rightChannel);
        int32_t l = int32_t(l0 + ((int64_t(l1 - l0) * t) >> 16));
        int32_t r = int32_t(r0 + ((int64_t(r1 - r0) * t) >> 16));
        out[2 * i] += int32_t((int64_t(l) * left) >> 16);
        out[2 * i + 1] += int32_t((int64_t(r) * right) >> 16);
        v.position += v.step;
    }
}

void Callback(void*, Uint8* stream, int len)
{
    int16_t* samples = reinterpret_cast<int16_t*>(stream);
    int frames = len / 4;
    const int kChunk = 256;
    int32_t mix[2 * kChunk];
    for (int done = 0; done < frames; done += kChunk) {
        int count = frames - done < kChunk ? frames - done : kChunk;
        for (int i = 0; i < 2 * count; ++i)
            mix[i] = 0;
        for (Voice& v : g_voices)
            if (v.open && v.playing && !v.paused)
                Mix(v, mix, count);
        for (int i = 0; i < 2 * count; ++i) {
            int32_t s = mix[i];
            samples[2 * done + i] = int16_t(s < -32768 ? -32768 : s > 32767 ? 32767 : s);
        }
    }
}

// Opens the device once, at the first voice; a machine without sound keeps running silent.
void OpenDevice()
{
    if (g_deviceTried)
        return;
    g_deviceTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tarnvale: no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    SDL_AudioSpec have{};
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!g_device || have.freq <= 0) {
        std::fprintf(stderr, "tarnvale: no sound: %s\n", SDL_GetError());
        g_device = 0;
        return;
    }
    g_deviceRate = have.freq;
    SDL_PauseAudioDevice(g_device, 0);
}

// Keeps the callback out while the main thread changes a voice.
struct Lock {
    Lock()
    {
        if (g_device)
            SDL_LockAudioDevice(g_device);
    }
    ~Lock()
    {
        if (g_device)
            SDL_UnlockAudioDevice(g_device);
    }
};

Voice* Find(VoiceHandle h) { return FindVoice(g_voices, h); }

// Only without a device: the written buffer has played for its whole time.
bool TimedOut(const Voice& v) { return !g_device && v.PlayedOut(); }

bool StillPlaying(Voice& v)
{
    if (TimedOut(v)) {
        v.playing = false;
        v.done.store(true, std::memory_order_release);
    }
    return v.playing && !v.done.load(std::memory_order_acquire);
}

} // namespace

bool VoiceOpen(VoiceHandle* voice, const WaveFormat& format)
{
    if (!voice)
        return false;
    *voice = 0;
    if (!PlayableFormat(format))
        return false;
    OpenDevice();
    Lock lock;
    int i = FreeVoice(g_voices);
    if (i < 0)
        return false;
    Voice& v = g_voices[i];
    static_cast<VoiceState&>(v) = VoiceState();
    v.open = true;
    v.format = format;
    v.data = nullptr;
    v.frames = 0;
    v.position = 0;
    v.done.store(false);
    *voice = VoiceHandle(i + 1);
    return true;
}

bool VoicePrepare(VoiceHandle voice, WaveBuffer* buffer) { return PrepareVoiceBuffer(Find(voice), buffer); }

bool VoiceWrite(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || buffer != v->buffer)
        return false;
    buffer->flags &= ~uint32_t(kWaveDone);
    uint32_t frames = buffer->length / FrameBytes(v->format);
    Lock lock;
    v->data = buffer->data;
    v->frames = frames;
    v->position = 0;
    v->step = g_device ? (uint64_t(v->format.samplesPerSec) << 32) / uint64_t(g_deviceRate) : 0;
    v->playing = true;
    v->paused = false;
    v->done.store(false, std::memory_order_release);
    v->StartClock(frames);
    return true;
}

bool VoicePollDone(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer)
        return false;
    if (buffer == v->buffer) {
        Lock lock; // the callback writes `playing`
        StillPlaying(*v);
        if (v->done.load(std::memory_order_acquire))
            buffer->flags |= kWaveDone;
    }
    return (buffer->flags & kWaveDone) != 0;
}

bool VoiceSetVolume(VoiceHandle voice, uint32_t volume)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    Lock lock;
    v->volume = volume;
    return true;
}

bool VoicePause(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    Lock lock;
    StillPlaying(*v);
    v->paused = true;
    return true;
}

bool VoiceReset(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v)
        return false;
    {
        Lock lock;
        v->playing = false;
        v->paused = false;
        v->done.store(true, std::memory_order_release);
    }
    if (v->buffer)
        v->buffer->flags |= kWaveDone;
    return true;
}

bool VoiceUnprepare(VoiceHandle voice, WaveBuffer* buffer)
{
    Voice* v = Find(voice);
    if (!v || !buffer || buffer != v->buffer)
        return false;
    {
        Lock lock;
        if (StillPlaying(*v))
            return false;
        v->data = nullptr;
        v->frames = 0;
    }
    buffer->flags &= ~uint32_t(kWavePrepared);
    v->buffer = nullptr;
    return true;
}

bool VoiceClose(VoiceHandle voice)
{
    Voice* v = Find(voice);
    if (!v || v->buffer)
        return false;
    Lock lock;
    v->open = false;
    v->playing = false;
    return true;
}

} // namespace Plat
