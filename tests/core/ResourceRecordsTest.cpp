// Resource records read back from byte fixtures: what each record points at, and the
// damaged records the loads refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/AnimData.h"
#include "core/DataBlock.h"
#include "core/FontData.h"
#include "core/ImageData.h"
#include "core/PaletteListData.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/SoundData.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tools/PackBuilder.h"

namespace {

// Builds little-endian test records. U16 writes the low byte first, and U32 writes the low half
// first, so U16(0x1234) appends 34 12. Each call returns the builder so that fields can be chained
// in record order.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(int v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    // Only the low 16 bits are kept. U16(-3) appends FD FF, which the header readers below report
    // back as -3.
    Bytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& U32(uint32_t v) { return U16(int(v & 0xFFFF)).U16(int(v >> 16)); }
    Bytes& Fill(size_t n, int v = 0)
    {
        b.insert(b.end(), n, uint8_t(v));
        return *this;
    }
    Bytes& Text(const char* s)
    {
        while (*s)
            U8(*s++);
        return *this;
    }
    // The block points at the vector's own storage, as the pointer checks below show. The Bytes
    // must therefore outlive any record made from it, and it must not grow while such a record is
    // in use.
    CDataBlock Block() const { return CDataBlock(b.data(), uint32_t(b.size())); }
};

// An "img" header: palette 3, given flags, 20x10 image, hotspot (4, 5), stored pixels at
// (1, 2) of width 6 and `rows` rows.
Bytes ImageHeaderBytes(int flags, int rows)
{
    Bytes img;
    // Two single bytes, eight 16-bit fields and four padding bytes make a 22-byte header. That is
    // why the row data is expected at offset 22.
    img.U8(3).U8(flags).U16(20).U16(10).U16(4).U16(5).U16(1).U16(2).U16(6).U16(rows).Fill(4);
    return img;
}

// An "ani" header with `count` frames and the loop frame byte.
Bytes AnimHeaderBytes(int flags, int count, int loop)
{
    Bytes ani;
    // Two bytes, four 16-bit fields and three bytes make a 13-byte header. The frame offset table
    // starts at offset 13.
    ani.U8(7).U8(flags).U16(32).U16(24).U16(-3).U16(2).U8(count).U8(50).U8(loop);
    return ani;
}

// One frame: header at (x, 0) of 2 x rows, a 1-byte row table of 2-byte rows, the rows.
void AppendFrame(Bytes& ani, int x, int rows)
{
    // A frame takes 8 + rows + 2 * rows bytes. With one row that is 11 bytes, which the offsets in
    // the animation tests rely on.
    ani.U16(x).U16(0).U16(2).U16(rows);
    for (int r = 0; r < rows; ++r)
        ani.U8(2);
    for (int r = 0; r < rows; ++r)
        ani.U8(2).U8(0x11);
}

} // namespace

TEST(DataBlockTest, ChunkedPositionsNormaliseAcrossChunks)
{
    uint8_t a[10] = {}, b[20] = {};
    const uint8_t* chunks[] = {a, b};
    const uint32_t sizes[] = {10, 20};
    CDataBlock block;
    // The chunks here are a[10] then b[20], so positions 0..9 fall in chunk 0 and positions 10..29
    // fall in chunk 1.
    ASSERT_TRUE(block.Assign(chunks, sizes, 2));
    EXPECT_FALSE(block.IsSinglePiece());
    EXPECT_EQ(block.GetTotal(), 30u);

    // 25 is past the 10 bytes of chunk 0, so the position lands at offset 25 - 10 = 15 of chunk 1.
    CDataBlock at = block.Advanced(25);
    EXPECT_EQ(at.GetCurrentChunk(), 1);
    EXPECT_EQ(at.GetOffset(), 15);
    EXPECT_EQ(at.GetPtr(), b + 15);

    CDataBlock back = at.Advanced(-18); // chunk 1, offset -3
    EXPECT_EQ(back.GetCurrentChunk(), 0);
    // Offset 15 - 18 = -3 in chunk 1 moves back into chunk 0 as 10 - 3 = 7.
    EXPECT_EQ(back.GetOffset(), 7);
    EXPECT_EQ(back.GetPtr(), a + 7);

    // A copy keeps its own tables: freeing the original leaves it usable.
    CDataBlock copy(at);
    block.Free();
    at.Free();
    EXPECT_EQ(copy.GetPtr(), b + 15);
    // Only the rest of the current chunk is contiguous: 20 - 15 = 5 bytes.
    EXPECT_EQ(copy.ContiguousBytes(), 5u);

    // Past either end the position stays on the outer chunk instead of leaving the tables.
    CDataBlock past = copy.Advanced(100);
    EXPECT_EQ(past.GetCurrentChunk(), 1);
    EXPECT_EQ(past.ContiguousBytes(), 0u);
    CDataBlock before = copy.Advanced(-100);
    EXPECT_EQ(before.GetCurrentChunk(), 0);
    EXPECT_EQ(before.ContiguousBytes(), 0u);
}

