// Player statistics in their sized stream form, for each archive version the saves carry:
// 9 and 8 (size, retreats, standings), 7 (no retreats), 6 (no size and no standings, one
// set and one army more that are dropped); trailing fields of a later version are skipped.

#include <vector>

#include "core/PackFormat.h"
#include "tests/world/MapFixture.h"
#include "world/PlayerStats.h"
#include "world/Squad.h"

namespace {

class PlayerStatsTest : public WorldTest::MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        SetRunningWorld(nullptr); // sets of three: gold, metl, ston
    }

    void Fill(CPlayerStats& stats)
    {
        stats.taxes.SetAmount(kResGold, 11);
        stats.spent.SetAmount(kResMetal, 12);
        stats.stolen.SetAmount(kResStone, 13);
        stats.theft.SetAmount(kResGold, 14);
        CSquad squad;
        squad.SetUnitType(CUnitMgr::FindByName("Archer"));
        squad.count = 5;
        stats.recruited.AddSquadCopy(squad);
        squad.count = 7;
        stats.killed.AddSquadCopy(squad);
        stats.battles = 6;
        stats.victories = 3;
        stats.defeats = 2;
        stats.retreats = 1;
        stats.incomeStanding = 80;
        stats.strengthStanding = -5;
    }

    std::vector<uint8_t> Write(CPlayerStats& stats, int32_t version)
    {
        CStreamSizer sizer;
        sizer.SetVersion(version);
        stats.SerializeSized(sizer);
        std::vector<uint8_t> bytes(sizer.Size());
        CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
        writer.SetVersion(version);
        stats.SerializeSized(writer);
        EXPECT_FALSE(writer.HasError());
        return bytes;
    }
};

} // namespace

TEST_F(PlayerStatsTest, VersionLayouts)
{
    // Four sets of 16 bytes, empty armies of 4 bytes, one squad "Archer" 4 + 7 + 8, counters.
    const uint32_t body = 4 * 16 + 19 + 4 + 12 + 19 + 3 * 4;
    const struct {
        int32_t version;
        uint32_t size;
        bool sized;
        bool retreats;
        bool standings;
    } table[] = {
        {9, 4 + body + 4 + 4, true, true, true},
        {8, 4 + body + 4 + 4, true, true, true},
        {7, 4 + body + 4, true, false, true},
        {6, body + 16 + 4, false, false, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.version);
        CPlayerStats stats;
        Fill(stats);
        std::vector<uint8_t> bytes = Write(stats, row.version);
        ASSERT_EQ(bytes.size(), row.size);
        if (row.sized) {
            // The size counts itself and is always measured as version 9 writes the body;
            // a file of an older version carries its own length there.
            EXPECT_EQ(PackFormat::ReadU32(bytes.data()), table[0].size);
            for (int i = 0; i < 4; ++i)
                bytes[size_t(i)] = uint8_t(row.size >> (8 * i));
        }

        CPlayerStats back;
        CMemReader reader(bytes.data(), uint32_t(bytes.size()));
        reader.SetVersion(row.version);
        back.SerializeSized(reader);
        ASSERT_FALSE(reader.HasError());
        EXPECT_EQ(reader.Position(), bytes.size());
        EXPECT_EQ(back.taxes.GetAmount(kResGold), 11);
        EXPECT_EQ(back.theft.GetAmount(kResGold), 14);
        ASSERT_EQ(back.recruited.GetCount(), 1);
        EXPECT_EQ(back.recruited.GetAt(0)->count, 5);
        ASSERT_EQ(back.killed.GetCount(), 1);
        EXPECT_EQ(back.killed.GetAt(0)->count, 7);
        EXPECT_EQ(back.victories, 3);
        EXPECT_EQ(back.defeats, 2);
        EXPECT_EQ(back.retreats, row.retreats ? 1 : 0);
        EXPECT_EQ(back.incomeStanding, row.standings ? 80 : 0);
        EXPECT_EQ(back.strengthStanding, row.standings ? -5 : 0);
    }
}

TEST_F(PlayerStatsTest, VersionSixDropsItsExtraSetAndArmy)
{
    // Written by hand: sets 1..5 (the fifth is dropped), armies: recruited, joined, dropped.
    std::vector<uint8_t> bytes;
    auto dword = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    for (uint32_t set = 1; set <= 5; ++set) {
        dword(1);
        dword(set * 100);
    }
    for (int army = 0; army < 3; ++army)
        dword(0);
    dword(4); // battles
    dword(3); // victories
    dword(1); // defeats
    for (int army = 0; army < 4; ++army)
        dword(0);
    CPlayerStats stats;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    reader.SetVersion(6);
    stats.SerializeSized(reader);
    ASSERT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(stats.theft.GetSize(), 1);
    EXPECT_EQ(stats.theft[0], 400);
    EXPECT_EQ(stats.battles, 4);
    EXPECT_EQ(stats.victories, 3);
    EXPECT_EQ(stats.defeats, 1);
}

TEST_F(PlayerStatsTest, LaterFieldsAreSkippedByTheBodySize)
{
    CPlayerStats stats;
    Fill(stats);
    std::vector<uint8_t> bytes = Write(stats, 9);
    const uint32_t size = uint32_t(bytes.size()) + 6;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = uint8_t(size >> (8 * i));
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6});   // fields of a later version
    bytes.insert(bytes.end(), {0xAB, 0xCD, 0, 0}); // whatever follows the record
    CPlayerStats back;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    back.SerializeSized(reader);
    uint32_t next = 0;
    ASSERT_TRUE(reader.SerializeDword(&next));
    EXPECT_EQ(next, 0xCDABu);
    EXPECT_EQ(back.strengthStanding, -5);

    // A body size past the end fails the reader instead of running on.
    for (uint32_t damaged : {uint32_t(bytes.size()) + 1, 0xFFFFFFF0u}) {
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = uint8_t(damaged >> (8 * i));
        CMemReader bad(bytes.data(), uint32_t(bytes.size()));
        CPlayerStats lost;
        lost.SerializeSized(bad);
        EXPECT_TRUE(bad.HasError());
    }
}

// A save may carry any tally; the next battle or retreat keeps the largest count.
TEST_F(PlayerStatsTest, BattleTalliesStopAtTheLargestCount)
{
    CPlayerStats winner, loser;
    winner.victories = INT32_MAX;
    loser.defeats = INT32_MAX - 1;
    loser.retreats = INT32_MAX;
    CPlayerStats::CountBattle(winner, loser);
    CPlayerStats::CountBattle(winner, loser);
    loser.CountRetreat();
    EXPECT_EQ(winner.victories, INT32_MAX);
    EXPECT_EQ(loser.defeats, INT32_MAX);
    EXPECT_EQ(loser.retreats, INT32_MAX);
    EXPECT_EQ(winner.defeats, 0);
    EXPECT_EQ(loser.victories, 0);
}
