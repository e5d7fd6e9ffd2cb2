/*
 * Exercises CSoundMgr and CSound against the headless platform's voices. Each test starts from a
 * reset platform and manager, with one loaded wave whose buffer the headless device finishes after
 * 100 ms. Time moves only through HeadlessAdvance, and ends are seen only when CSoundMgr::Update
 * runs, which is why Frame does both. TearDown stops every sound, lets devices close, and runs one
 * last update so pending releases and closes happen before Done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PackFormat.h"
#include "core/ResourceMgr.h"
#include "core/Sound.h"
#include "core/SoundMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/TestWave.h"
#include "tools/PackBuilder.h"

namespace {

using TestSupport::TestWave;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        CSoundMgr::Init();
        bytes = TestWave(100, 100);
        // The record points into `bytes`, so that vector must stay unchanged while any sound uses
        // `data`.
        ASSERT_TRUE(MakeSoundData(CDataBlock(bytes.data(), uint32_t(bytes.size())), data));
    }
    void TearDown() override
    {
        // The order matters. Stopping first, then allowing closes, then updating leaves no voice
        // or queued sound for Done.
        for (SoundVoice& v : CSoundMgr::Voices)
            if (v.sound)
                v.sound->Stop();
        Plat::HeadlessRefuseVoiceClose(false);
        CSoundMgr::Update();
        CSoundMgr::Done();
    }

    std::unique_ptr<CSound> NewSound()
    {
        auto s = std::make_unique<CSound>();
        EXPECT_TRUE(s->SetData(data));
        return s;
    }
    static int VoiceIndex(const CSound& s)
    {
        // The voice's position in the Voices array gives its index, or -1 when the sound has no
        // voice.
        return s.GetVoice() ? int(s.GetVoice() - CSoundMgr::Voices) : -1;
    }
    static Plat::HeadlessVoiceInfo Device(const CSound& s)
    {
        return Plat::HeadlessVoice(s.GetVoice() ? s.GetVoice()->device : 0);
    }
    // One engine frame's worth of time, then the sound step.
    static void Frame(uint32_t ms = 50)
    {
        Plat::HeadlessAdvance(ms);
        CSoundMgr::Update();
    }

    std::vector<uint8_t> bytes;
    SoundData data;
};

int g_stops = 0;
void CountStop(CSound*) { ++g_stops; }

} // namespace

TEST_F(SoundTest, VoicesAreTakenFromTheLastAndAThirteenthSoundIsRefused)
{
    std::vector<std::unique_ptr<CSound>> sounds;
    for (int i = 0; i < 13; ++i)
        sounds.push_back(NewSound());
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(sounds[i]->Play());
        // Voices are handed out from index 11 downward.
        EXPECT_EQ(VoiceIndex(*sounds[i]), 11 - i);
    }
    EXPECT_FALSE(sounds[12]->Play());
    EXPECT_FALSE(sounds[12]->IsPlaying());
    EXPECT_EQ(sounds[12]->GetVoice(), nullptr);
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(Device(*sounds[i]).playing) << i;

    // Freed voices come back highest index first.
    EXPECT_TRUE(sounds[6]->Stop());  // voice 5
    EXPECT_TRUE(sounds[3]->Stop());  // voice 8
    EXPECT_FALSE(sounds[3]->Stop()); // not playing any more
    ASSERT_TRUE(sounds[12]->Play());
    EXPECT_EQ(VoiceIndex(*sounds[12]), 8);
    ASSERT_TRUE(sounds[3]->Play());
    EXPECT_EQ(VoiceIndex(*sounds[3]), 5);

    // Playing a playing sound starts it over on the highest free voice.
    EXPECT_TRUE(sounds[0]->Stop());
    ASSERT_TRUE(sounds[1]->Play());
    // sounds[1] had voice 10. Playing it again releases that voice and takes 11, which sounds[0]
    // has just freed.
    EXPECT_EQ(VoiceIndex(*sounds[1]), 11);
    EXPECT_TRUE(CSoundMgr::Voices[10].IsFree());
}

TEST_F(SoundTest, AFinishedSoundIsSeenAtTheNextFrame)
{
    g_stops = 0;
    auto s = NewSound();
    s->SetStopHandler(CountStop);
    ASSERT_TRUE(s->Play());
    SoundVoice* voice = s->GetVoice();
    Frame(99);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(g_stops, 0);

    // 99 + 1 ms reaches the 100 ms buffer end, but nothing changes until an update runs.
    Plat::HeadlessAdvance(1); // the buffer ends between two frames...
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(g_stops, 0);
    CSoundMgr::Update(); // ...and the next frame finds it
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(g_stops, 1);
    EXPECT_EQ(s->GetVoice(), nullptr);
    EXPECT_TRUE(voice->IsFree());
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
    Frame();
    // The stop handler runs only once per end.
    EXPECT_EQ(g_stops, 1);
}

TEST_F(SoundTest, ALoopingSoundKeepsItsVoiceUntilStopped)
{
    g_stops = 0;
    auto s = NewSound();
    s->SetStopHandler(CountStop);
    s->SetLooping(true);
    ASSERT_TRUE(s->Play());
    SoundVoice* voice = s->GetVoice();
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->GetVoice(), voice);
    // Twenty 50 ms frames cover 1000 ms. An end is found every second frame, giving 10 rewrites
    // plus the first write.
    EXPECT_EQ(Device(*s).writes, 11); // the first write and one per end found
    EXPECT_EQ(g_stops, 0);
    EXPECT_TRUE(s->Stop());
    EXPECT_EQ(g_stops, 1);
    EXPECT_TRUE(voice->IsFree());
}

TEST_F(SoundTest, DeviceVolumeIsMasterTimesSoundWithoutTheLowByte)
{
    struct Case {
        int16_t master, volume;
        uint32_t device;
    } cases[] = {
        {255, 255, 0xFE00FE00}, {0, 255, 0}, {255, 0, 0}, {127, 255, 0x7E007E00},
        {128, 128, 0x40004000}, {1, 255, 0}, {2, 128, 0x01000100},
    };
    for (const Case& c : cases) {
        CSoundMgr::MasterVolume = c.master;
        auto s = NewSound();
        s->SetVolume(c.volume);
        ASSERT_TRUE(s->Play());
        EXPECT_EQ(Device(*s).volume, c.device) << c.master << " x " << c.volume;
    }

    // A master change reaches the playing sounds once applied, and only with output on.
    auto s = NewSound();
    CSoundMgr::MasterVolume = 255;
    ASSERT_TRUE(s->Play());
    CSoundMgr::MasterVolume = 0;
    CSoundMgr::Enable(false);
    CSoundMgr::ApplyVolume();
    // With output off, ApplyVolume leaves the device volume unchanged.
    EXPECT_EQ(Device(*s).volume, 0xFE00FE00u);
    CSoundMgr::Enable(true);
    CSoundMgr::ApplyVolume();
    EXPECT_EQ(Device(*s).volume, 0u);
    s->SetVolume(128);
    CSoundMgr::MasterVolume = 255;
    s->ApplyVolume();
    // The sound's own ApplyVolume uses the current master: 255 * 128 = 0x7F80, which gives 0x7F00.
    EXPECT_EQ(Device(*s).volume, 0x7F007F00u);
}

TEST_F(SoundTest, WithOutputOffNothingStartsButPlayingSoundsGoOn)
{
    auto playing = NewSound();
    ASSERT_TRUE(playing->Play());
    EXPECT_TRUE(CSoundMgr::Enable(false));
    // Turning output off a second time also reports success.
    EXPECT_TRUE(CSoundMgr::Enable(false));
    EXPECT_EQ(CSoundMgr::OutputOn, 0);

    auto other = NewSound();
    EXPECT_FALSE(other->Play());
    EXPECT_FALSE(PlaySoundData(data, 255));
    EXPECT_TRUE(playing->IsPlaying());
    Frame(100);
    EXPECT_FALSE(playing->IsPlaying()); // ended normally, voice released
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
    // Output is turned back on before TearDown runs.
    CSoundMgr::Enable(true);
}

TEST_F(SoundTest, DataWithoutHeaderIsRefusedAndChangesNothing)
{
    auto s = NewSound();
    ASSERT_TRUE(s->Play());
    SoundData empty;
    // A refused SetData leaves the old data playing.
    EXPECT_FALSE(s->SetData(empty));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(Device(*s).playing);

    CSound nothing;
    EXPECT_FALSE(nothing.Play());
    EXPECT_FALSE(PlaySoundData(empty, 255));
}

TEST_F(SoundTest, TemporarySoundsAreDeletedInTheFrameThatFindsTheirEnd)
{
    ASSERT_TRUE(PlaySoundData(data, 200));
    SoundVoice& voice = CSoundMgr::Voices[11];
    ASSERT_NE(voice.sound, nullptr);
    // A temporary sound takes voice 11 like any other sound, at the device volume for its given
    // level.
    EXPECT_EQ(Plat::HeadlessVoice(voice.device).volume, CSoundMgr::DeviceVolume(200));
    Frame(50);
    EXPECT_NE(voice.sound, nullptr);
    Frame(50);
    EXPECT_TRUE(voice.IsFree());
    // The temporary sound was queued for release and deleted in the same update, so nothing stays
    // queued.
    EXPECT_EQ(CSoundMgr::ReleaseCount, 0); // queued and deleted in the same update

    // No voice left: the temporary sound goes at once.
    std::vector<std::unique_ptr<CSound>> sounds;
    for (int i = 0; i < 12; ++i) {
        sounds.push_back(NewSound());
        ASSERT_TRUE(sounds.back()->Play());
    }
    // With all 12 voices busy the call fails, and the temporary sound is not left in the queue.
    EXPECT_FALSE(PlaySoundData(data, 255));
    EXPECT_EQ(CSoundMgr::ReleaseCount, 0);
}

TEST_F(SoundTest, TwelveTemporarySoundsEndingTogetherAreAllReleased)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(PlaySoundData(data, 255));
    Frame(100);
    EXPECT_EQ(CSoundMgr::ReleaseCount, 0);
    for (const SoundVoice& v : CSoundMgr::Voices)
        EXPECT_TRUE(v.IsFree());
}

TEST_F(SoundTest, TheReleaseQueueNeverOverflows)
{
    // More stopped temporaries than the queue holds: the older ones are deleted early.
    for (int i = 0; i < 40; ++i) {
        QueueSoundRelease(new CSound());
        // Past kReleaseQueueSize, older entries are deleted early so the count never exceeds the
        // size.
        EXPECT_LE(CSoundMgr::ReleaseCount, CSoundMgr::kReleaseQueueSize);
    }
    CSoundMgr::Update();
    EXPECT_EQ(CSoundMgr::ReleaseCount, 0);
}

TEST_F(SoundTest, TheDeviceGetsNoMoreThanTheResourceHolds)
{
    std::vector<uint8_t> longClaim = TestWave(100, 1000000);
    SoundData claimed;
    ASSERT_TRUE(MakeSoundData(CDataBlock(longClaim.data(), uint32_t(longClaim.size())), claimed));
    CSound s;
    ASSERT_TRUE(s.SetData(claimed));
    ASSERT_TRUE(s.Play());
    // The device gets the record's data size, which is never more than the bytes actually stored.
    EXPECT_EQ(Device(s).length, 100u);
    EXPECT_EQ(Device(s).data, longClaim.data() + 44);

    std::vector<uint8_t> shortClaim = TestWave(100, 40);
    ASSERT_TRUE(MakeSoundData(CDataBlock(shortClaim.data(), uint32_t(shortClaim.size())), claimed));
    ASSERT_TRUE(s.SetData(claimed));
    // Giving new data to a playing sound stops it.
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_TRUE(s.Play());
    EXPECT_EQ(Device(s).length, 40u);
}

TEST_F(SoundTest, DeviceFailuresLeaveTheSoundSilent)
{
    auto s = NewSound();
    Plat::HeadlessRefuseVoiceOpen(true);
    EXPECT_FALSE(s->Play());
    Plat::HeadlessRefuseVoiceOpen(false);
    Plat::HeadlessRefuseVoiceWrite(true);
    EXPECT_FALSE(s->Play());
    // A failed write gives the voice back and closes the device.
    EXPECT_EQ(s->GetVoice(), nullptr);
    EXPECT_TRUE(CSoundMgr::Voices[11].IsFree());
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
    Plat::HeadlessRefuseVoiceWrite(false);

    // A format the device cannot play.
    std::vector<uint8_t> odd = TestWave(100, 100);
    // Offset 34 of the 44-byte header is the bits-per-sample field, set here to 12. The record
    // still loads, but the device refuses it.
    PackFormat::WriteU16(&odd[34], 12);
    SoundData oddData;
    ASSERT_TRUE(MakeSoundData(CDataBlock(odd.data(), uint32_t(odd.size())), oddData));
    ASSERT_TRUE(s->SetData(oddData));
    EXPECT_FALSE(s->Play());
    EXPECT_TRUE(CSoundMgr::Voices[11].IsFree());
}

TEST_F(SoundTest, AVoiceWhoseDeviceWouldNotCloseIsNotHandedOutAgain)
{
    auto first = NewSound();
    auto second = NewSound();
    ASSERT_TRUE(first->Play());
    Plat::VoiceHandle stuck = first->GetVoice()->device;
    Plat::HeadlessRefuseVoiceClose(true);
    EXPECT_TRUE(first->Stop());
    EXPECT_EQ(CSoundMgr::Voices[11].sound, nullptr);
    // With the close refused, the voice loses its sound but keeps its device handle, so it does
    // not count as free.
    EXPECT_EQ(CSoundMgr::Voices[11].device, stuck);
    EXPECT_FALSE(CSoundMgr::Voices[11].IsFree());
    ASSERT_TRUE(second->Play());
    EXPECT_EQ(VoiceIndex(*second), 10);

    // Once the device lets go, a later frame closes it and the voice is free again.
    Frame();
    // While the close is still refused, an update keeps the voice held.
    EXPECT_FALSE(CSoundMgr::Voices[11].IsFree());
    Plat::HeadlessRefuseVoiceClose(false);
    Frame();
    EXPECT_TRUE(CSoundMgr::Voices[11].IsFree());
    EXPECT_FALSE(Plat::HeadlessVoice(stuck).open && Plat::HeadlessVoice(stuck).data);
    ASSERT_TRUE(first->Play());
    EXPECT_EQ(VoiceIndex(*first), 11);
}

TEST_F(SoundTest, SoundsLoadFromThePacks)
{
    TestSupport::TempDir dir;
    dir.UseAsDataDir();
    std::vector<uint8_t> wav = TestWave(100, 100);
    ASSERT_TRUE(TestSupport::WritePack(dir, "base.pak", {{"Sounds/beep.wav", std::string(wav.begin(), wav.end())}}));
    ASSERT_TRUE(CResourceMgr::Init());
    {
        CSound beep("/Sounds/beep");
        EXPECT_FALSE(beep.GetData().IsEmpty());
        EXPECT_TRUE(beep.Play());
        EXPECT_EQ(Device(beep).length, 100u);
        // A failed Load stops the sound that was playing and closes its device.
        EXPECT_FALSE(beep.Load("/Sounds/missing"));
        EXPECT_FALSE(beep.IsPlaying());
        EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
    }
    CResourceMgr::Done();
}