TEST(DataBlockTest, SinglePieceAndEmptyBlocks)
{
    uint8_t bytes[8] = {};
    CDataBlock block(bytes, 8);
    EXPECT_TRUE(block.IsSinglePiece());
    EXPECT_EQ(block.Advanced(5).GetPtr(), bytes + 5);
    // 8 - 5 = 3 bytes remain in the single piece.
    EXPECT_EQ(block.Advanced(5).ContiguousBytes(), 3u);
    block.Free();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetPtr(), nullptr);
    // A freed block has no pieces, so it does not count as a single piece.
    EXPECT_FALSE(block.IsSinglePiece());

    const uint8_t* chunks[1] = {bytes};
    const uint32_t sizes[1] = {8};
    EXPECT_FALSE(block.Assign(chunks, sizes, 256)); // more chunks than a count can hold
    EXPECT_TRUE(block.IsEmpty());
}

TEST(ImageDataTest, HeaderFieldsAndRowTablePosition)
{
    for (int wide : {0, 1}) {
        // Flag bit 1 marks the image transparent, and flag bit 2 makes each row-table entry 16
        // bits instead of 8.
        Bytes img = ImageHeaderBytes(1 | (wide ? 2 : 0), 2);
        if (wide)
            img.U16(3).U16(2);
        else
            img.U8(3).U8(2);
        // The table says 3 and 2, so the first row is the three bytes 2, 9, 4 and the second row
        // is FF 00.
        img.U8(2).U8(9).U8(4).U8(0xFF).U8(0x00); // two rows: literal of 2, fill of 1
        ImageData image;
        ASSERT_TRUE(MakeImageData(img.Block(), image)) << wide;
        const ImageHeader& h = *image.header;
        EXPECT_EQ(image.header, reinterpret_cast<const ImageHeader*>(img.b.data()));
        // The row table starts straight after the 22-byte header, whatever its width.
        EXPECT_EQ(image.block.GetPtr(), img.b.data() + 22);
        EXPECT_EQ(h.PaletteIndex(), 3);
        EXPECT_TRUE(h.IsTransparent());
        EXPECT_EQ(h.HasWideRowTable(), wide == 1);
        EXPECT_EQ(h.Width(), 20);
        EXPECT_EQ(h.Height(), 10);
        EXPECT_EQ(h.HotspotX(), 4);
        EXPECT_EQ(h.HotspotY(), 5);
        EXPECT_EQ(h.StoredX(), 1);
        EXPECT_EQ(h.StoredY(), 2);
        EXPECT_EQ(h.StoredWidth(), 6);
        EXPECT_EQ(h.StoredHeight(), 2);
    }
}

