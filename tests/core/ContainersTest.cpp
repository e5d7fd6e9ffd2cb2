/*
 * Tests the growable arrays, the block-rounded array, the cursor-keeping indexed list and the
 * string list through worked sizes, contents and a randomised model. CGrowArray tests cover growth
 * steps, the 32767-element limit, what regrown slots hold, appends from the array's own storage
 * and deep copies. CBlockArray tests cover capacity rounding to whole blocks of 1 << shift
 * elements. CIndexedList tests check the list and its cursor against a std::vector model, the
 * choice between walking from the cursor or the head, and cursor updates on removal. CStringList
 * tests cover CRLF splitting, Find's flags and Copy.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/BlockArray.h"
#include "core/GrowArray.h"
#include "core/StringArray.h"
#include "core/StringList.h"

// ---- CGrowArray ------------------------------------------------------------------

TEST(GrowArray, GrowthFollowsTheStep)
{
    struct Case {
        int32_t size;     // filled to this size and capacity first
        int32_t growStep; // stored before the growing request
        int32_t request;
        int32_t capacity; // expected after the request
    };
    // With no stored step the cases fit growth by an eighth of the old capacity, at least 4 and at
    // most 1024: 800 grows to 900, 8200 to 8200 + 1024 = 9224; a request beyond that is taken
    // exactly, as 32 to 40.
    const Case cases[] = {
        {0, 0, 1, 4},
        {32, 0, 40, 40},
        {32, 0, 33, 36},
        {31, 0, 32, 35},
        {800, 0, 801, 900},
        {8200, 0, 8201, 9224},
        {20000, 0, 20001, 21024},
        {100, 10, 101, 110},
        {100, 10, 150, 150},
        {32000, 0, 32001, 32767}, // the 16-bit limit caps the step
    };
    for (const Case& c : cases) {
        CGrowArray<int32_t> a;
        ASSERT_TRUE(a.SetSize(c.size));
        // Sizes over 4 are allocated exactly, smaller non-zero sizes get 4 and zero gets nothing.
        ASSERT_EQ(a.GetCapacity(), c.size > 4 ? c.size : (c.size ? 4 : 0));
        // Same size again, so only the step is stored and the capacity checked above stays.
        ASSERT_TRUE(a.SetSize(c.size, c.growStep));
        EXPECT_TRUE(a.SetSize(c.request)) << c.size << " -> " << c.request;
        EXPECT_EQ(a.GetSize(), c.request);
        EXPECT_EQ(a.GetCapacity(), c.capacity) << c.size << " -> " << c.request;
        EXPECT_EQ(a.GetGrowStep(), c.growStep);
    }

    CGrowArray<int32_t> a;
    a.SetSize(10);
    EXPECT_FALSE(a.SetSize(32768));
    EXPECT_FALSE(a.SetSize(-1));
    EXPECT_EQ(a.GetSize(), 10);
    // A count beyond the limit, however large, is refused without touching the array.
    const int32_t one = 1;
    // 32758 more would make 32768, one past the limit, so -1 is returned.
    EXPECT_EQ(a.Append(&one, 32767 - 10 + 1), -1);
    // A count this large must not wrap size + count past the limit check.
    EXPECT_EQ(a.Append(&one, INT32_MAX), -1);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a.GetCapacity(), 10);
}

TEST(GrowArray, RawSlotsComeBackZeroedStringSlotsKeepTheirText)
{
    CGrowArray<int32_t> raw;
    raw.SetSize(6);
    for (int32_t i = 0; i < 6; ++i)
        raw[i] = 100 + i;
    raw.SetSize(2);
    // Shrinking keeps the storage.
    EXPECT_EQ(raw.GetCapacity(), 6);
    raw.SetSize(5);
    EXPECT_EQ(raw[1], 101);
    // Regrowing within the capacity zeroes the slots again instead of showing 102 to 104.
    EXPECT_EQ(raw[2], 0);
    EXPECT_EQ(raw[4], 0);
    raw.SetSize(20); // growing beyond the capacity zeroes the new tail too
    EXPECT_EQ(raw[1], 101);
    for (int32_t i = 2; i < 20; ++i)
        EXPECT_EQ(raw[i], 0) << i;

    CStringArray strings;
    strings.SetSize(3);
    EXPECT_TRUE(strings[2].IsEmpty());
    strings[0] = "zero";
    strings[1] = "one";
    strings[2] = "two";
    strings.SetSize(1);
    strings.SetSize(3);
    // Unlike raw slots, string slots are not cleared when regrown within the capacity.
    EXPECT_EQ(strings[2], "two"); // reused within the capacity
    strings.SetSize(9);
    EXPECT_EQ(strings[0], "zero");
    EXPECT_EQ(strings[2], "two");
    EXPECT_TRUE(strings[8].IsEmpty());
}

TEST(GrowArray, SizeZeroFreesAndAppendAllocatesAgain)
{
    CGrowArray<uint8_t> bytes;
    const uint8_t data[] = {1, 2, 3, 4, 5};
    // Append returns the index of its first new element: 0, then 5.
    EXPECT_EQ(bytes.Append(data, 5), 0);
    EXPECT_EQ(bytes.Append(data, 2), 5);
    EXPECT_EQ(bytes.GetSize(), 7);
    bytes.SetSize(0);
    EXPECT_EQ(bytes.GetData(), nullptr);
    EXPECT_EQ(bytes.GetCapacity(), 0);
    EXPECT_EQ(bytes.Append(data + 3, 2), 0);
    // The array was freed, so this is a fresh allocation at the minimum of 4.
    EXPECT_EQ(bytes.GetCapacity(), 4);
    // Slot 1 holds data[4], the second byte appended from data + 3.
    EXPECT_EQ(bytes[1], 5);
}

TEST(GrowArray, PointerElementsKeepTheirFullWidth)
{
    std::vector<int> targets(40);
    CGrowArray<int*> ptrs;
    for (int& t : targets)
        EXPECT_TRUE(ptrs.AppendUnique(&t));
    EXPECT_EQ(ptrs.GetSize(), 40);
    // Appending a pointer already present reports success but adds nothing.
    EXPECT_TRUE(ptrs.AppendUnique(&targets[3]));
    EXPECT_EQ(ptrs.GetSize(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ptrs[i], &targets[i]);
    ptrs.RemoveAt(1, 2);
    EXPECT_EQ(ptrs.GetSize(), 38);
    // Removing two from index 1 drops targets[1] and targets[2], so targets[3] moves to index 1.
    EXPECT_EQ(ptrs[1], &targets[3]);
    EXPECT_EQ(ptrs[37], &targets[39]);
    EXPECT_EQ(ptrs.GetCapacity(), 40);
    ptrs.SetSize(40);
    // Regrowing within the capacity clears the old pointer in slot 39.
    EXPECT_EQ(ptrs[39], nullptr);
}

TEST(GrowArray, AppendFromItsOwnSlots)
{
    CGrowArray<int32_t> a;
    a.SetSize(4);
    for (int32_t i = 0; i < 4; ++i)
        a[i] = i + 1;
    // The source points into the storage being replaced, so the copy must still read the old
    // values.
    EXPECT_EQ(a.Append(a.GetData(), 4), 4); // grows, so the slots move
    const int32_t expected[] = {1, 2, 3, 4, 1, 2, 3, 4};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(a[i], expected[i]);

    CStringArray s;
    s.SetSize(4);
    s[0] = "a";
    s[3] = "d";
    EXPECT_EQ(s.Append(s[3]), 4);
    // Appends slots 0 to 4, namely "a", "", "", "d" and the "d" just appended, as slots 5 to 9.
    EXPECT_EQ(s.Append(s.GetData(), 5), 5);
    EXPECT_EQ(s.GetSize(), 10);
    EXPECT_EQ(s[4], "d");
    EXPECT_EQ(s[5], "a");
    EXPECT_EQ(s[9], "d");
}

TEST(GrowArray, AssignAndCopyAreDeep)
{
    CStringArray a;
    a.SetSize(5);
    a[4] = "last";
    CStringArray b;
    b.SetSize(9);
    // Assign shrinks b from 9 to 5 and copies the strings, so changing b leaves a alone.
    EXPECT_TRUE(b.Assign(a));
    EXPECT_EQ(b.GetSize(), 5);
    EXPECT_EQ(b[4], "last");
    b[4] = "changed";
    EXPECT_EQ(a[4], "last");

    CGrowArray<int16_t> x;
    const int16_t v[] = {7, -8, 9};
    x.Append(v, 3);
    CGrowArray<int16_t> y(x);
    x[0] = 0;
    EXPECT_EQ(y.GetSize(), 3);
    EXPECT_EQ(y[0], 7);
    EXPECT_EQ(y[1], -8);

    CGrowArray<int32_t>* owned = new CGrowArray<int32_t>;
    owned->SetSize(50);
    delete owned; // the virtual destructor empties the array
}

// ---- CBlockArray -----------------------------------------------------------------

TEST(BlockArray, CapacityMovesInWholeBlocks)
{
    struct Mode {
        int16_t width, height;
        uint8_t format;
    };
    CBlockArray<Mode> modes;
    // A shift of 2 means blocks of 4, so 5 rounds to 8 and 9 to 12.
    EXPECT_EQ(modes.GetShift(), 2);
    EXPECT_TRUE(modes.SetSize(5));
    EXPECT_EQ(modes.GetCapacity(), 8);
    EXPECT_TRUE(modes.SetSize(8));
    EXPECT_EQ(modes.GetCapacity(), 8);
    EXPECT_TRUE(modes.SetSize(0));
    EXPECT_EQ(modes.GetCapacity(), 0);
    EXPECT_EQ(modes.GetData(), nullptr);

    for (int16_t i = 0; i < 9; ++i)
        EXPECT_TRUE(modes.Append(Mode{i, int16_t(-i), uint8_t(i * 3)}));
    EXPECT_EQ(modes.GetCount(), 9);
    EXPECT_EQ(modes.GetCapacity(), 12);
    EXPECT_TRUE(modes.Append(modes[0])); // from its own storage
    EXPECT_EQ(modes[9].width, 0);
    EXPECT_EQ(modes[8].height, -8);
    EXPECT_EQ(modes[8].format, 24);

    // Refused, and the 10 elements stay.
    EXPECT_FALSE(modes.SetSize(INT32_MAX)); // rounding up would wrap
    EXPECT_EQ(modes.GetCount(), 10);

    CBlockArray<int32_t> wide(4);
    wide.SetSize(17);
    // A shift of 4 gives blocks of 16, so 17 rounds to 32.
    EXPECT_EQ(wide.GetCapacity(), 32);
    wide.Free();
    EXPECT_EQ(wide.GetCount(), 0);
    EXPECT_EQ(wide.GetData(), nullptr);
}

// ---- CIndexedList ----------------------------------------------------------------

TEST(IndexedList, CursorWalkMatchesAModel)
{
    // A fixed seed makes every run take the same steps, so a failing step number can be repeated.
    std::mt19937 rng(20261214);
    CIndexedList<int32_t> list;
    std::vector<int32_t> model;
    int32_t next = 0;
    for (int step = 0; step < 4000; ++step) {
        const int op = int(rng() % 10);
        // Inserts take 4 in 10 draws and every draw while the list is empty; removals 2, moves 1
        // when there are two or more items, and lookups the rest.
        if (op < 4 || model.empty()) {
            int32_t at = int32_t(rng() % (model.size() + 1));
            ASSERT_TRUE(list.InsertAt(next, at));
            model.insert(model.begin() + at, next++);
            EXPECT_EQ(list.GetCursorIndex(), at);
        } else if (op < 6) {
            int32_t at = int32_t(rng() % model.size());
            list.RemoveAt(at);
            model.erase(model.begin() + at);
        } else if (op < 7 && model.size() > 1) {
            int32_t from = int32_t(rng() % model.size());
            int32_t to = int32_t(rng() % model.size());
            list.Move(from, to);
            int32_t v = model[size_t(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, v);
            EXPECT_EQ(list.GetCursorIndex(), to);
        } else {
            int32_t at = int32_t(rng() % model.size());
            ASSERT_EQ(list.GetAt(at), model[size_t(at)]) << "step " << step;
            EXPECT_EQ(list.GetCursorIndex(), at);
        }
        ASSERT_EQ(list.GetCount(), int32_t(model.size()));
    }
    // Walks in both directions over the final list, and the back links agree.
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(list.GetAt(int32_t(i)), model[i]);
    for (size_t i = model.size(); i-- > 0;)
        ASSERT_EQ(list.GetAt(int32_t(i)), model[i]);
    const CIndexedList<int32_t>::Node* tail = list.GetHead();
    while (tail && tail->next)
        tail = tail->next;
    // Walking prev links from the tail must give the model in reverse and step past the head to
    // null.
    for (size_t i = model.size(); i-- > 0; tail = tail->prev)
        ASSERT_EQ(tail->payload, model[i]);
    EXPECT_EQ(tail, nullptr);
}

TEST(IndexedList, LookupsWalkFromTheNearerOfCursorAndHead)
{
    using Node = CIndexedList<int32_t>::Node;
    CIndexedList<int32_t> list;
    for (int32_t i = 0; i < 12; ++i)
        list.Append(i);
    // A detour after the head: a lookup that walks from the head lands on these.
    Node fakes[12];
    for (int32_t k = 0; k < 12; ++k)
        fakes[k] = Node{-1 - k, k + 1 < 12 ? &fakes[k + 1] : nullptr, nullptr};

    struct Case {
        int32_t cursor, target;
        bool fromHead;
    } cases[] = {
        {1, 2, false},  // the usual loop: one step from the cursor
        {5, 6, false},
        {6, 11, false}, // 5 from the cursor against 11 from the head
        {8, 5, false},  // backwards from the cursor
        {8, 8, false},  // the cursor itself
        {8, 4, true},   // a tie goes to the head
        {10, 3, true},
        {11, 1, true},
        {0, 1, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(list.GetAt(c.cursor), c.cursor);
        Node* head = list.GetHead();
        Node* second = head->next;
        head->next = &fakes[0];
        int32_t got = list.GetAt(c.target);
        head->next = second;
        // A lookup of index 0 ties and walks from the head, so the cursor leaves any fake node
        // before the next case.
        list.GetAt(0); // leave the detour's cursor behind
        EXPECT_EQ(got < 0, c.fromHead) << c.cursor << " -> " << c.target;
        if (!c.fromHead) {
            EXPECT_EQ(got, c.target) << c.cursor << " -> " << c.target;
        }
    }
}

TEST(IndexedList, HeadInsertsAndTheCursorAfterRemovals)
{
    CIndexedList<int32_t> list;
    EXPECT_TRUE(list.InsertAt(10, 0)); // into the empty list
    EXPECT_EQ(list.GetHead()->payload, 10);
    EXPECT_TRUE(list.InsertAt(5, 0));
    // An index of -1 inserts at the front.
    EXPECT_TRUE(list.InsertAt(1, -1));
    EXPECT_EQ(list.GetHead()->payload, 1);
    EXPECT_EQ(list.GetHead()->prev, nullptr);
    EXPECT_EQ(list.GetHead()->next->prev, list.GetHead());
    // The list has 3 items, so 3 appends and 4 is refused.
    EXPECT_FALSE(list.InsertAt(99, 4)); // beyond the end

    // Removing the cursor when it is the last node leaves no cursor.
    EXPECT_EQ(list.GetAt(2), 10);
    list.RemoveAt(2);
    EXPECT_EQ(list.GetCursorIndex(), -1);
    EXPECT_TRUE(list.InsertAt(20, list.GetCount()));
    EXPECT_EQ(list.GetAt(2), 20);
    EXPECT_EQ(list.GetAt(0), 1);

    // Removing before the cursor shifts its index; removing it moves it on.
    EXPECT_EQ(list.GetAt(1), 5);
    list.RemoveAt(0);
    // The cursor stays on 5, which moves from index 1 to 0.
    EXPECT_EQ(list.GetCursorIndex(), 0);
    EXPECT_EQ(list.GetAt(1), 20);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCursorIndex(), 0);
    EXPECT_EQ(list.GetAt(0), 20);

    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetCursorIndex(), -1);
}

TEST(IndexedList, MoveToTheFront)
{
    CIndexedList<const char*> skins;
    for (const char* s : {"a", "b", "c", "d"})
        skins.Append(s);
    // Takes "c" from index 2 to the front; moving index 0 to 3 then sends it to the end.
    skins.Move(2, 0);
    const char* order[] = {"c", "a", "b", "d"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(skins.GetAt(i), order[i]);
    skins.Move(0, 3);
    EXPECT_STREQ(skins.GetAt(3), "c");
    EXPECT_STREQ(skins.GetAt(0), "a");

    CIndexedList<const char*> one;
    one.Append("x");
    one.Move(0, 0);
    EXPECT_STREQ(one.GetAt(0), "x");
}

TEST(StringList, SplitFindAndCopy)
{
    struct Case {
        const char* text;
        std::vector<const char*> lines;
    };
    // Only CRLF splits: a trailing CRLF adds an empty last line, empty text gives one empty line,
    // and a lone CR or LF stays in the text.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"", {""}},
        {"lone\rcr\nlf", {"lone\rcr\nlf"}},
        {"\r\n\r\n", {"", "", ""}},
    };
    CStringList list;
    for (const Case& c : cases) {
        // Each Split replaces the list's contents, since the counts match each case exactly.
        ASSERT_TRUE(list.Split(c.text));
        ASSERT_EQ(list.GetCount(), int32_t(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(list.GetAt(int32_t(i)), c.lines[i]) << c.text;
    }

    list.Split("Scenario01\r\nABCdef\r\nabc");
    // The second flag makes case count and the third demands the whole line: "abc" alone matches
    // inside "ABCdef", while case or whole-line matching skips to "abc".
    EXPECT_EQ(list.Find("abc", false, false), 1);
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.Find("abc", true, false), 2);
    EXPECT_EQ(list.Find("abc", false, true), 2);
    EXPECT_EQ(list.Find("scenario01", false, true), 0);
    EXPECT_EQ(list.Find("scenario01", true, true), -1);
    EXPECT_EQ(list.Find("abcdefg", false, false), -1);

    CStringList copy;
    copy.Append("old");
    // Copy replaces "old" with deep copies, so lowering the copy's text leaves the source as it
    // was.
    ASSERT_TRUE(copy.Copy(list));
    EXPECT_EQ(copy.GetCount(), 3);
    copy.GetAt(0).MakeLower();
    EXPECT_EQ(list.GetAt(0), "Scenario01");
    EXPECT_EQ(copy.GetAt(0), "scenario01");
}
