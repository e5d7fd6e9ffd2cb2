#include "core/SoundMgr.h"

#include "core/Sound.h"

SoundVoice CSoundMgr::Voices[CSoundMgr::kVoiceCount];
uint8_t CSoundMgr::OutputOn = 0;
int16_t CSoundMgr::MasterVolume = 255;
int16_t CSoundMgr::DefaultVolume = 255;
CSound* CSoundMgr::ReleaseQueue[CSoundMgr::kReleaseQueueSize];
int16_t CSoundMgr::ReleaseCount = 0;

namespace {

// Unprepares the buffer (when still prepared) and closes the device; the handle stays
// when either fails, so the voice is not handed out again.
bool ReleaseDevice(SoundVoice& voice)
{
    if ((voice.header.flags & Plat::kWavePrepared) && !Plat::VoiceUnprepare(voice.device, &voice.header))
        return false;
    if (!Plat::VoiceClose(voice.device))
        return false;
    voice.device = 0;
    return true;
}

void DrainReleaseQueue()
{
    while (CSoundMgr::ReleaseCount > 0) {
        CSound* sound = CSoundMgr::ReleaseQueue[--CSoundMgr::ReleaseCount];
        CSoundMgr::ReleaseQueue[CSoundMgr::ReleaseCount] = nullptr;
        delete sound;
    }
}

} // namespace

// ---- SoundVoice ----

bool SoundVoice::Open(CSound* s)
{
    sound = s;
    const WaveHeader& h = *s->m_data.header;
    Plat::WaveFormat format;
    format.channels = h.Channels();
    format.samplesPerSec = h.SampleRate();
    format.avgBytesPerSec = h.ByteRate();
    format.blockAlign = h.BlockAlign();
    format.bitsPerSample = h.BitsPerSample();
    if (!Plat::VoiceOpen(&device, format)) {
        sound = nullptr;
        device = 0;
        return false;
    }
    header.data = s->m_data.block.GetPtr();
    // The stored size is cut to the samples the resource holds.
    header.length = s->m_data.GetDataSize();
    header.flags = 0;
    if (!Plat::VoicePrepare(device, &header)) {
        sound = nullptr;
        ReleaseDevice(*this);
        return false;
    }
    return true;
}

void SoundVoice::SetVolume()
{
    if (sound)
        Plat::VoiceSetVolume(device, CSoundMgr::DeviceVolume(sound->GetVolume()));
}

bool SoundVoice::Write()
{
    return Plat::VoiceWrite(device, &header);
}

void SoundVoice::Poll()
{
    if (!sound || !Plat::VoicePollDone(device, &header))
        return;
    if (sound->IsLooping())
        Write(); // starts over at the poll that found its end
    else
        sound->Stop();
}

bool SoundVoice::Stop()
{
    return Plat::VoicePause(device) && Plat::VoiceReset(device);
}

bool SoundVoice::Close()
{
    if (!sound || !device)
        return false;
    sound = nullptr;
    return ReleaseDevice(*this);
}

// ---- CSoundMgr ----

bool CSoundMgr::Init()
{
    MasterVolume = 255;
    DefaultVolume = 255;
    Enable(true);
    return true;
}

void CSoundMgr::Done()
{
    Enable(false);
}

bool CSoundMgr::Enable(bool on)
{
    OutputOn = on ? 1 : 0;
    return true;
}

void CSoundMgr::Update()
{
    for (int i = kVoiceCount - 1; i >= 0; --i) {
        SoundVoice& voice = Voices[i];
        if (voice.sound)
            voice.Poll();
        else if (voice.device)
            ReleaseDevice(voice); // a device that would not close before: try again
    }
    DrainReleaseQueue();
}

void CSoundMgr::ApplyVolume()
{
    if (!OutputOn)
        return;
    for (SoundVoice& voice : Voices)
        if (voice.sound)
            voice.SetVolume();
}

void CSoundMgr::StopAll()
{
    for (int i = kVoiceCount - 1; i >= 0; --i)
        if (Voices[i].sound)
            Voices[i].sound->Stop();
    DrainReleaseQueue();
}

uint32_t CSoundMgr::DeviceVolume(int16_t volume)
{
    uint32_t v = uint32_t(int32_t(MasterVolume) * int32_t(volume)) & 0xFF00;
    return v | (v << 16);
}

void QueueSoundRelease(CSound* sound)
{
    // The voices are polled before the queue is emptied, so twelve entries at most are
    // expected; should it be full anyway, the stopped sounds already queued go first.
    if (CSoundMgr::ReleaseCount >= CSoundMgr::kReleaseQueueSize)
        DrainReleaseQueue();
    CSoundMgr::ReleaseQueue[CSoundMgr::ReleaseCount++] = sound;
}