TEST(ImageDataTest, DamagedImagesAreRefusedAndLeaveTheRecord)
{
    Bytes good = ImageHeaderBytes(0, 1);
    good.U8(2).U8(1).U8(5);
    ImageData image;
    // The good record is loaded first, so each refused load below can be checked to leave it in
    // place.
    ASSERT_TRUE(MakeImageData(good.Block(), image));

    Bytes shortHeader;
    // This is one byte short of the 22-byte header.
    shortHeader.Fill(21);
    Bytes tableCut = ImageHeaderBytes(2, 3); // 16-bit table of 3 rows, only 5 bytes follow
    tableCut.U16(0).U16(0).U8(0);
    Bytes rowsCut = ImageHeaderBytes(0, 2); // rows of 4 and 3 bytes, 6 present
    rowsCut.U8(4).U8(3).Fill(6);
    Bytes wideRowsCut = ImageHeaderBytes(2, 1); // one row of 300 bytes, 299 present
    wideRowsCut.U16(300).Fill(299);
    for (const Bytes* bad : {&shortHeader, &tableCut, &rowsCut, &wideRowsCut}) {
        EXPECT_FALSE(MakeImageData(bad->Block(), image));
        // A refused load keeps the record from the previous success.
        EXPECT_EQ(image.header, reinterpret_cast<const ImageHeader*>(good.b.data()));
    }
    EXPECT_FALSE(MakeImageData(CDataBlock(), image));

    Bytes exact = ImageHeaderBytes(2, 1); // the same row, all 300 bytes: accepted
    exact.U16(300).Fill(300);
    // The limit is inclusive: a row may end exactly at the last byte. A length of 300 also needs
    // the 16-bit table, since it does not fit in a byte.
    EXPECT_TRUE(MakeImageData(exact.Block(), image));
}

TEST(AnimDataTest, FramesLieWhereTheOffsetTableSays)
{
    // Three frames at offsets 0, 100 and 220 of the frame data; the last table value
    // (the end of the frame data) is not read.
    Bytes ani = AnimHeaderBytes(5, 3, 255);
    // Frame 0 starts at offset 0 of the frame data without a table entry. Entry i gives the start
    // of frame i + 1, so three frames take three 32-bit entries.
    ani.U32(100).U32(220).U32(300);
    size_t frameData = ani.b.size();
    ASSERT_EQ(frameData, 13u + 12u);
    AppendFrame(ani, 1, 2);
    // The padding brings the next frame to its absolute offset. Frame 0 takes 8 + 2 + 4 = 14
    // bytes, so 86 bytes of padding follow it.
    ani.Fill(frameData + 100 - ani.b.size());
    AppendFrame(ani, 2, 3);
    ani.Fill(frameData + 220 - ani.b.size());
    AppendFrame(ani, 3, 1);

    AnimData anim;
    ASSERT_TRUE(MakeAnimData(ani.Block(), anim));
    const uint8_t* start = ani.b.data();
    EXPECT_EQ(anim.block.GetPtr(), start);
    EXPECT_EQ(anim.frameTable, start + 13);
    EXPECT_EQ(anim.frameDataOffset, 25u);
    EXPECT_EQ(anim.header->PaletteIndex(), 7);
    // Flags 5 are bits 1 and 4: transparent, with later frames transparent, but with 8-bit row
    // tables.
    EXPECT_TRUE(anim.header->IsTransparent());
    EXPECT_FALSE(anim.header->HasWideRowTables());
    EXPECT_TRUE(anim.header->LaterFramesTransparent());
    EXPECT_EQ(anim.header->Width(), 32);
    EXPECT_EQ(anim.header->HotspotX(), -3);
    EXPECT_EQ(anim.header->Rate(), 50);
    // A loop byte of 255 marks the animation to stop on its last frame.
    EXPECT_EQ(anim.header->LoopFrame(), AnimationHeader::kStopOnLast);
    EXPECT_EQ(anim.FrameCount(), 3);

    const size_t expected[] = {0, 100, 220};
    const int rows[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        AnimFrame frame = anim.GetFrame(uint8_t(i));
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(frame.header), start + frameData + expected[i]) << i;
        // Each frame's row table follows its 8-byte frame header.
        EXPECT_EQ(frame.block.GetPtr(), start + frameData + expected[i] + 8) << i;
        EXPECT_EQ(frame.header->X(), i + 1);
        Rect rect = AnimFrameRect(frame);
        EXPECT_EQ(rect.GetLeft(), i + 1);
        EXPECT_EQ(rect.GetTop(), 0);
        EXPECT_EQ(rect.GetRight(), i + 2);
        // Rectangles are inclusive. For frame 1, x = 2, width 2 and 3 rows give (2, 0) to (3, 2).
        EXPECT_EQ(rect.GetBottom(), rows[i] - 1);
    }
    // An index past the frame count gives the last frame, never bytes beyond the table.
    EXPECT_EQ(anim.GetFrame(3).header, anim.GetFrame(2).header);
    EXPECT_EQ(anim.GetFrame(255).header, anim.GetFrame(2).header);
    // A default-built animation has no table, so even frame 0 is an empty frame.
    EXPECT_TRUE(AnimData().GetFrame(0).IsEmpty());
}

