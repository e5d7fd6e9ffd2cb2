/*
 * Tests CString, whose copies share one block until one of them is changed. Empty strings built by
 * every route tested here use a static empty block. Each test builds strings through the public
 * API and checks the text together with the block bookkeeping seen through UsesEmptyBlock,
 * SharesBlockWith and GetCapacity. That bookkeeping covers capacity rounded up to multiples of 16,
 * lengths held within kMaxLength and share counts capped at kMaxShares. Further tests cover Mid's
 * stop character, the Find variants, trimming, delete and insert bounds, Format's 1023-character
 * limit, appending or inserting a string's own text, and ASCII-only case folding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/CString.h"

namespace {

// Empty means all four at once: the static block, length 0, capacity 0, and an empty text that can
// still be read.
void ExpectEmptyShared(const CString& s, const char* what)
{
    EXPECT_TRUE(s.UsesEmptyBlock()) << what;
    EXPECT_EQ(s.GetLength(), 0) << what;
    EXPECT_EQ(s.GetCapacity(), 0) << what;
    EXPECT_STREQ(s.GetText(), "") << what;
}

} // namespace

TEST(CString, EveryRouteToEmptySharesTheStaticBlock)
{
    struct Case {
        const char* what;
        std::function<CString()> make;
    };
    // Each entry reaches empty a different way: constructors, deletes, assigns, shrinking
    // capacity, Mid, Format and concatenation. Copying and assigning the result must keep the
    // static block too.
    const std::vector<Case> cases = {
        {"default", [] { return CString(); }},
        {"null text", [] { return CString(nullptr); }},
        {"measured empty text", [] { return CString(""); }},
        {"length 0", [] { return CString("abc", 0); }},
        {"count 0", [] { return CString('x', 0); }},
        {"delete all", [] { CString s("abc"); s.Delete(0); return s; }},
        {"delete all of a shared block", [] { CString a("abc"); CString s(a); s.Delete(0, 3); return s; }},
        {"assign length 0", [] { CString s("abc"); s.Assign("xyz", 0); return s; }},
        {"assign null", [] { CString s("abc"); s = static_cast<const char*>(nullptr); return s; }},
        {"capacity 0", [] { CString s("abc"); s.SetCapacity(0); return s; }},
        {"capacity 0 of a pre-sized buffer", [] { CString s('\0', 20); s.SetCapacity(0); return s; }},
        {"mid past the end", [] { return CString("abc").Mid(5); }},
        {"mid stopped at once", [] { return CString(":abc").Mid(0, -1, ':'); }},
        {"format of nothing", [] { CString s("abc"); s.Format("%s", ""); return s; }},
        {"empty + empty", [] { return CString() + ""; }},
        {"EmptyString copy", [] { return CString(EmptyString); }},
    };
    for (const Case& c : cases) {
        CString s = c.make();
        ExpectEmptyShared(s, c.what);
        CString copy(s);
        CString assigned;
        assigned = s;
        ExpectEmptyShared(copy, c.what);
        ExpectEmptyShared(assigned, c.what);
    }
    // The static block is never counted, so nothing can ever free it.
    EXPECT_EQ(EmptyStringBlock.refs, 0);
    ExpectEmptyShared(EmptyString, "EmptyString");
}

TEST(CString, ChangingACopyLeavesTheOriginal)
{
    struct Case {
        const char* what;
        std::function<void(CString&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"lower", [](CString& s) { s.MakeLower(); }, "  hello\t "},
        {"insert", [](CString& s) { s.Insert(2, "X"); }, "  XHeLLo\t "},
        {"append", [](CString& s) { s.Append("!"); }, "  HeLLo\t !"},
        {"delete", [](CString& s) { s.Delete(2, 2); }, "  LLo\t "},
        {"assign", [](CString& s) { s.Assign("new"); }, "new"},
        {"trim left", [](CString& s) { s.TrimLeft(); }, "HeLLo\t "},
        {"trim right", [](CString& s) { s.TrimRight(); }, "  HeLLo"},
        {"capacity", [](CString& s) { s.SetCapacity(40); }, "  HeLLo\t "},
        {"buffer", [](CString& s) { s.GetBuffer()[2] = 'J'; }, "  JeLLo\t "},
    };
    for (const Case& c : cases) {
        CString original("  HeLLo\t ");
        CString copy(original);
        // A copy starts out sharing the block. Every change below, even SetCapacity or a write
        // through GetBuffer, must detach it first.
        EXPECT_TRUE(copy.SharesBlockWith(original)) << c.what;
        c.change(copy);
        EXPECT_STREQ(original.GetText(), "  HeLLo\t ") << c.what;
        EXPECT_EQ(original.GetLength(), 9) << c.what;
        EXPECT_STREQ(copy.GetText(), c.expected) << c.what;
        EXPECT_FALSE(copy.SharesBlockWith(original)) << c.what;
    }
}

TEST(CString, CapacityFollowsTheLastRequestRoundedTo16)
{
    CString s("abc");
    // 3 characters round up to 16. After the append, 17 characters round up to 32, and deleting
    // back to 3 shrinks the capacity to 16 again.
    EXPECT_EQ(s.GetCapacity(), 16);
    s.Append("defghijklmnopq");
    EXPECT_EQ(s.GetLength(), 17);
    EXPECT_EQ(s.GetCapacity(), 32);
    s.Delete(3, 14);
    EXPECT_STREQ(s.GetText(), "abc");
    EXPECT_EQ(s.GetCapacity(), 16);
    s.SetCapacity(17);
    EXPECT_EQ(s.GetCapacity(), 32);
    CString cut("0123456789abcdefXYZ");
    cut.SetCapacity(5); // shrinking below the length cuts the text
    EXPECT_EQ(cut.GetCapacity(), 16);
    // SetCapacity(5) rounds up to 16, so the 19-character text keeps only its first 16.
    EXPECT_EQ(cut, "0123456789abcdef");

    const char bytes[] = {'a', 'b', 0, 'c', 'd'};
    CString zero(bytes, 5);
    // The given length of 5 stops at the embedded zero: only "ab" is kept, with capacity 16.
    EXPECT_EQ(zero.GetLength(), 2);
    EXPECT_EQ(zero.GetCapacity(), 16);

    // A '\0' fill of 20 gives a writable 32-byte buffer of length 0 that is not the empty block.
    // ReleaseBuffer then takes the length of the text written into it.
    CString buffer('\0', 20);
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 32);
    EXPECT_FALSE(buffer.UsesEmptyBlock());
    // The empty block hands out no writable buffer.
    EXPECT_EQ(CString().GetBuffer(), nullptr);
    strcpy(buffer.GetBuffer(), "filled");
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer, "filled");

    EXPECT_EQ(CString('x', 3), "xxx");
}

TEST(CString, LengthsStayWithin65535Characters)
{
    std::string huge(65537, 'q');
    CString measured(huge.c_str());
    EXPECT_EQ(measured.GetLength(), 1); // measured lengths wrap at 65536

    // A given length of 70000 is clamped to kMaxLength with capacity 65536. Appends, inserts and
    // concatenation then stay at that length.
    CString full(huge.c_str(), 70000);
    EXPECT_EQ(full.GetLength(), CString::kMaxLength);
    EXPECT_EQ(full.GetCapacity(), 65536);
    full.Append("more");
    full.Insert(0, "more");
    EXPECT_EQ(full.GetLength(), CString::kMaxLength);
    EXPECT_EQ((full + full).GetLength(), CString::kMaxLength);
}

TEST(CString, MidCutsAtTheStopCharacter)
{
    struct Case {
        const char* text;
        int32_t start, count;
        char stop;
        const char* expected;
    };
    // A count of -1 means up to the end, and a start at or past the length gives empty. The stop
    // character ends the cut only inside the counted part: "ab:c" with a count of 2 or of 3 both
    // give "ab".
    const Case cases[] = {
        {"pack:dir", 0, -1, ':', "pack"},
        {"abc", 0, -1, ':', "abc"},
        {"abc", 5, -1, 0, ""},
        {"abc", 3, -1, 0, ""},
        {"abcdef", 2, 2, 0, "cd"},
        {"abcdef", 2, 100, 0, "cdef"},
        {"abc", 1, 0, 0, ""},
        {"a:b:c", 2, -1, ':', "b"},
        {"ab:c", 0, 2, ':', "ab"}, // the stop lies beyond the count
        {"ab:c", 0, 3, ':', "ab"},
    };
    for (const Case& c : cases) {
        CString source(c.text);
        CString out;
        source.Mid(out, c.start, c.count, c.stop);
        EXPECT_STREQ(out.GetText(), c.expected) << c.text << " " << c.start << " " << c.count;
        // A non-empty result must own its block rather than share the source's.
        EXPECT_FALSE(out.SharesBlockWith(source) && !out.IsEmpty());
    }
    // 17 characters round up to a capacity of 32.
    CString part = CString("abcdefghijklmnopqrstuvwxyz").Mid(1, 17);
    EXPECT_EQ(part.GetLength(), 17);
    EXPECT_EQ(part.GetCapacity(), 32);
}

TEST(CString, FindVariants)
{
    CString abc("abc");
    // An empty needle matches at the start position in Find, but FindNoCase gives -1 for it.
    // FindChar(0) finds the terminator at index 3.
    EXPECT_EQ(abc.Find("", 2), 2);
    EXPECT_EQ(abc.Find("bc"), 1);
    EXPECT_EQ(abc.Find("bc", 2), -1);
    EXPECT_EQ(abc.Find("abcd"), -1);
    EXPECT_EQ(abc.FindNoCase(""), -1);
    EXPECT_EQ(abc.FindNoCase("B"), 1);
    EXPECT_EQ(abc.FindNoCase("c", 3), -1);
    // Index 5 is where "PAK" starts in "Data/PAK".
    EXPECT_EQ(CString("Data/PAK").FindNoCase("pak"), 5);
    EXPECT_EQ(abc.FindChar('c'), 2);
    EXPECT_EQ(abc.FindChar('a', 1), -1);
    EXPECT_EQ(abc.FindChar(0), 3);
    // Only ASCII letters fold: a high byte never matches its neighbour 32 below.
    EXPECT_EQ(CString("x\xE4y").FindNoCase("\xC4"), -1);
}

TEST(CString, TrimAndDelete)
{
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    };
    // A text of only blanks is left as it is by both trims rather than emptied.
    const Case cases[] = {
        {"  a  ", "a  ", "  a"},
        {"   ", "   ", "   "},
        {"\t a\t", "a\t", "\t a"},
        {"abc", "abc", "abc"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CString l(c.text), r(c.text);
        EXPECT_STREQ(l.TrimLeft().GetText(), c.left) << '"' << c.text << '"';
        EXPECT_STREQ(r.TrimRight().GetText(), c.right) << '"' << c.text << '"';
    }
    CString plain("abc");
    CString shared(plain);
    shared.TrimLeft().TrimRight();
    EXPECT_TRUE(shared.SharesBlockWith(plain)); // nothing to trim: no copy

    CString d("abc");
    // Delete returns the string, so results can be compared directly. A count past the end cuts to
    // the end, and -1 from 0 removes everything and falls back to the empty block.
    EXPECT_EQ(d.Delete(1, 100), "a");
    EXPECT_EQ(d.Delete(0, 0), "a");
    EXPECT_EQ(d.Delete(5), "a"); // past the end: nothing
    d.Delete(0, -1);
    EXPECT_TRUE(d.UsesEmptyBlock());

    // Insert goes before the character at the position; a position outside 0..length
    // leaves the text alone instead of moving bytes outside the block.
    CString ins("abc");
    EXPECT_EQ(ins.Insert(3, "x"), "abcx");
    EXPECT_EQ(ins.Insert(0, "y"), "yabcx");
    EXPECT_EQ(ins.Insert(6, "z"), "yabcx");
    EXPECT_EQ(ins.Insert(-1, "z"), "yabcx");
    EXPECT_EQ(ins.Insert(2, ""), "yabcx");
    CString fromEmpty;
    EXPECT_EQ(fromEmpty.Insert(0, "q"), "q");
}

TEST(CString, AppendAndInsertOwnText)
{
    // 16 characters fill the block, so growing moves it.
    CString s("0123456789abcdef");
    s.Append(s);
    EXPECT_EQ(s, "0123456789abcdef0123456789abcdef");
    s.Assign("0123456789abcdef");
    // The inserted text lies inside the block being grown: "abcdef" from index 10 goes in before
    // index 4.
    s.Insert(4, s.GetText() + 10);
    EXPECT_EQ(s, "0123abcdef456789abcdef");
    s.Assign("0123456789abcdef");
    // Appends 2 characters of its own text from index 12, which is "cd".
    s.Append(s.GetText() + 12, 2);
    EXPECT_EQ(s, "0123456789abcdefcd");
    s.Assign(s.GetText() + 16); // a suffix of its own text
    EXPECT_EQ(s, "cd");
    const char* before = s.GetText();
    s.Assign(s.GetText()); // its own text: nothing happens
    EXPECT_EQ(s.GetText(), before);

    CString a("0123456789abcdef");
    CString b(a);
    b.Append(a);
    EXPECT_EQ(a, "0123456789abcdef");
    EXPECT_EQ(b.GetLength(), 32);
    // b holds 32 characters. Adding 'x' and "yz" brings it to 35, and Mid(30) returns the last 5.
    b += 'x';
    b += "yz";
    EXPECT_EQ(b.Mid(30), "efxyz");
}

TEST(CString, ReferenceCountNeverWraps)
{
    CString original("shared");
    std::vector<CString> copies;
    copies.reserve(CString::kMaxShares + 10);
    for (int i = 0; i < CString::kMaxShares + 10; ++i)
        copies.emplace_back(original);
    // Copies 0 to kMaxShares - 2 plus the original make kMaxShares holders, all on one block.
    EXPECT_TRUE(copies[CString::kMaxShares - 2].SharesBlockWith(original));
    // The block holds 32767 counts; later copies get their own block.
    EXPECT_FALSE(copies[CString::kMaxShares - 1].SharesBlockWith(original));
    EXPECT_EQ(copies.back(), "shared");
    copies.clear(); // every block is released exactly once
    EXPECT_EQ(original, "shared");
}

TEST(CString, FormatStaysWithinItsLimit)
{
    CString s;
    // Format returns the length it wrote: "trvsave", "007", "_" and "-2" give 7 + 3 + 1 + 2 = 13.
    EXPECT_EQ(s.Format("%s%03ld_%d", "trvsave", 7L, -2), 13);
    EXPECT_EQ(s, "trvsave007_-2");

    std::string exact(1023, 'e');
    EXPECT_EQ(s.Format("%s", exact.c_str()), 1023);
    EXPECT_EQ(s.GetLength(), 1023);
    EXPECT_EQ(std::string(s.GetText()), exact);

    std::string longer(3000, 'l');
    // The 3001-character result is cut to 1023, the same limit the exact 1023-character text just
    // fits.
    EXPECT_EQ(s.Format("%s!", longer.c_str()), 1023);
    EXPECT_EQ(s.GetLength(), 1023);
    EXPECT_EQ(s[1022], 'l');

    CString own("x");
    // Both arguments point into own's block while that block is rewritten, and the result must
    // still be "xx".
    own.Format("%s%s", own.GetText(), own.GetText());
    EXPECT_EQ(own, "xx");
}

TEST(CString, ConcatenationBuildsAnOwnBlock)
{
    CString ab("ab");
    struct Case {
        CString result;
        const char* expected;
    };
    // Every form of + builds a fresh block of capacity 16, even ab + "" and an empty left side, so
    // none of them shares ab's block.
    const Case cases[] = {
        {'x' + ab, "xab"},
        {ab + 'x', "abx"},
        {"cd" + ab, "cdab"},
        {ab + "cd", "abcd"},
        {ab + ab, "abab"},
        {ab + "", "ab"},
        {CString() + ab, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected);
        EXPECT_EQ(c.result.GetLength(), int32_t(strlen(c.expected)));
        EXPECT_EQ(c.result.GetCapacity(), 16);
        EXPECT_FALSE(c.result.SharesBlockWith(ab));
    }
    // 2 + 20 = 22 characters round up to 32.
    EXPECT_EQ((ab + CString('y', 20)).GetCapacity(), 32);
}

TEST(CString, CaseAndComparison)
{
    CString s("MiXeD \xC4\xD6 Path/1");
    s.MakeLower();
    EXPECT_STREQ(s.GetText(), "mixed \xC4\xD6 path/1"); // high bytes are left alone
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_FALSE(CString("abc") == CString("abd"));
    EXPECT_TRUE(CString("abc") != "ab");
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_GT(CString("abd").CompareNoCase("ABC"), 0);
    // An empty string compares equal to a null pointer.
    EXPECT_EQ(CString().Compare(nullptr), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
}
