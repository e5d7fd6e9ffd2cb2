#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A record with one field of every kind, as a Serialize routine of the program has it.
struct Record {
    int8_t c = -2;
    int16_t s = -300;
    int32_t l = 16909060;
    uint8_t b = 0xAB;
    uint16_t w = 0x1234;
    uint32_t d = 0xDEADBEEF;
    CString name = "ab";
    CString empty;

    bool Serialize(CStream& st)
    {
        st.SerializeChar(&c);
        st.SerializeShort(&s);
        st.SerializeLong(&l);
        st.SerializeByte(&b);
        st.SerializeWord(&w);
        st.SerializeDword(&d);
        st.SerializeString(&name);
        return st.SerializeString(&empty);
    }
};

const Bytes kRecordBytes = {
    0xFE,                   // char -2
    0xD4, 0xFE,             // short -300
    0x04, 0x03, 0x02, 0x01, // long 16909060, lowest byte first
    0xAB,                   // byte
    0x34, 0x12,             // word
    0xEF, 0xBE, 0xAD, 0xDE, // dword
    0x61, 0x62, 0x00,       // "ab"
    0x00,                   // ""
};

using TestSupport::Serialized;

} // namespace

TEST(Stream, WritesLittleEndianBytesAndTheSizerCountsThemExactly)
{
    Record r;
    EXPECT_EQ(Serialized(r), kRecordBytes);
}

TEST(Stream, ReadsBackFromAnOddAddress)
{
    Bytes buffer(kRecordBytes.size() + 1);
    std::memcpy(buffer.data() + 1, kRecordBytes.data(), kRecordBytes.size());

    Record r;
    r.c = 0; r.s = 0; r.l = 0; r.b = 0; r.w = 0; r.d = 0; r.name = "x"; r.empty = "y";
    CMemReader reader(buffer.data() + 1, static_cast<uint32_t>(kRecordBytes.size()));
    EXPECT_TRUE(r.Serialize(reader));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Position(), kRecordBytes.size());
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(r.c, -2);
    EXPECT_EQ(r.s, -300);
    EXPECT_EQ(r.l, 16909060);
    EXPECT_EQ(r.b, 0xAB);
    EXPECT_EQ(r.w, 0x1234);
    EXPECT_EQ(r.d, 0xDEADBEEFu);
    EXPECT_TRUE(r.name == "ab");
    EXPECT_TRUE(r.empty.IsEmpty());
    EXPECT_TRUE(r.empty.UsesEmptyBlock());
}

TEST(Stream, SizerAndWriterAgreeOnAStringWithAnInnerZero)
{
    // Append keeps bytes past a zero; only the text before it is stored.
    struct One {
        CString s;
        void Serialize(CStream& st) { st.SerializeString(&s); }
    } one;
    one.s.Append("ab\0cd", 5);
    EXPECT_EQ(Serialized(one), (Bytes{0x61, 0x62, 0x00}));
}