TEST(AnimDataTest, DamagedAnimationsAreRefused)
{
    auto twoFrames = [](uint32_t secondOffset, int secondRows) {
        Bytes ani = AnimHeaderBytes(0, 2, 0);
        // The second entry, the end of the frame data, is written as 0 and still accepted by the
        // good case.
        ani.U32(secondOffset).U32(0);
        AppendFrame(ani, 0, 1); // 8 + 1 + 2 = 11 bytes
        AppendFrame(ani, 0, secondRows);
        return ani;
    };
    Bytes good = twoFrames(11, 2);
    AnimData anim;
    // This good animation is what every refused case below must leave in place.
    ASSERT_TRUE(MakeAnimData(good.Block(), anim));

    Bytes noFrames = AnimHeaderBytes(0, 0, 0);
    AppendFrame(noFrames, 0, 1);
    // Three frames need 12 table bytes, and only 8 are present.
    Bytes tableCut = AnimHeaderBytes(0, 3, 0);
    tableCut.U32(0).U32(0);
    Bytes offsetPastEnd = twoFrames(0xFFFFFFF0u, 2);
    // The second frame is 8 + 2 + 4 = 14 bytes, so the frame data is 25 bytes long. A header at
    // offset 21 has only 4 of its 8 bytes.
    Bytes headerCut = twoFrames(11 + 3 + 4 + 3, 2); // second frame header runs off the end
    Bytes rowsCut = twoFrames(11, 2);
    rowsCut.b.pop_back();
    Bytes wideTableCut = twoFrames(11, 2); // the same bytes read with 16-bit row tables
    // Byte 1 is the flags byte. Frame 0's row table byte 2 and its first row byte 2 now read as
    // one 16-bit length of 0x0202 = 514, far beyond the data.
    wideTableCut.b[1] = 2;
    for (const Bytes* bad : {&noFrames, &tableCut, &offsetPastEnd, &headerCut, &rowsCut, &wideTableCut}) {
        EXPECT_FALSE(MakeAnimData(bad->Block(), anim));
        EXPECT_EQ(anim.block.GetPtr(), good.b.data());
    }
}

