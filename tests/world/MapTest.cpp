// The world stream: the sample mission read field by field and written back byte for byte,
// the stream's quirks, condition and extra records, the mission-start order, a saved game
// written and read again, and every damaged index refused.

#include <string>
#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/MapFixture.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using WorldTest::FakeCtl;
using WorldTest::SampleMission;
using WorldTest::WriteWorld;

// Adds nothing to the fixture. The tests reach m_world, StartMission, SetRunningWorld, WriteWorld
// and Mount through it.
class MapTest : public WorldTest::MapFixture {};

// Runs the world's Serialize over a reader on the given bytes, then checks the reader's error flag
// against expectOk. The reader is local, so callers cannot see how far it got. The world is left
// however Serialize left it, even when a failure was expected.
void Read(CMap& world, const std::vector<uint8_t>& bytes, bool expectOk = true)
{
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    world.Serialize(reader);
    EXPECT_EQ(!reader.HasError(), expectOk);
}

} // namespace

// Reads the sample without restoring anything, so only the saved fields (ids, saved counts, saved
// resources) are checked here. Live objects such as owners and armies are checked in the
// mission-start test.
TEST_F(MapTest, SampleMissionReadsFieldByFieldAndWritesBackIdentical)
{
    const std::vector<uint8_t> bytes = SampleMission();
    Read(m_world, bytes);

    EXPECT_EQ(m_world.headerValue, 0u);
    // Resource keys come in stream order: gold, metal, stone. Treasuries and province resources
    // are indexed in that same order, so savedTreasury[0] of 100 becomes 100 gold after a mission
    // start.
    ASSERT_EQ(m_world.GetResourceCount(), 3);
    EXPECT_EQ(m_world.GetResourceKey(0), kResGold);
    EXPECT_EQ(m_world.GetResourceKey(1), kResMetal);
    EXPECT_EQ(m_world.GetResourceKey(2), kResStone);
    EXPECT_EQ(m_world.GetRecruitableCount(), 1);
    ASSERT_EQ(m_world.GetPlayerCount(), 1);
    const CPlayer& player = *m_world.GetPlayer(0);
    EXPECT_EQ(player.id, 0);
    EXPECT_EQ(player.capital, 0);
    EXPECT_EQ(player.savedSkills[0], 2);
    EXPECT_EQ(player.savedSkills[1], 2);
    EXPECT_EQ(player.savedSkills[2], 2);
    EXPECT_EQ(player.computer, 0);
    EXPECT_EQ(player.savedHeroValue, 0);
    ASSERT_EQ(player.unitTypes.GetSize(), 1);
    EXPECT_EQ(player.unitTypes[0], "Archer");
    ASSERT_EQ(player.army.savedCounts.GetSize(), 1);
    EXPECT_EQ(player.army.savedCounts[0], 10);
    // One treasury entry per resource, so its size follows the resource count of 3.
    ASSERT_EQ(player.savedTreasury.GetSize(), 3);
    EXPECT_EQ(player.savedTreasury[0], 100);
    EXPECT_EQ(player.savedTreasury[1], 0);
    EXPECT_EQ(m_world.secondHeaderValue, 0u);
    EXPECT_EQ(m_world.firstConditionKind, 0u);
    EXPECT_EQ(m_world.secondConditionKind, 0u);

    ASSERT_EQ(m_world.GetProvinceCount(), 2);
    const CProvince& north = *m_world.GetProvince(0);
    ASSERT_EQ(north.savedResources.GetSize(), 3);
    EXPECT_EQ(north.savedResources[0], 5);
    EXPECT_EQ(north.savedResources[1], 1);
    EXPECT_EQ(north.savedResources[2], 1);
    EXPECT_EQ(north.ownerId, 0);
    EXPECT_EQ(north.castled, 1);
    EXPECT_EQ(north.castle.packedFlags, 0);
    EXPECT_EQ(north.castle.buildings, 0);
    EXPECT_EQ(north.castle.condition, 100);
    EXPECT_EQ(north.mapRect.GetLeft(), 0);
    EXPECT_EQ(north.mapRect.GetRight(), 99);
    EXPECT_EQ(north.mapRect.GetBottom(), 99);
    EXPECT_EQ(north.GetCastlePoint(), Point(50, 50));
    EXPECT_EQ(north.GetArmyPoint(), Point(40, 60));
    EXPECT_EQ(north.garrisoned, 1);
    ASSERT_EQ(north.garrison.savedCounts.GetSize(), 1);
    EXPECT_EQ(north.garrison.savedCounts[0], 5);
    ASSERT_EQ(north.neighbours.GetSize(), 1);
    EXPECT_EQ(north.neighbours[0], 1);

    const CProvince& south = *m_world.GetProvince(1);
    EXPECT_EQ(south.savedResources[0], 3);
    // 255 marks a province with no owner. After a mission start its owner pointer is null.
    EXPECT_EQ(south.ownerId, 255);
    EXPECT_EQ(south.castled, 0);
    EXPECT_EQ(south.mapRect.GetLeft(), 100);
    EXPECT_EQ(south.mapRect.GetRight(), 199);
    EXPECT_EQ(south.GetCastlePoint(), Point(150, 50));
    EXPECT_EQ(south.garrisoned, 0);
    EXPECT_EQ(south.garrison.savedCounts.GetSize(), 1); // sized though no counts came
    EXPECT_EQ(south.neighbours[0], 0);
    EXPECT_EQ(m_world.GetExtraCount(), 0);

    // Written back without restoring: the saved forms go out as they came in.
    const std::vector<uint8_t> out = TestSupport::Serialized(m_world);
    // 110 is the size of the whole sample. The written stream must match it byte for byte, not
    // merely in length.
    EXPECT_EQ(out.size(), 110u);
    EXPECT_EQ(out, bytes);
}

