#pragma once
// Twelve voices, each a device of its own holding one playing sound; no mixing here. The
// frame loop polls them once per frame: a finished buffer starts over for a looping sound
// and otherwise stops its sound.

#include <cstdint>

#include "platform/Platform.h"

class CSound;

struct SoundVoice {
    CSound* sound = nullptr;    // null: free
    Plat::VoiceHandle device = 0;
    Plat::WaveBuffer header;

    // Free means no sound and no device: a voice whose device would not close stays taken.
    bool IsFree() const { return !sound && !device; }

    bool Open(CSound* s);
    void SetVolume();
    bool Write();
    void Poll();
    bool Stop();
    bool Close();
};

class CSoundMgr {
public:
    static constexpr int kVoiceCount = 12;
    static constexpr int kReleaseQueueSize = 15;

    static SoundVoice Voices[kVoiceCount];
    static uint8_t OutputOn;
    static int16_t MasterVolume;
    static int16_t DefaultVolume;
    static CSound* ReleaseQueue[kReleaseQueueSize];
    static int16_t ReleaseCount;

    static bool Init();
    static void Done();
    // Switching off lets playing sounds go on but starts no new ones.
    static bool Enable(bool on);
    static void Update();
    // After MasterVolume changed: every occupied voice takes the new volume.
    static void ApplyVolume();
    // Stops every sound on a voice (its stopped handler runs) and deletes the temporary
    // ones. The devices read the samples in place, so this runs before the packs they lie
    // in are freed.
    static void StopAll();
    // The device volume of a sound's volume: both channels get master x volume with the low
    // 8 bits cleared.
    static uint32_t DeviceVolume(int16_t volume);
};

// Stopped handler of the temporary sounds of PlaySoundData: deleted at the next update.
void QueueSoundRelease(CSound* sound);