TEST(FontDataTest, GlyphsFollowTheFirstCode)
{
    // Height 2, first code 32, one byte per row: 3 glyphs for ' ', '!' and '"'.
    Bytes fnt;
    // The font header is 5 bytes: height, a zero, first code, a zero, and bytes per row.
    fnt.U8(2).U8(0).U8(32).U8(0).U8(1);
    for (int g = 0; g < 3; ++g)
        fnt.U8(4 + g).U8(5).U8(g);
    fnt.U8(9); // a cut record at the end is no glyph
    FontData font;
    // Fonts take a raw pointer and a 16-bit size rather than a data block.
    ASSERT_TRUE(MakeFontData(fnt.b.data(), uint16_t(fnt.b.size()), font));
    EXPECT_EQ(font.header->Height(), 2);
    EXPECT_EQ(font.header->FirstCode(), 32);
    EXPECT_EQ(font.glyphs, fnt.b.data() + 5);
    // A glyph record is one advance byte plus height * bytes per row: 1 + 2 * 1 = 3.
    EXPECT_EQ(font.glyphSize, 3);
    EXPECT_EQ(font.size, fnt.b.size());
    // After the header there are 10 bytes, and 10 / 3 rounds down to 3 glyphs, so the trailing
    // byte is ignored.
    EXPECT_EQ(font.GlyphCount(), 3);
    ASSERT_NE(font.GlyphAt('!'), nullptr);
    // The record index is code - first code, so '!' is record 33 - 32 = 1 at offset 5 + 1 * 3.
    EXPECT_EQ(font.GlyphAt('!'), fnt.b.data() + 5 + 3);
    EXPECT_EQ(font.GlyphAt('!')[0], 5); // advance
    EXPECT_EQ(font.GlyphAt('!')[1], 5); // row value 5: first and third pixels inked
    EXPECT_EQ(font.GlyphAt(31), nullptr);
    // '#' is record 3, which is past the 3 glyphs held, so the lookup gives null.
    EXPECT_EQ(font.GlyphAt('#'), nullptr);
    EXPECT_EQ(FontData().GlyphAt('A'), nullptr);
}

TEST(FontDataTest, GlyphRecordSizeAndBytesPerRow)
{
    struct Case {
        int bytesPerRow;
        bool accepted;
    } cases[] = {{1, true}, {2, true}, {4, true}, {0, false}, {3, false}, {8, false}, {255, false}};
    for (const Case& c : cases) {
        Bytes fnt;
        // The header gives height 10, followed by 200 glyph bytes whatever the row width.
        fnt.U8(10).U8(0).U8(32).U8(0).U8(c.bytesPerRow).Fill(200);
        FontData font;
        EXPECT_EQ(MakeFontData(fnt.b.data(), uint16_t(fnt.b.size()), font), c.accepted) << c.bytesPerRow;
        if (c.accepted) {
            EXPECT_EQ(font.glyphSize, c.bytesPerRow * 10 + 1);
            // For 4 bytes per row a record is 41 bytes, so 200 / 41 gives 4 glyphs.
            EXPECT_EQ(font.GlyphCount(), 200 / (c.bytesPerRow * 10 + 1));
            // 'A' is record 33 when the font holds it.
            const uint8_t* a = font.GlyphAt('A');
            // With 200 bytes no accepted width reaches 34 glyphs; 1 byte per row gives 200 / 11 =
            // 18.
            EXPECT_EQ(a != nullptr, 33 < font.GlyphCount());
        } else {
            EXPECT_TRUE(font.IsEmpty());
        }
    }
    uint8_t cut[4] = {1, 0, 32, 0};
    FontData font;
    // Four bytes are less than the 5-byte header.
    EXPECT_FALSE(MakeFontData(cut, 4, font));
}