// The sizer and the writer must agree on 16 bytes for a world with no resources, players,
// provinces or extras.
TEST_F(MapTest, EmptyWorldIsSixteenBytes)
{
    CMap empty;
    CStreamSizer sizer;
    empty.Serialize(sizer);
    ASSERT_EQ(sizer.Size(), 16u);
    // Pre-filled with 0xEE so that any byte the writer skips would show up in the comparison
    // against all zeros.
    std::vector<uint8_t> out(16, 0xEE);
    CMemWriter writer(out.data(), 16);
    empty.Serialize(writer);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0));

    CMap read;
    Read(read, out);
    EXPECT_EQ(read.GetPlayerCount(), 0);
    EXPECT_EQ(read.GetProvinceCount(), 0);
    // A world with nothing in it still passes the index check, because there is no index to be out
    // of range.
    EXPECT_TRUE(read.CheckIndices());
}

TEST_F(MapTest, StreamQuirks)
{
    // The byte after each key is written as the resource count and ignored when read.
    std::vector<uint8_t> bytes = SampleMission();
    // The two altered bytes follow resource keys: one becomes 0x77 and one becomes zero. The
    // writer still emits the count, so the output equals the untouched sample.
    bytes[9] = 0x77;
    bytes[14] = 0x00;
    CMap altered;
    Read(altered, bytes);
    EXPECT_EQ(TestSupport::Serialized(altered), SampleMission());

    // A coordinate of -1 goes out as FFFF; a read replaces only the low 12 bits.
    CMap world;
    Read(world, SampleMission());
    CProvince& north = *world.GetProvince(0);
    // Only the left edge of the north province is changed. Offsets 62 and 63 hold it in the
    // written stream.
    north.mapRect.SetLeft(-1);
    std::vector<uint8_t> out = TestSupport::Serialized(world);
    EXPECT_EQ(out[62], 0xFF);
    EXPECT_EQ(out[63], 0xFF);
    out[62] = 0x23;
    out[63] = 0x71;
    // Worked trace: the raw value starts as 0x5000, and the stream now carries 0x7123
    // little-endian. The read keeps the top nibble 5 and takes 0x123 from the stream, giving
    // 0x5123. The 7 is discarded.
    north.mapRect.SetRaw(0, 0x5000);
    Read(world, out);
    EXPECT_EQ(world.GetProvince(0)->mapRect.Raw(0), 0x5123);
}

