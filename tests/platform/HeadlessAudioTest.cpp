/*
 * Drives the headless voice emulation through its public calls and checks it against the virtual
 * tick clock. A written buffer plays for as long as its whole frames take and then polls done.
 * Close succeeds only after the buffer is unprepared. Pause holds a buffer, reset ends it, and
 * writing it again starts it over. Each test starts and ends with HeadlessReset, so no voice or
 * tick carries over to the next test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override { Plat::HeadlessReset(); }
    void TearDown() override { Plat::HeadlessReset(); }

    // 4000 zero bytes shared by every buffer; the tests check timing and the stored pointer, not
    // the sound.
    std::vector<uint8_t> samples = std::vector<uint8_t>(4000, 0);
};

} // namespace

TEST_F(HeadlessAudioTest, ABufferLastsItsSamplesOnTheVirtualClock)
{
    // The expected time is whole frames over the rate: 4000 bytes at 4 bytes a frame is 1000
    // frames, which is 125 ms at 8000 frames a second; 1 byte at 3000 a second is a third of a
    // millisecond, counted as 1.
    struct Case {
        Plat::WaveFormat format;
        uint32_t length;
        uint32_t ms;
    } cases[] = {
        {{1, 1000, 1000, 1, 8}, 100, 100},
        {{2, 8000, 32000, 4, 16}, 4000, 125},
        {{2, 8000, 32000, 4, 16}, 4003, 125}, // the partial frame does not count
        {{1, 3000, 3000, 1, 8}, 1, 1},             // rounded up to a whole millisecond
        {{1, 8000, 8000, 1, 8}, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting 16 ticks before the wrap puts every buffer's end after the 32-bit count rolls
        // over.
        Plat::HeadlessSetTicks(0xFFFFFFF0u); // across the wrap of the tick count
        Plat::VoiceHandle v = 0;
        ASSERT_TRUE(Plat::VoiceOpen(&v, c.format));
        Plat::WaveBuffer b;
        b.data = samples.data();
        b.length = c.length;
        ASSERT_TRUE(Plat::VoicePrepare(v, &b));
        EXPECT_EQ(b.flags, uint32_t(Plat::kWavePrepared));
        ASSERT_TRUE(Plat::VoiceWrite(v, &b));
        // A zero-length buffer is done at once, so the checks one tick before its end are skipped.
        if (c.ms > 0) {
            Plat::HeadlessAdvance(c.ms - 1);
            EXPECT_TRUE(Plat::HeadlessVoice(v).playing) << c.length;
            EXPECT_FALSE(Plat::VoicePollDone(v, &b)) << c.length;
            EXPECT_FALSE(Plat::VoiceUnprepare(v, &b));
            Plat::HeadlessAdvance(1);
        }
        EXPECT_FALSE(Plat::HeadlessVoice(v).playing) << c.length;
        EXPECT_TRUE(Plat::VoicePollDone(v, &b)) << c.length;
        EXPECT_TRUE(b.flags & Plat::kWaveDone);
        // Close is refused while a prepared buffer is still on the voice.
        EXPECT_FALSE(Plat::VoiceClose(v)); // the buffer is still attached
        EXPECT_TRUE(Plat::VoiceUnprepare(v, &b));
        EXPECT_TRUE(Plat::VoiceClose(v));
    }
}

TEST_F(HeadlessAudioTest, PauseHoldsResetEndsAndWriteStartsOver)
{
    Plat::VoiceHandle v = 0;
    ASSERT_TRUE(Plat::VoiceOpen(&v, {1, 1000, 1000, 1, 8}));
    Plat::WaveBuffer b;
    b.data = samples.data();
    b.length = 100;
    ASSERT_TRUE(Plat::VoicePrepare(v, &b));
    ASSERT_TRUE(Plat::VoiceSetVolume(v, 0x12345678));
    ASSERT_TRUE(Plat::VoiceWrite(v, &b));
    EXPECT_EQ(Plat::HeadlessVoice(v).volume, 0x12345678u);
    EXPECT_EQ(Plat::HeadlessVoice(v).data, samples.data());

    ASSERT_TRUE(Plat::VoicePause(v));
    // Ten times the buffer's 100 ms pass while paused, yet it neither finishes nor may be
    // unprepared.
    Plat::HeadlessAdvance(1000);
    EXPECT_FALSE(Plat::VoicePollDone(v, &b));
    EXPECT_FALSE(Plat::VoiceUnprepare(v, &b));
    ASSERT_TRUE(Plat::VoiceReset(v));
    EXPECT_TRUE(Plat::VoicePollDone(v, &b));

    // Writing the same buffer again clears its done flag and plays the full 100 ms anew.
    ASSERT_TRUE(Plat::VoiceWrite(v, &b));
    EXPECT_EQ(b.flags & Plat::kWaveDone, 0u);
    EXPECT_EQ(Plat::HeadlessVoice(v).writes, 2);
    Plat::HeadlessAdvance(100);
    EXPECT_TRUE(Plat::VoicePollDone(v, &b));
}

TEST_F(HeadlessAudioTest, TwelveVoicesAndOnlyPlayableFormats)
{
    Plat::VoiceHandle v = 0;
    // Three channels, 24 bits and a zero rate are each refused, and a refused open leaves the
    // handle at 0.
    EXPECT_FALSE(Plat::VoiceOpen(&v, {3, 8000, 0, 3, 8}));
    EXPECT_FALSE(Plat::VoiceOpen(&v, {1, 8000, 0, 3, 24}));
    EXPECT_FALSE(Plat::VoiceOpen(&v, {1, 0, 0, 1, 8}));
    EXPECT_EQ(v, 0u);
    std::vector<Plat::VoiceHandle> open;
    for (int i = 0; i < Plat::kVoiceCount; ++i) {
        ASSERT_TRUE(Plat::VoiceOpen(&v, {2, 44100, 0, 4, 16}));
        open.push_back(v);
    }
    EXPECT_FALSE(Plat::VoiceOpen(&v, {1, 8000, 0, 1, 8}));
    EXPECT_EQ(Plat::HeadlessOpenVoices(), Plat::kVoiceCount);
    ASSERT_TRUE(Plat::VoiceClose(open[4]));
    EXPECT_FALSE(Plat::VoiceClose(open[4]));
    // The freed slot's handle is the one handed out next.
    ASSERT_TRUE(Plat::VoiceOpen(&v, {1, 8000, 0, 1, 8}));
    EXPECT_EQ(v, open[4]);
    Plat::HeadlessReset();
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
}
