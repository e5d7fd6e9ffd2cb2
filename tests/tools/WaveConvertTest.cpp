/*
 * Covers the wave conversion that the pack builder applies to sounds. An accepted RIFF/WAVE source
 * is rewritten in the canonical 44-byte-header form: a 16-byte PCM fmt chunk, then the data chunk.
 * Anything else is refused with a message and an empty output. The little-endian helpers build
 * RIFF pieces so that each case differs from a valid file in a single field. The last test runs
 * the conversion through a folder build and through ConvertWaves on items.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"
#include "tools/WaveConvert.h"

namespace {

// A little-endian 16-bit field; any higher bits of v are dropped.
std::string U16(uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// A chunk with its header; an odd body gets one zero pad byte that the size field does not count.
std::string Chunk(const std::string& id, const std::string& body)
{
    return id + U32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// A 16-byte fmt body. The block alignment defaults to channels times bytes per sample, and the
// byte rate is always rate times alignment, so a wrong byte rate has to be written by hand.
std::string Fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t align = 0)
{
    if (!align)
        align = channels * bits / 8;
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}
// The RIFF size counts WAVE and every chunk.
std::string Riff(const std::string& chunks) { return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

// What the engine reads: the canonical header over the samples.
std::string Canonical(uint32_t channels, uint32_t rate, uint32_t bits, const std::string& samples)
{
    // 36 is the 4 bytes of WAVE, the 24-byte fmt chunk and the data chunk's 8-byte header; odd
    // data gets no pad byte here.
    return "RIFF" + U32(uint32_t(36 + samples.size())) + "WAVE" + Chunk("fmt ", Fmt(1, channels, rate, bits)) + "data" +
           U32(uint32_t(samples.size())) + samples;
}

// The part of the extensible sub-format field that follows its first two bytes.
const std::string kPcmGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

} // namespace

TEST(WaveConvertTest, AcceptedFilesGetTheCanonicalHeader)
{
    const std::string stereo16 = "\x01\x02\x03\x04\x05\x06\x07\x08";
    // An extensible fmt body: an extension size of 22, 16 valid bits, a channel mask, then the
    // sub-format, whose first two bytes give format code 1.
    const std::string extensible = Fmt(0xFFFE, 2, 22050, 16) + U16(22) + U16(16) + U32(3) + U16(1) + kPcmGuidTail;
    struct Case {
        const char* what;
        std::string source;
        std::string expected;
    } cases[] = {
        {"canonical", Canonical(1, 11025, 8, "abc"), Canonical(1, 11025, 8, "abc")},
        {"other chunks, odd padding, data before fmt",
         Riff(Chunk("LIST", "xyz") + Chunk("data", "\x80\x81\x82") + Chunk("fmt ", Fmt(1, 1, 8000, 8))),
         Canonical(1, 8000, 8, "\x80\x81\x82")},
        {"fmt with extra bytes", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16) + U16(0)) + Chunk("data", stereo16)),
         Canonical(2, 44100, 16, stereo16)},
        {"extensible PCM", Riff(Chunk("fmt ", extensible) + Chunk("data", stereo16)), Canonical(2, 22050, 16, stereo16)},
        {"partial frame dropped", Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", "123456")),
         Canonical(2, 8000, 16, "1234")},
        {"wrong byte rate mended",
         Riff(Chunk("fmt ", U16(1) + U16(1) + U32(8000) + U32(1) + U16(2) + U16(16)) + Chunk("data", "ab")),
         Canonical(1, 8000, 16, "ab")},
        {"trailing bytes after the chunks", Canonical(1, 8000, 8, "ab") + "xyz", Canonical(1, 8000, 8, "ab")},
    };
    // Each accepted source must give exactly the canonical form. Other chunks, the pad byte and
    // trailing bytes are dropped, a byte rate of 1 becomes 8000 × 2, and six data bytes at
    // alignment 4 shrink to one whole 4-byte frame.
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_TRUE(PackBuilder::ConvertWave(c.source, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(WaveConvertTest, UnplayableOrDamagedFilesAreRefused)
{
    const std::string data = Chunk("data", "abcd");
    // A 14-byte fmt body is short of 16, alignment 2 is wrong for two 16-bit channels that need 4,
    // and data that claims 100 bytes with only 4 present is refused rather than cut.
    struct Case {
        std::string source;
        const char* message; // part of the error
    } cases[] = {
        {"", "not a RIFF/WAVE"},
        {"RIFF" + U32(4) + "AVI ", "not a RIFF/WAVE"},
        {Riff(data), "no \"fmt \" chunk"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8))), "no \"data\" chunk"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8).substr(0, 14)) + data), "too short"},
        {Riff(Chunk("fmt ", Fmt(3, 1, 8000, 32)) + data), "format 3 is not PCM"},
        {Riff(Chunk("fmt ", Fmt(0xFFFE, 2, 8000, 16) + U16(22) + U16(16) + U32(3) + U16(3) + kPcmGuidTail) + data),
         "not PCM"},
        {Riff(Chunk("fmt ", Fmt(1, 3, 8000, 16)) + data), "3 channels"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 8000, 24)) + data), "24 bits"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 0, 8)) + data), "sample rate 0"},
        {Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16, 2)) + data), "block alignment 2"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + "data" + U32(100) + "abcd"), "claims 100 bytes, only 4"},
    };
    for (const Case& c : cases) {
        // The output starts non-empty so each refusal is seen to clear it.
        std::string out = "stale", error;
        EXPECT_FALSE(PackBuilder::ConvertWave(c.source, out, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

TEST(WaveConvertTest, PackedFolderHoldsConvertedSounds)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("src/Sounds"));
    std::string source = Riff(Chunk("LIST", "info") + Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", "\x10\x20\x30"));
    // An upper-case extension still marks a sound.
    dir.Write("src/Sounds/click.WAV", source);
    std::string error;
    ASSERT_TRUE(PackBuilder::BuildFromDir(dir.File("src"), dir.File("out.pak"), {}, error)) << error;
    std::string pack = dir.Read("out.pak");
    EXPECT_NE(pack.find(Canonical(1, 8000, 8, "\x10\x20\x30")), std::string::npos);
    // The LIST chunk is absent from the pack, so the converted bytes replaced the source.
    EXPECT_EQ(pack.find("LIST"), std::string::npos);

    // One broken sound fails the whole build, and the message leads with its path within the
    // source.
    dir.Write("src/Sounds/broken.wav", "RIFF");
    EXPECT_FALSE(PackBuilder::BuildFromDir(dir.File("src"), dir.File("out.pak"), {}, error));
    EXPECT_NE(error.find("Sounds/broken.wav: not a RIFF/WAVE file"), std::string::npos) << error;

    // Other types are left alone.
    std::vector<PackBuilder::Item> items{{"Sounds/", ""}, {"notes.txt", "RIFF"}};
    // Folders and items of other types pass through unchanged, even when their bytes begin like a
    // RIFF file.
    EXPECT_TRUE(PackBuilder::ConvertWaves(items, error));
    EXPECT_EQ(items[1].bytes, "RIFF");
}