// Each table row pairs a first and second condition kind with the number of condition bytes the
// first kind puts in the stream. The row {5, 3, 0} writes no first-condition data and no
// second-condition data.
TEST_F(MapTest, ConditionAndExtraRecordsTravelUnchanged)
{
    struct Kinds {
        uint32_t first;
        uint32_t second;
        uint32_t bytes; // of the condition data in the stream
    };
    const Kinds table[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 4 + 2}, {3, 0, 3 + 2}, {4, 0, 1}, {5, 3, 0}};
    for (const Kinds& kinds : table) {
        // Labels the row as first * 10 + second, so {2, 2} shows as 22 and {5, 3} as 53.
        SCOPED_TRACE(kinds.first * 10 + kinds.second);
        CMap world;
        Read(world, SampleMission());
        world.firstConditionKind = kinds.first;
        world.firstCondition.byteA = 11;
        world.firstCondition.byteB = 12;
        world.firstCondition.army.savedCounts.SetSize(1);
        // 70000 does not fit in 16 bits. It must survive the round trip, so this count is not
        // narrowed on the way out.
        world.firstCondition.army.savedCounts[0] = 70000;
        world.firstCondition.byteC = 13;
        world.firstCondition.byteD = 14;
        world.firstCondition.bytes.SetSize(3);
        world.firstCondition.bytes[1] = 15;
        world.firstCondition.byteE = 16;
        world.firstCondition.byteF = 17;
        world.firstCondition.byteG = 18;
        world.secondConditionKind = kinds.second;
        world.secondConditionByte = 19;
        world.secondConditionValue = 2020;
        // The count is set after reading, so all three extras are new records filled in below.
        // Extras 0 and 1 have kinds 0 and 1 and carry resource bytes; extra 2 has kind 2.
        ASSERT_TRUE(world.SetExtraCount(3));
        for (int32_t i = 0; i < 3; ++i) {
            MapExtraRecord& extra = *world.GetExtra(i);
            extra.value = uint16_t(500 + i);
            extra.kind = uint8_t(i);
            extra.playerBytes.SetSize(1);
            extra.playerBytes[0] = uint8_t(30 + i);
            extra.firstResources.SetSize(3);
            extra.firstResources[2] = 40;
            extra.secondResources.SetSize(3);
            extra.secondResources[0] = 41;
        }
        const std::vector<uint8_t> out = TestSupport::Serialized(world);
        // Only second kinds 1 and 2 add data, one and two bytes. Every other kind adds none.
        const uint32_t second = kinds.second == 1 ? 1 : kinds.second == 2 ? 2 : 0;
        // Extras: value 2 + player byte 1 + kind 1, plus three resource bytes for kinds 0, 1.
        EXPECT_EQ(out.size(), 110u - 1 + kinds.bytes + second + 4 * 3 + 3 * 2);

        CMap read;
        Read(read, out);
        EXPECT_EQ(read.firstConditionKind, kinds.first);
        EXPECT_EQ(read.secondConditionKind, kinds.second);
        EXPECT_EQ(read.GetExtra(0)->firstResources[2], 40);
        EXPECT_EQ(read.GetExtra(1)->secondResources[0], 41);
        EXPECT_EQ(read.GetExtra(2)->playerBytes[0], 32);
        // A world read from the output must write the same bytes again, so no field set above is
        // lost or reordered.
        EXPECT_EQ(TestSupport::Serialized(read), out);
    }
}