TEST(SoundDataTest, HeaderFieldsAndDataSizeCutToTheResource)
{
    auto wav = [](uint32_t dataSize, size_t samples) {
        Bytes w;
        // This writes the usual 44-byte RIFF/WAVE header: 16-bit stereo PCM at 22050 Hz, with a
        // byte rate of 22050 * 4 and a block align of 4.
        w.Text("RIFF").U32(36 + dataSize).Text("WAVEfmt ").U32(16).U16(1).U16(2).U32(22050).U32(88200);
        w.U16(4).U16(16).Text("data").U32(dataSize).Fill(samples, 0x80);
        return w;
    };
    Bytes whole = wav(8, 8);
    SoundData sound;
    ASSERT_TRUE(MakeSoundData(whole.Block(), sound));
    EXPECT_EQ(sound.header, reinterpret_cast<const WaveHeader*>(whole.b.data()));
    // The sample bytes start right after the 44-byte header.
    EXPECT_EQ(sound.block.GetPtr(), whole.b.data() + 44);
    EXPECT_EQ(sound.header->Channels(), 2);
    EXPECT_EQ(sound.header->SampleRate(), 22050u);
    EXPECT_EQ(sound.header->ByteRate(), 88200u);
    EXPECT_EQ(sound.header->BlockAlign(), 4);
    EXPECT_EQ(sound.header->BitsPerSample(), 16);
    EXPECT_EQ(sound.GetDataSize(), 8u);

    Bytes overstated = wav(1000000, 12);
    ASSERT_TRUE(MakeSoundData(overstated.Block(), sound));
    EXPECT_EQ(sound.header->DataSize(), 1000000u);
    // GetDataSize takes the smaller of the header's claim and the bytes present: 12 rather than
    // 1000000.
    EXPECT_EQ(sound.GetDataSize(), 12u);

    Bytes shortHeader = wav(0, 0);
    shortHeader.b.pop_back();
    // 43 bytes are one short of the header, so the load is refused and the earlier record is kept.
    EXPECT_FALSE(MakeSoundData(shortHeader.Block(), sound));
    EXPECT_EQ(sound.header, reinterpret_cast<const WaveHeader*>(overstated.b.data()));
}

TEST(PaletteListDataTest, NamesOfSixteenBytes)
{
    Bytes plt;
    // Each name occupies a 16-byte slot, padded with zeros when it is shorter.
    plt.Text("Map").Fill(13).Text("ABCDEFGHIJKLMNOP").Text("Units").Fill(11);
    // The count is the size divided by 16: 48 / 16 = 3 names.
    PaletteListData list{plt.b.data(), uint16_t(plt.b.size()), uint16_t(plt.b.size() / 16)};
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.GetName(0), "Map");
    EXPECT_EQ(list.GetName(1), "ABCDEFGHIJKLMNOP"); // 16 characters, no terminator
    EXPECT_EQ(list.GetName(2), "Units");
    EXPECT_TRUE(list.GetName(3).IsEmpty());
    // Indexes on either side of the range give an empty name rather than reading outside the
    // slots.
    EXPECT_TRUE(list.GetName(-1).IsEmpty());
}

// ---- typed loads through a pack made by the pack builder ----------------------------