TEST(Stream, BlockOneByteShortFailsAtTheLastField)
{
    Record r;
    CMemWriter writer;
    Bytes block(kRecordBytes.size() - 1, 0xCC);
    writer.SetBlock(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_FALSE(r.Serialize(writer));
    EXPECT_TRUE(writer.HasError());
    EXPECT_EQ(writer.Position(), kRecordBytes.size() - 1);
}

TEST(Stream, ErrorIsStickyAndLeavesVariablesUntouched)
{
    const uint8_t block[] = {0x11, 0x22, 0x33};
    CMemReader reader(block, sizeof block);
    uint16_t w = 0;
    ASSERT_TRUE(reader.SerializeWord(&w));
    EXPECT_EQ(w, 0x2211);

    uint16_t w2 = 0x7777; // one byte left: does not fit
    EXPECT_FALSE(reader.SerializeWord(&w2));
    EXPECT_EQ(w2, 0x7777);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(reader.Position(), 2u);

    uint8_t b = 0x55; // would fit, but nothing moves after an error
    EXPECT_FALSE(reader.SerializeByte(&b));
    EXPECT_EQ(b, 0x55);
    CString s = "keep";
    EXPECT_FALSE(reader.SerializeString(&s));
    EXPECT_TRUE(s == "keep");
    EXPECT_FALSE(reader.SkipTo(3));
    EXPECT_EQ(reader.Position(), 2u);
    EXPECT_EQ(reader.Remaining(), 0u);

    uint8_t out[2];
    CMemWriter writer(out, 1);
    int16_t v = 5;
    EXPECT_FALSE(writer.SerializeShort(&v));
    int8_t c = 1;
    EXPECT_FALSE(writer.SerializeChar(&c)); // fits, but the writer has failed
    EXPECT_EQ(writer.Position(), 0u);

    // A routine that finds a stored value impossible fails the stream the same way.
    CStreamSizer sizer;
    sizer.Fail();
    EXPECT_FALSE(sizer.SerializeByte(&b));
    EXPECT_EQ(sizer.Size(), 0u);
}

TEST(Stream, StringWithoutTerminatorInTheBlockFails)
{
    // Exactly sized heap block: a read past its end shows under the address checker.
    std::unique_ptr<uint8_t[]> block(new uint8_t[4]{'a', 0, 'b', 'c'});
    CMemReader reader(block.get(), 4);
    CString s;
    ASSERT_TRUE(reader.SerializeString(&s));
    EXPECT_TRUE(s == "a");
    s = "old";
    EXPECT_FALSE(reader.SerializeString(&s));
    EXPECT_TRUE(s == "old");
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(reader.Position(), 2u);
}

TEST(Stream, StringLongerThanAnyStringCanHoldFails)
{
    Bytes block(70000, 'x');
    block.back() = 0;
    CMemReader reader(block.data(), static_cast<uint32_t>(block.size()));
    CString s;
    EXPECT_FALSE(reader.SerializeString(&s));
    EXPECT_TRUE(reader.HasError());
}

TEST(Stream, SkipMovesOnlyForwardAndNeverPastTheBlock)
{
    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        uint32_t target;
        bool ok;
        uint32_t position;
    } cases[] = {
        {0, true, 4},           // behind: nothing happens
        {4, true, 4},           // here: nothing happens
        {6, true, 6},
        {8, true, 8},           // the end itself is fine
        {9, false, 4},          // one past the end
        {0xFFFFFFFFu, false, 4}, // huge target from a damaged file
        {0xFFFFFFFCu, false, 4}, // would wrap position + 4 to a small number
    };
    for (const Case& c : cases) {
        CMemReader reader(block, sizeof block);
        uint32_t first = 0;
        ASSERT_TRUE(reader.SerializeDword(&first));
        EXPECT_EQ(reader.SkipTo(c.target), c.ok) << c.target;
        EXPECT_EQ(reader.HasError(), !c.ok) << c.target;
        EXPECT_EQ(reader.Position(), c.position) << c.target;
        uint32_t next = 0xAAAAAAAA;
        bool fits = c.ok && c.position + 4 <= sizeof block;
        EXPECT_EQ(reader.SerializeDword(&next), fits) << c.target;
        EXPECT_EQ(next == 0xAAAAAAAAu, !fits) << c.target;
    }

    // After a skip to the end, the next transfer fails as the block has run out.
    CMemReader reader(block, sizeof block);
    ASSERT_TRUE(reader.SkipTo(8));
    uint8_t b = 0;
    EXPECT_FALSE(reader.SerializeByte(&b));
    EXPECT_TRUE(reader.HasError());
}

TEST(Stream, CountFromAFileCannotDriveALongLoop)
{
    // A damaged count of 4 billion records over a 12-byte block.
    const uint8_t block[12] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0};
    CMemReader reader(block, sizeof block);
    uint32_t count = 0;
    ASSERT_TRUE(reader.SerializeDword(&count));
    EXPECT_EQ(count, 0xFFFFFFFFu);
    EXPECT_LT(reader.Remaining() / 4, count); // a reader can refuse before looping

    uint32_t read = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t v;
        if (!reader.SerializeDword(&v))
            break;
        ++read;
    }
    EXPECT_EQ(read, 2u);
    EXPECT_TRUE(reader.HasError());
}

TEST(Stream, DirectionVersionAndSizerSkip)
{
    CMemReader reader;
    CMemWriter writer;
    CStreamSizer sizer;
    EXPECT_FALSE(reader.IsStoring());
    EXPECT_TRUE(writer.IsStoring());
    EXPECT_TRUE(sizer.IsStoring());
    EXPECT_EQ(reader.Version(), 9);
    EXPECT_EQ(writer.Version(), 9);
    EXPECT_EQ(sizer.Version(), 9);
    reader.SetVersion(7);
    EXPECT_EQ(reader.Version(), 7);

    // Skips count nothing when storing.
    uint8_t b = 1;
    sizer.SerializeByte(&b);
    EXPECT_TRUE(sizer.SkipTo(100));
    EXPECT_EQ(sizer.Size(), 1u);
    EXPECT_EQ(sizer.Position(), 1u);

    // A reader without a block fails its first transfer.
    EXPECT_FALSE(reader.SerializeByte(&b));
    EXPECT_TRUE(reader.HasError());
}