// StartMission reads the sample and restores it. This test checks the live objects built from the
// saved fields.
TEST_F(MapTest, MissionStartRestoresPlayersAndProvinces)
{
    ASSERT_TRUE(StartMission(m_world, SampleMission()));

    const CPlayer& player = *m_world.GetPlayer(0);
    EXPECT_EQ(player.colour, 0);
    EXPECT_EQ(player.human, 1);
    ASSERT_NE(player.GetController(), nullptr);
    EXPECT_TRUE(player.GetController()->IsHuman());
    // One controller is created for the single player.
    EXPECT_EQ(FakeCtl::made, 1);
    ASSERT_EQ(player.army.GetCount(), 1);
    EXPECT_EQ(player.army.GetAt(0)->count, 10);
    EXPECT_EQ(player.army.GetAt(0)->GetUnitType(), CUnitMgr::FindByName("archer"));
    EXPECT_EQ(player.army.GetAt(0)->strength, 10); // whole front unit
    ASSERT_EQ(player.treasury.GetSize(), 3);
    // The restored treasury is looked up by resource key, not by position.
    EXPECT_EQ(player.treasury.GetAmount(kResGold), 100);
    EXPECT_EQ(player.armyLocation, 0);
    EXPECT_EQ(player.trait, 128);
    EXPECT_EQ(player.hero.standing.whole, 3);
    EXPECT_EQ(player.hero.standing.fraction, 25);
    EXPECT_EQ(player.hero.owner, &player);

    const CProvince& north = *m_world.GetProvince(0);
    EXPECT_EQ(north.index, 0);
    EXPECT_EQ(north.owner, &player);
    // The player's capital is 0, which is north's index, so only north's castle is marked as the
    // capital.
    EXPECT_EQ(north.castle.capital, 1);
    EXPECT_EQ(north.castle.pending, CCastle::kNone);
    EXPECT_EQ(north.castle.province, &north);
    ASSERT_EQ(north.garrison.GetCount(), 1);
    EXPECT_EQ(north.garrison.GetAt(0)->count, 5);
    EXPECT_EQ(north.resources.GetAmount(kResGold), 5);
    EXPECT_EQ(north.resources.GetAmount(kResStone), 1);
    // The screen rectangles match halving the map rectangles: a map right edge of 99 gives 49, and
    // south's map left edge of 100 gives 50.
    EXPECT_EQ(north.screenRect.GetRight(), 49);

    const CProvince& south = *m_world.GetProvince(1);
    EXPECT_EQ(south.index, 1);
    EXPECT_EQ(south.owner, nullptr);
    EXPECT_EQ(south.garrison.GetCount(), 0);
    EXPECT_EQ(south.castle.capital, 0);
    EXPECT_EQ(south.screenRect.GetLeft(), 50);

    ASSERT_NE(g_provGraph, nullptr);
    // g_provGraph is built from the neighbour lists. North and south name each other, so south is
    // one step from north.
    EXPECT_TRUE(g_provGraph->DistancesAll(0, 0));
    EXPECT_EQ(g_provGraph->GetDistance(1), 1);
    EXPECT_EQ(m_world.GetPlayer(m_world.GetCurrentPlayerIndex()), &player);
}

TEST_F(MapTest, ProvinceWithoutOwnerDropsWhateverGarrisonTheStreamHeld)
{
    std::vector<uint8_t> bytes = SampleMission();
    // Offset 106 is south's garrison flag. The four inserted bytes are a count of 7, the same
    // four-byte width the sample uses for north's garrison of 5.
    bytes[106] = 1; // the neutral province claims a garrison of 7
    bytes.insert(bytes.begin() + 107, {7, 0, 0, 0});
    ASSERT_TRUE(StartMission(m_world, bytes));
    CProvince& south = *m_world.GetProvince(1);
    EXPECT_EQ(south.owner, nullptr);
    EXPECT_EQ(south.garrisoned, 0);
    EXPECT_EQ(south.garrison.GetCount(), 0);
    EXPECT_EQ(south.garrison.savedCounts.GetSize(), 0);
    // RestoreAfterLoad sets the capital flag again from the players, so a hand-set 1 on the
    // neutral province goes back to 0.
    south.castle.capital = 1;
    ASSERT_TRUE(m_world.RestoreAfterLoad());
    EXPECT_EQ(south.castle.capital, 0);
    // Writing drops both the flag and the four count bytes, so the output equals the unmodified
    // 110-byte sample.
    EXPECT_EQ(WriteWorld(m_world), SampleMission()); // saved without the counts
}