namespace {

// Every byte is kept, including zeros, so binary records pass through the pack builder unchanged.
std::string Str(const Bytes& bytes) { return std::string(bytes.b.begin(), bytes.b.end()); }

Bytes GoodImage()
{
    Bytes img = ImageHeaderBytes(1, 2);
    // The row table holds 2 and 2, followed by two 2-byte rows, for 28 bytes in all.
    img.U8(2).U8(2).U8(1).U8(7).U8(1).U8(8); // two rows of 2 bytes
    return img;
}

Bytes GoodAnim()
{
    Bytes ani = AnimHeaderBytes(0, 2, 0);
    // Each frame is 11 bytes, so frame 1 starts at 11 and the frame data ends at 22.
    ani.U32(11).U32(22);
    AppendFrame(ani, 0, 1);
    AppendFrame(ani, 5, 1);
    return ani;
}

Bytes Font(int bytesPerRow)
{
    Bytes fnt;
    // The font has height 1 and starts at 'A'. It holds two glyphs, 'A' with advance 3 and 'B'
    // with advance 4.
    fnt.U8(1).U8(0).U8('A').U8(0).U8(bytesPerRow);
    fnt.U8(3).Fill(size_t(bytesPerRow), 5).U8(4).Fill(size_t(bytesPerRow), 6);
    return fnt;
}

Bytes Wave(uint32_t dataSize, size_t samples)
{
    Bytes w;
    // This is 8-bit mono PCM at 11025 Hz, with a block align of 1.
    w.Text("RIFF").U32(36 + dataSize).Text("WAVEfmt ").U32(16).U16(1).U16(1).U32(11025).U32(11025);
    w.U16(1).U16(8).Text("data").U32(dataSize).Fill(samples, 0x80);
    return w;
}

class ResourceLoadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bytes pal;
        for (int i = 0; i < 256; ++i)
            pal.U8(i).U8(255 - i).U8(i / 2);
        Bytes shortPal;
        // 767 bytes are one short of 256 three-byte entries.
        shortPal.Fill(767);
        Bytes plt;
        plt.Text("Map").Fill(13).Text("BattleUnitsWide!").Text("Units").Fill(11);
        Bytes badImage = GoodImage();
        badImage.b.pop_back(); // the second row cut short
        Bytes badAnim = GoodAnim();
        // Byte 13 is the low byte of the first table entry. It moves frame 1 from offset 11 to
        // 200, beyond the 22-byte frame data.
        badAnim.b[13] = 200; // frame 1 beyond the frame data
        std::vector<PackBuilder::Item> items = {
            {"Images/pic.img", Str(GoodImage())},
            {"Images/bad.img", Str(badImage)},
            {"Anims/walk.ani", Str(GoodAnim())},
            {"Anims/bad.ani", Str(badAnim)},
            {"Locale/Fonts/font.fnt", Str(Font(2))},
            {"Locale/Fonts/bad.fnt", Str(Font(3))},
            {"Palettes/Map.pal", Str(pal)},
            {"Palettes/short.pal", Str(shortPal)},
            {"Palettes/pallist.plt", Str(plt)},
            {"Sounds/click.wav", Str(Wave(100, 6))},
            {"Sounds/bad.wav", Str(Wave(0, 0)).substr(0, 43)},
            {"Missions/m1/mission.dat", std::string("\x09\x00rawdata", 9)},
            {"Missions/m1/mission.txt", "The Title\r\nline two\r\n"},
        };
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "base.pak", items));
        m_dir.UseAsDataDir();
        // The pack has to be written and chosen as the data directory before the manager starts.
        // TearDown undoes this start.
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }
    void TearDown() override { CResourceMgr::DoneGeneric(); }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(ResourceLoadsTest, EachRecordPointsIntoThePack)
{
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;

    ImageData image;
    ASSERT_TRUE(LoadImageRes("/Images/pic", image));
    ASSERT_TRUE(CResourceMgr::FindBytes("/Images/pic", kTagImage, bytes, size));
    // The record points at the pack's own bytes for that name, as FindBytes reports them.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(image.header), bytes);
    EXPECT_EQ(image.block.GetPtr(), bytes + 22);
    EXPECT_EQ(image.header->StoredHeight(), 2);

    AnimData anim;
    ASSERT_TRUE(LoadAnimRes("/Anims/walk", anim));
    EXPECT_EQ(anim.FrameCount(), 2);
    EXPECT_EQ(anim.GetFrame(1).header->X(), 5);

    FontData font;
    ASSERT_TRUE(LoadFontRes("/Locale/Fonts/font", font));
    EXPECT_EQ(font.glyphSize, 3);
    EXPECT_EQ(font.GlyphCount(), 2);
    ASSERT_NE(font.GlyphAt('B'), nullptr);
    EXPECT_EQ(font.GlyphAt('B')[0], 4);
    EXPECT_EQ(font.GlyphAt('C'), nullptr);

    PaletteData palette;
    ASSERT_TRUE(LoadPaletteRes("/Palettes/Map", palette));
    // A palette is 256 three-byte entries, 768 bytes in all.
    EXPECT_EQ(palette.size, 768);
    EXPECT_EQ(palette.data[3 * 10 + 1], 245);

    PaletteListData list;
    ASSERT_TRUE(LoadPaletteListRes("/Palettes/pallist", list));
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.GetName(1), "BattleUnitsWide!");

    SoundData sound;
    ASSERT_TRUE(LoadSoundRes("/Sounds/click", sound));
    EXPECT_EQ(sound.header->SampleRate(), 11025u);
    // The size follows the 6 bytes present, not the header's claim.
    EXPECT_EQ(sound.GetDataSize(), 6u); // the header claims 100

    // One name, two tags: the raw data and the text are different resources.
    RawData raw;
    ASSERT_TRUE(LoadRawRes("/Missions/m1/mission", kTagData, raw));
    EXPECT_EQ(raw.size, 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data), raw.size), std::string("\x09\x00rawdata", 9));
    ASSERT_TRUE(LoadRawTextRes("/Missions/m1/mission", kTagText, raw));
    EXPECT_EQ(raw.size, 21u);

    TextData text;
    text.lines.Append("stale");
    // Loading replaces the line list instead of adding to it. The closing "\r\n" leaves an empty
    // third line.
    ASSERT_TRUE(LoadTextRes("/Missions/m1/mission", kTagText, text));
    ASSERT_EQ(text.lines.GetCount(), 3);
    EXPECT_EQ(text.lines.GetAt(0), "The Title");
    EXPECT_EQ(text.lines.GetAt(1), "line two");
    EXPECT_EQ(text.lines.GetAt(2), "");
    // The text record and the raw text load point at the same bytes.
    EXPECT_EQ(text.text, raw.data);
    EXPECT_EQ(text.size, 21);

    // Relative to the current directory.
    ASSERT_TRUE(CResourceMgr::SetCurrentDir("/Palettes"));
    PaletteData relative;
    ASSERT_TRUE(LoadPaletteRes("Map", relative));
    EXPECT_EQ(relative.data, palette.data);
}

