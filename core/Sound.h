#pragma once
// A loaded "wav" that can be played and stopped. A playing sound holds one of the sound
// manager's voices from start to end; the device reads the samples in place from the pack.

#include <cstdint>

#include "core/CString.h"
#include "core/Delegate.h"
#include "core/SoundData.h"

struct SoundVoice;

class CSound {
public:
    static constexpr uint8_t kPlaying = 1;
    static constexpr uint8_t kLooping = 2;

    // Loads the sound when the path is not empty.
    explicit CSound(const CString& path = EmptyString);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Stops the sound, then loads the "wav" at the path; false when it is missing.
    bool Load(const CString& path);
    // Refers to data loaded elsewhere; false, with nothing changed, when it holds nothing.
    bool SetData(const SoundData& data);
    // Starts from the beginning, also when already playing; false when it stays silent.
    bool Play();
    // False when it was not playing. Otherwise the voice is released and the stopped
    // handler runs.
    bool Stop();
    virtual void OnStopped();
    // Replaces the stopped handler with a call of fn with this sound.
    void SetStopHandler(void (*fn)(CSound*));
    // Re-applies the volume to the voice after a change while playing.
    void ApplyVolume();

    bool StartVoice();
    bool StopVoice();

    bool IsPlaying() const { return (m_flags & kPlaying) != 0; }
    bool IsLooping() const { return (m_flags & kLooping) != 0; }
    void SetLooping(bool looping) { m_flags = uint8_t(looping ? m_flags | kLooping : m_flags & ~kLooping); }
    int16_t GetVolume() const { return m_volume; }
    void SetVolume(int16_t volume) { m_volume = volume; }
    SoundVoice* GetVoice() const { return m_voice; }
    const SoundData& GetData() const { return m_data; }

private:
    friend struct SoundVoice;

    CDelegate<CSound*>* m_stopHandler = nullptr;
    SoundVoice* m_voice = nullptr;
    int16_t m_volume;
    uint8_t m_flags = 0;
    SoundData m_data;
};

// Plays loaded data once at the volume (0..255), with a temporary sound that deletes
// itself after it ended. False when it could not start.
bool PlaySoundData(const SoundData& data, int16_t volume);