TEST_F(MapTest, ComputerBytesChooseControllersAndCounts)
{
    std::vector<uint8_t> bytes = SampleMission();
    bytes[27] = 0x80; // computer by default, but selectable
    bytes[28] = 2;    // the second start standing
    ASSERT_TRUE(StartMission(m_world, bytes));
    const CPlayer& player = *m_world.GetPlayer(0);
    EXPECT_EQ(player.human, 0);
    ASSERT_NE(player.GetController(), nullptr);
    EXPECT_FALSE(player.GetController()->IsHuman());
    EXPECT_EQ(player.hero.standing.whole, 7);
    EXPECT_EQ(player.hero.standing.fraction, 50);
    EXPECT_EQ(m_world.GetMaxHumanPlayers(), 1); // none is human: reported as 1
    EXPECT_EQ(m_world.CountSelectablePlayers(), 1);
    // 0x05 is an ordinary computer byte without the 0x80 bit, so no player is counted as
    // selectable.
    bytes[27] = 0x05;
    CMap other;
    Read(other, bytes);
    EXPECT_EQ(other.CountSelectablePlayers(), 0);
    EXPECT_EQ(other.GetProvinceOwnerId(0), 0);
    EXPECT_EQ(other.GetProvinceOwnerId(1), 255);
    // An index past the provinces answers 255, the same as no owner, rather than failing.
    EXPECT_EQ(other.GetProvinceOwnerId(200), 255);
}

TEST_F(MapTest, SavedGameWrittenAndReadAgainByteForByte)
{
    // Two unit types, so the order of the arriving recruits shows.
    CMap world;
    // The world being built is the running world only while it is sized and filled. m_world takes
    // that role back before the mission is started.
    SetRunningWorld(&world);
    // Two players and three provinces, matching the loops below.
    ASSERT_TRUE(WorldTest::SizeWorld(world, 2, 3));
    for (int32_t p = 0; p < 2; ++p) {
        CPlayer& player = *world.GetPlayer(p);
        player.computer = uint8_t(p); // player 1 is a computer
        player.army.savedCounts.SetSize(2);
        player.army.savedCounts[0] = 4 + p;
        player.army.savedCounts[1] = 6;
        player.savedTreasury.SetSize(3);
        player.savedTreasury[0] = uint16_t(300 + p);
    }
    for (int32_t v = 0; v < 3; ++v) {
        CProvince& province = *world.GetProvince(v);
        province.savedResources.SetSize(3);
        province.savedResources[0] = uint8_t(v + 1);
        // Provinces 0 and 1 go to players 0 and 1. Province 2 is neutral, so its garrison counts
        // are dropped on start.
        province.ownerId = v < 2 ? uint8_t(v) : 255;
        province.castled = v == 0;
        province.castle.condition = 80;
        province.garrisoned = v < 2;
        province.garrison.savedCounts.SetSize(2);
        province.garrison.savedCounts[1] = 3;
        province.neighbours.SetSize(1);
        // The neighbours form a ring: 0 to 1, 1 to 2, 2 to 0.
        province.neighbours[0] = uint8_t((v + 1) % 3);
    }
    const std::vector<uint8_t> mission = TestSupport::Serialized(world);
    SetRunningWorld(&m_world);
    // Cleared before it goes out of scope, because m_world is running now.
    world.Clear();

    ASSERT_TRUE(StartMission(m_world, mission));
    CPlayer& first = *m_world.GetPlayer(0);
    first.name = "Aldra";
    first.taxRate = 60;
    first.army.GetAt(0)->recruits = 7;
    first.army.GetAt(1)->recruits = 9;
    first.hero.experience = 300;
    first.hero.stealth = 5;
    first.stats.victories = 3;
    first.stats.incomeStanding = 77;
    first.treasury.SetAmount(kResGold, 1234);
    m_world.GetProvince(0)->castle.gate = 33;
    m_world.GetProvince(0)->battleSeed = 9;
    m_world.GetProvince(1)->garrison.GetAt(0)->recruits = 2;
    m_world.GetPlayer(1)->DeleteController(); // out of the game
    // The true flag appends the game state after the mission bytes.
    const std::vector<uint8_t> saved = WriteWorld(m_world, true);

    CMap loaded;
    SetRunningWorld(&loaded);
    CMemReader reader;
    // StartMission leaves this reader just past the mission part. SerializeState continues from
    // there and must consume exactly the rest of the saved bytes.
    ASSERT_TRUE(StartMission(loaded, saved, &reader));
    ASSERT_TRUE(loaded.SerializeState(reader));
    EXPECT_EQ(reader.Position(), saved.size());
    const CPlayer& back = *loaded.GetPlayer(0);
    EXPECT_EQ(back.name, "Aldra");
    EXPECT_EQ(back.hero.name, "Aldra"); // heroes go by their player's name after a load
    EXPECT_EQ(back.taxRate, 60);
    EXPECT_EQ(back.army.GetAt(0)->recruits, 7);
    EXPECT_EQ(back.army.GetAt(1)->recruits, 9);
    EXPECT_EQ(back.hero.experience, 300);
    EXPECT_EQ(back.hero.stealth, 5);
    EXPECT_EQ(back.stats.victories, 3);
    EXPECT_EQ(back.stats.incomeStanding, 77);
    EXPECT_EQ(back.treasury.GetAmount(kResGold), 1234);
    EXPECT_NE(back.GetController(), nullptr);
    // A player whose controller was deleted comes back without one instead of getting a new
    // controller.
    EXPECT_EQ(loaded.GetPlayer(1)->GetController(), nullptr);
    EXPECT_EQ(loaded.GetProvince(0)->castle.gate, 33);
    EXPECT_EQ(loaded.GetProvince(0)->battleSeed, 9);
    EXPECT_EQ(loaded.GetProvince(1)->garrison.GetAt(0)->recruits, 2);
    EXPECT_EQ(WriteWorld(loaded, true), saved);
    // Cleared while it is still the running world, then m_world is made running again.
    loaded.Clear();
    SetRunningWorld(&m_world);
}

