#include <gtest/gtest.h>

#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "world/ResourceSet.h"

namespace {

CResourceSet Set(std::initializer_list<int32_t> amounts)
{
    CResourceSet set;
    set.SetSize(int32_t(amounts.size()));
    int32_t i = 0;
    for (int32_t a : amounts)
        set[i++] = a;
    return set;
}

std::vector<int32_t> Amounts(const CResourceSet& set)
{
    return std::vector<int32_t>(set.begin(), set.end());
}

// A running world with the given keys for the length of a test.
struct WorldKeys {
    explicit WorldKeys(std::initializer_list<uint32_t> keys)
    {
        std::vector<uint32_t> k(keys);
        ResourceWorld::Bind(k.data(), int32_t(k.size()));
    }
    ~WorldKeys() { ResourceWorld::Unbind(); }
};

constexpr uint32_t kWood = 0x646F6F77; // "wood"

} // namespace

TEST(ResourceSet, WithoutWorldThreeDefaultKeys)
{
    CResourceSet set;
    EXPECT_EQ(Amounts(set), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(set.GetGrowStep(), 0);
    EXPECT_STREQ(CResourceSet::KeyName(0).GetText(), "gold");
    EXPECT_STREQ(CResourceSet::KeyName(1).GetText(), "metl");
    EXPECT_STREQ(CResourceSet::KeyName(2).GetText(), "ston");
    EXPECT_STREQ(CResourceSet::KeyName(7).GetText(), "gold");
    EXPECT_EQ(CResourceSet::KeyFromText("gold"), kResGold);
    EXPECT_EQ(CResourceSet::KeyFromText("metl 20"), kResMetal);
    EXPECT_EQ(CResourceSet::KeyFromText("ab"), 0x6261u); // a short text ends in zeros

    set = Set({10, 20, 30});
    EXPECT_EQ(set.IndexOfKey(kResMetal), 1);
    EXPECT_EQ(set.IndexOfKey(kResStone), 2);
    EXPECT_EQ(set.IndexOfKey(kWood), 0);
    EXPECT_EQ(set.GetAmount(kResStone), 30);
    // An unknown key reads the gold amount, while writing it changes nothing.
    EXPECT_EQ(set.GetAmount(kWood), 10);
    set.SetAmount(kWood, 99);
    EXPECT_EQ(Amounts(set), (std::vector<int32_t>{10, 20, 30}));
    set.SetAmount(kResMetal, 5);
    EXPECT_EQ(set.GetAmount(kResMetal), 5);
}

TEST(ResourceSet, WithWorldKeysLookupsFromBothEnds)
{
    WorldKeys world{kResGold, kWood, kResGold, kResStone};
    CResourceSet set;
    ASSERT_EQ(set.GetSize(), 4);
    set[0] = 1;
    set[1] = 2;
    set[2] = 3;
    set[3] = 4;
    EXPECT_EQ(set.IndexOfKey(kResGold), 2); // the highest match
    EXPECT_EQ(set.GetAmount(kResGold), 1);  // the first match
    set.SetAmount(kResGold, 50);
    EXPECT_EQ(Amounts(set), (std::vector<int32_t>{50, 2, 3, 4}));
    EXPECT_EQ(set.GetAmount(kResMetal), 0); // unknown with a world: 0
    EXPECT_EQ(set.IndexOfKey(kResMetal), 0);
    set.SetAmount(kResMetal, 9);
    EXPECT_EQ(Amounts(set), (std::vector<int32_t>{50, 2, 3, 4}));
    EXPECT_STREQ(CResourceSet::KeyName(1).GetText(), "wood");

    // A set longer than the world's key list never looks past the list.
    set.SetSize(6);
    EXPECT_EQ(set.IndexOfKey(0), 0);
    EXPECT_EQ(set.GetAmount(0), 0);
}

TEST(ResourceSet, ArithmeticFloorsAndAbsoluteFactors)
{
    CResourceSet a = Set({10, 5, 0});
    a.Subtract(Set({4, 9, 1}));
    EXPECT_EQ(Amounts(a), (std::vector<int32_t>{6, 0, 0}));
    a.Add(Set({-10, 0, 3}));
    EXPECT_EQ(Amounts(a), (std::vector<int32_t>{-4, 0, 3}));
    EXPECT_EQ(a.Total(), -1);

    CResourceSet m = Set({7, -3, 100});
    m.Multiply(-2);
    EXPECT_EQ(Amounts(m), (std::vector<int32_t>{14, -6, 200}));
    m.Divide(-4);
    EXPECT_EQ(Amounts(m), (std::vector<int32_t>{3, -1, 50})); // truncates toward zero
    m.Divide(0);                                             // no crash, no change
    EXPECT_EQ(Amounts(m), (std::vector<int32_t>{3, -1, 50}));

    // Products and sums stop at the ends of the 32-bit range.
    CResourceSet big = Set({INT32_MAX / 2 + 1, INT32_MIN, 2});
    big.Multiply(4);
    EXPECT_EQ(Amounts(big), (std::vector<int32_t>{INT32_MAX, INT32_MIN, 8}));
    big.Add(Set({1, -1, 0}));
    EXPECT_EQ(big[0], INT32_MAX);
    EXPECT_EQ(big[1], INT32_MIN);
    EXPECT_EQ(Set({INT32_MAX, INT32_MAX, 0}).Total(), INT32_MAX);
}

TEST(ResourceSet, AffordableCountAndComparisons)
{
    struct Case {
        std::initializer_list<int32_t> have, cost;
        int32_t count;
    };
    const Case cases[] = {
        {{100, 50, 0}, {30, 20, 0}, 2},
        {{100, 50, 0}, {30, 0, 5}, 0}, // the stone quotient 0 ends the walk
        {{100, 50, 0}, {0, 0, 0}, 0},  // a free cost is not unlimited
        {{100, -5, 0}, {10, 5, 0}, 0}, // a negative amount affords nothing
        {{INT32_MIN, 0, 0}, {-1, 0, 0}, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Set(c.have).AffordableCount(Set(c.cost)), c.count);

    CResourceSet have = Set({10, 10, 10});
    EXPECT_TRUE(have.Covers(Set({10, 10, 10})));
    EXPECT_FALSE(have.AnyBelow(Set({10, 10, 10})));
    EXPECT_FALSE(have.AllAbove(Set({10, 9, 9}))); // strict
    EXPECT_TRUE(have.AllAbove(Set({9, 9, 9})));
    EXPECT_TRUE(have.AnyBelow(Set({0, 11, 0})));
    EXPECT_FALSE(have.Covers(Set({0, 11, 0})));
    CResourceSet empty;
    empty.SetSize(0);
    EXPECT_TRUE(empty.Covers(have));
    EXPECT_TRUE(empty.AllAbove(have));
}

TEST(ResourceSet, StreamFormAndDamagedCounts)
{
    CResourceSet set = Set({1, -2, 0x01020304});
    std::vector<uint8_t> bytes = TestSupport::Serialized(set);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));

    // Reading resizes to the stored count.
    const uint8_t five[] = {5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
    CResourceSet read;
    CMemReader reader(five, sizeof five);
    read.Serialize(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(Amounts(read), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    // A short block keeps what was read and zeros the rest.
    CResourceSet shortRead;
    CMemReader shortReader(five, 12);
    shortRead.Serialize(shortReader);
    EXPECT_TRUE(shortReader.HasError());
    EXPECT_EQ(Amounts(shortRead), (std::vector<int32_t>{1, 2, 0, 0, 0}));

    // A count no set can hold fails the stream without reading a single amount.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
    CResourceSet damaged;
    CMemReader hugeReader(huge, sizeof huge);
    damaged.Serialize(hugeReader);
    EXPECT_TRUE(hugeReader.HasError());
    EXPECT_EQ(Amounts(damaged), (std::vector<int32_t>{0, 0, 0}));
    int32_t after = 7;
    EXPECT_FALSE(hugeReader.SerializeLong(&after));
}
