/*
 * Plays sound data on one of the sound manager's voices. StartVoice claims a free voice, opens it
 * on the data's format, sets its volume and writes the buffer. StopVoice stops and closes that
 * voice. Load, SetData and Play stop any playback first, and Stop ends by calling the stop
 * handler.
 */
#include "core/Sound.h"

#include <new>

#include "core/ResourceLoads.h"
#include "core/SoundMgr.h"

CSound::CSound(const CString& path) : m_volume(CSoundMgr::DefaultVolume)
{
    if (path.GetLength() > 0)
        Load(path);
}

CSound::~CSound()
{
    // Stopping first releases the voice and runs the stop handler while the data and the handler
    // still exist.
    Stop();
    m_data.Clear();
    ReleaseDelegate(m_stopHandler);
}

bool CSound::Load(const CString& path)
{
    Stop();
    bool loaded = LoadSoundRes(path, m_data);
    m_flags &= uint8_t(~kPlaying);
    return loaded;
}

bool CSound::SetData(const SoundData& data)
{
    if (data.IsEmpty())
        return false;
    Stop();
    m_data = data;
    m_flags &= uint8_t(~kPlaying);
    return true;
}

bool CSound::Play()
{
    if (IsPlaying())
        Stop();
    bool started = StartVoice();
    // Only kPlaying changes here; the looping bit is kept.
    m_flags = uint8_t(started ? m_flags | kPlaying : m_flags & ~kPlaying);
    return started;
}

bool CSound::Stop()
{
    if (!IsPlaying())
        return false;
    StopVoice();
    m_flags &= uint8_t(~kPlaying);
    // The handler runs last, after the voice is free and the flag cleared, so it sees a stopped
    // sound.
    OnStopped();
    return true;
}

void CSound::OnStopped()
{
    InvokeDelegate(m_stopHandler, this);
}

void CSound::SetStopHandler(void (*fn)(CSound*))
{
    BindFuncDelegate(m_stopHandler, fn);
}

void CSound::ApplyVolume()
{
    if (m_voice)
        m_voice->SetVolume();
}

bool CSound::StartVoice()
{
    if (!CSoundMgr::OutputOn || m_data.IsEmpty())
        return false;
    SoundVoice* voice = nullptr;
    // The scan runs from the last voice down, so the highest-numbered free voice is taken.
    for (int i = CSoundMgr::kVoiceCount - 1; i >= 0 && !voice; --i)
        if (CSoundMgr::Voices[i].IsFree())
            voice = &CSoundMgr::Voices[i];
    // All twelve busy: this sound stays silent; nothing playing is cut off for it.
    if (!voice || !voice->Open(this))
        return false;
    voice->SetVolume();
    m_voice = voice;
    // A failed write undoes the open, leaving the sound without a voice and Play reporting
    // silence.
    if (!voice->Write()) {
        voice->Close();
        m_voice = nullptr;
        return false;
    }
    return true;
}

bool CSound::StopVoice()
{
    if (!m_voice)
        return false;
    // Also while output is off, so that no voice is left pointing at a stopped sound.
    m_voice->Stop();
    m_voice->Close();
    m_voice = nullptr;
    return true;
}

bool PlaySoundData(const SoundData& data, int16_t volume)
{
    if (!CSoundMgr::OutputOn || data.IsEmpty())
        return false;
    CSound* sound = new (std::nothrow) CSound(EmptyString);
    if (!sound)
        return false;
    sound->SetVolume(volume);
    sound->SetStopHandler(QueueSoundRelease);
    if (sound->SetData(data) && sound->Play())
        return true; // its voice holds it until it ends; the next update deletes it
    // This is reached only when the sound is not playing, so the destructor's Stop does nothing
    // and the handler does not queue it.
    delete sound;
    return false;
}