TEST_F(ResourceLoadsTest, MissingAndDamagedResourcesLeaveTheOutput)
{
    ImageData image;
    AnimData anim;
    FontData font;
    PaletteData palette;
    SoundData sound;
    ASSERT_TRUE(LoadImageRes("/Images/pic", image));
    ASSERT_TRUE(LoadAnimRes("/Anims/walk", anim));
    ASSERT_TRUE(LoadFontRes("/Locale/Fonts/font", font));
    ASSERT_TRUE(LoadPaletteRes("/Palettes/Map", palette));
    ASSERT_TRUE(LoadSoundRes("/Sounds/click", sound));
    // These are the pointers that every failed load below must leave as they are.
    const void* kept[] = {image.header, anim.header, font.header, palette.data, sound.header};

    for (const char* suffix : {"bad", "none"}) {
        CString name(suffix);
        EXPECT_FALSE(LoadImageRes("/Images/" + name, image)) << suffix;
        EXPECT_FALSE(LoadAnimRes("/Anims/" + name, anim)) << suffix;
        EXPECT_FALSE(LoadFontRes("/Locale/Fonts/" + name, font)) << suffix;
        EXPECT_FALSE(LoadSoundRes("/Sounds/" + name, sound)) << suffix;
    }
    EXPECT_FALSE(LoadPaletteRes("/Palettes/short", palette));
    EXPECT_FALSE(LoadPaletteRes("/Palettes/none", palette));
    EXPECT_FALSE(LoadImageRes("/Anims/walk", image)); // a name of another type

    const void* now[] = {image.header, anim.header, font.header, palette.data, sound.header};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(now[i], kept[i]) << i;
    EXPECT_EQ(image.header->StoredHeight(), 2);

    TextData text;
    text.lines.Append("kept");
    RawData raw;
    PaletteListData list;
    EXPECT_FALSE(LoadTextRes("/Missions/m1/mission", kTagGameData, text));
    EXPECT_FALSE(LoadRawRes("/Missions/m2/mission", kTagData, raw));
    // /Palettes/Map is stored only as a palette, so the palette-list load finds nothing for it.
    EXPECT_FALSE(LoadPaletteListRes("/Palettes/Map", list));
    ASSERT_EQ(text.lines.GetCount(), 1);
    EXPECT_EQ(text.lines.GetAt(0), "kept");
    // Records that were never loaded stay empty after a failure.
    EXPECT_TRUE(raw.IsEmpty());
    EXPECT_TRUE(list.IsEmpty());
}