TEST_F(MapTest, DamagedIndicesAreRefused)
{
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each row names an offset in the sample and a value that puts one index out of range. The
    // offsets are the player's capital, the two provinces' owners, north's neighbour, and south's
    // neighbour.
    const Case table[] = {
        {"capital past the provinces", 23, 2},
        {"owner that is no player", 57, 3},
        {"neutral province given to no player", 88, 3},
        {"neighbour past the provinces", 84, 2},
        {"second neighbour list", 108, 5},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = SampleMission();
        bytes[c.offset] = c.value;
        CMap world;
        Read(world, bytes);
        EXPECT_FALSE(world.CheckIndices());
        EXPECT_FALSE(world.RestoreAfterLoad());
        // A refused restore changes nothing: no controller is made and no owner pointer is set.
        EXPECT_EQ(world.GetPlayer(0)->GetController(), nullptr); // nothing restored
        EXPECT_EQ(world.GetProvince(0)->owner, nullptr);
    }

    // Two players with one id.
    CMap twins;
    // Newly added players share one id until one of them is changed, so the pair fails the check
    // until player 1 gets id 1.
    ASSERT_TRUE(twins.SetPlayerCount(2));
    EXPECT_FALSE(twins.CheckIndices());
    twins.GetPlayer(1)->id = 1;
    EXPECT_TRUE(twins.CheckIndices());
    // Index 2 is one past the two players and is refused.
    EXPECT_FALSE(twins.SetCurrentPlayerIndex(2));

    // A unit type the database does not know.
    std::vector<uint8_t> bytes = SampleMission();
    // Changes one letter of the unit type name "Archer", so the database cannot find the type.
    bytes[33] = 'X';
    CMap unknown;
    SetRunningWorld(&unknown);
    Read(unknown, bytes);
    EXPECT_FALSE(unknown.RestoreAfterLoad());
    EXPECT_EQ(unknown.GetPlayer(0)->army.GetCount(), 0);
    unknown.Clear();
    SetRunningWorld(&m_world);
}

// The mission part is the 110-byte sample, so the player's state begins at that offset in the
// saved stream.
TEST_F(MapTest, DamagedStateIsRefused)
{
    ASSERT_TRUE(StartMission(m_world, SampleMission()));
    std::vector<uint8_t> saved = WriteWorld(m_world, true);
    const size_t state = SampleMission().size();
    // Both 2, one past the two provinces, and 254 are refused as capitals. The reader's error flag
    // is set in each case.
    for (uint8_t capital : {uint8_t(2), uint8_t(254)}) {
        std::vector<uint8_t> bytes = saved;
        bytes[state + 2 + 1 + 1] = capital; // location, empty name, tax rate, capital
        CMemReader reader;
        ASSERT_TRUE(StartMission(m_world, bytes, &reader));
        EXPECT_FALSE(m_world.SerializeState(reader));
        EXPECT_TRUE(reader.HasError());
    }
    std::vector<uint8_t> bytes = saved;
    // The first state byte is the low byte of the army location. 0x30 makes it 48 with only two
    // provinces.
    bytes[state] = 0x30; // army location 48 of 2 provinces
    CMemReader reader;
    ASSERT_TRUE(StartMission(m_world, bytes, &reader));
    EXPECT_FALSE(m_world.SerializeState(reader));
}

TEST_F(MapTest, LoadFromResourceRefusesShortOrDamagedStreams)
{
    std::vector<PackBuilder::Item> items;
    WorldTest::AddUnit(items, "Archer", 10);
    const std::vector<uint8_t> sample = SampleMission();
    items.push_back({"Scenarios/s/Mission001/mission.dat", std::string(sample.begin(), sample.end())});
    // Cuts of 0, 3, 40 and 109 bytes. The last is one byte short of the whole sample.
    for (size_t n : {size_t(0), size_t(3), size_t(40), size_t(109)})
        items.push_back({"Scenarios/s/Short" + std::to_string(n) + "/mission.dat", std::string(sample.begin(), sample.begin() + long(n))});
    std::vector<uint8_t> damaged = sample;
    damaged[23] = 9; // capital
    items.push_back({"Scenarios/s/Damaged/mission.dat", std::string(damaged.begin(), damaged.end())});
    // The unit database and the generic resources are released before the pack is mounted.
    CUnitMgr::Release();
    CResourceMgr::DoneGeneric();
    Mount(items);

    CMap preview; // not the running world
    // Entries are mounted with .dat and loaded by the name without it.
    EXPECT_TRUE(preview.LoadFromResource("/Scenarios/s/Mission001/mission"));
    EXPECT_EQ(preview.GetPlayerCount(), 1);
    EXPECT_EQ(preview.GetProvinceCount(), 2);
    EXPECT_EQ(preview.GetMaxHumanPlayers(), 1);
    EXPECT_FALSE(preview.LoadFromResource("/Scenarios/s/Missing/mission"));
    for (const char* name : {"Short0", "Short3", "Short40", "Short109", "Damaged"}) {
        SCOPED_TRACE(name);
        // A good mission is loaded before each bad one, so the checks below show that a refused
        // load empties a filled world.
        ASSERT_TRUE(preview.LoadFromResource("/Scenarios/s/Mission001/mission"));
        EXPECT_FALSE(preview.LoadFromResource(CString("/Scenarios/s/") + name + "/mission"));
        // A refused world is left empty, every count with it.
        EXPECT_EQ(preview.GetResourceCount(), 0);
        EXPECT_EQ(preview.GetRecruitableCount(), 0);
        EXPECT_EQ(preview.GetPlayerCount(), 0);
        EXPECT_EQ(preview.GetProvinceCount(), 0);
        EXPECT_EQ(preview.GetExtraCount(), 0);
        EXPECT_EQ(preview.headerValue, 0u);
    }

    // Every cut of the sample fails the reader: no prefix passes as a whole world.
    for (size_t n = 0; n < sample.size(); ++n) {
        CMap world;
        CMemReader reader(sample.data(), uint32_t(n));
        world.Serialize(reader);
        EXPECT_TRUE(reader.HasError()) << n;
    }
}

TEST_F(MapTest, RecordsKeepTheirAddressesWhileListsGrow)
{
    ASSERT_TRUE(StartMission(m_world, SampleMission()));
    CPlayer* player = m_world.GetPlayer(0);
    CProvince* province = m_world.GetProvince(0);
    // Growing to 60 players and 200 provinces must not move existing records. The hero, castle and
    // owner back pointers must still point at them.
    ASSERT_TRUE(m_world.SetPlayerCount(60));
    ASSERT_TRUE(m_world.SetProvinceCount(200));
    EXPECT_EQ(m_world.GetPlayer(0), player);
    EXPECT_EQ(m_world.GetProvince(0), province);
    EXPECT_EQ(player->hero.owner, player);
    EXPECT_EQ(province->castle.province, province);
    EXPECT_EQ(province->owner, player);
    // A province added by the resize gets its castle's back pointer too.
    EXPECT_EQ(m_world.GetProvince(199)->castle.province, m_world.GetProvince(199));
    // Index 60 is one past the last player, and -1 is before the first province. Both give null.
    EXPECT_EQ(m_world.GetPlayer(60), nullptr);
    EXPECT_EQ(m_world.GetProvince(-1), nullptr);
}

TEST_F(MapTest, MapBlockListReadsAndReplaces)
{
    const std::vector<uint8_t> bytes = {0x40, 0x01, 0xF0, 0x00, 0x02, // values, 2 columns
                                        0x01, 0x02, 0x03, 0x00, 0x1F, 0x07, // column 0: one block, 2 entries
                                        0x00};                             // column 1: no blocks
    MapBlockList list;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    list.Serialize(reader);
    ASSERT_FALSE(reader.HasError());
    // The two value fields are little-endian: 40 01 gives 0x140, and F0 00 gives 0xF0.
    EXPECT_EQ(list.firstValue, 0x140);
    EXPECT_EQ(list.secondValue, 0xF0);
    ASSERT_EQ(list.columns.GetSize(), 2);
    ASSERT_EQ(list.columns[0]->blocks.GetSize(), 1);
    const MapBlock& block = *list.columns[0]->blocks[0];
    ASSERT_EQ(block.entries.GetSize(), 2);
    EXPECT_EQ(block.entries[0]->region, 3);
    EXPECT_EQ(block.entries[0]->province, 0);
    EXPECT_EQ(list.columns[1]->blocks.GetSize(), 0);
    EXPECT_TRUE(list.CheckIndices(1));  // region 31 names no province
    // The first entry names province 0, so an argument of 0 refuses the list.
    EXPECT_FALSE(list.CheckIndices(0));

    std::vector<uint8_t> out(bytes.size());
    CMemWriter writer(out.data(), uint32_t(out.size()));
    list.Serialize(writer);
    // Writing the list back must give the same 12 bytes.
    EXPECT_EQ(out, bytes);

    // Reading again replaces the columns (the sanitizer sees any leak); a count of 0 is empty.
    const std::vector<uint8_t> empty = {0, 0, 0, 0, 0};
    CMemReader again(empty.data(), uint32_t(empty.size()));
    list.Serialize(again);
    EXPECT_EQ(list.columns.GetSize(), 0);
    // A short list is dropped whole.
    CMemReader shortReader(bytes.data(), uint32_t(bytes.size() - 2));
    list.Serialize(shortReader);
    EXPECT_TRUE(shortReader.HasError());
    // After a failed read the list keeps none of its columns.
    EXPECT_EQ(list.columns.GetSize(), 0);
}

TEST_F(MapTest, OwnerColourIsTheOwnersFlagColourOrSixForNoOwner)
{
    CMap world;
    ASSERT_TRUE(world.SetPlayerCount(2));
    ASSERT_TRUE(world.SetProvinceCount(5));
    world.GetPlayer(0)->colour = 3;
    world.GetPlayer(1)->colour = 9; // a colour no ramp has
    // Owners: player 0, player 1, a player id that does not exist, no owner, and player 0 again.
    const uint8_t owners[5] = {0, 1, 2, CProvince::kNoOwner, 0};
    for (int32_t i = 0; i < 5; ++i)
        world.GetProvince(i)->ownerId = owners[i];
    // Player 1's colour 9 has no ramp, so it falls back to 6, the same as a missing player or no
    // owner.
    const uint8_t expected[5] = {3, 6, 6, 6, 3};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(world.OwnerColour(i), expected[i]) << i;
    // Indices outside the five provinces also give 6.
    EXPECT_EQ(world.OwnerColour(-1), 6);
    EXPECT_EQ(world.OwnerColour(5), 6);
}
