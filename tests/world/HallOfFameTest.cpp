// Hall of fame: scores from the rules' rows, qualification and replacement across the
// difficulties' tables, the exchange sort's order of ties, the four table files byte for
// byte, and damaged or truncated files at start-up.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/PathMgr.h"
#include "core/Stream.h"
#include "tests/world/WorldFixture.h"
#include "world/HallOfFame.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "tests/world/SessionValues.h"

namespace {

using Items = std::vector<PackBuilder::Item>;

// The running mission's path, set in SetUp. NewEntry uses it unless told otherwise.
const char* const kMission = "/Scenarios/scenario01/Mission001";

// Little-endian bytes as the files hold them.
struct Bytes {
    std::string s;
    // The u16 and u32 writers all go through raw.
    Bytes& u16(uint16_t v) { return raw(v, 2); }
    Bytes& u32(uint32_t v) { return raw(v, 4); }
    Bytes& str(const std::string& v) { s += v; s += '\0'; return *this; }
    // A counted list: the count, then each amount as 32 bits.
    Bytes& set(std::vector<int32_t> amounts)
    {
        u32(uint32_t(amounts.size()));
        for (int32_t a : amounts)
            u32(uint32_t(a));
        return *this;
    }
    // Writes the lowest n bytes of v, low byte first.
    Bytes& raw(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
};

// "/Rules/hof": table size and four rows of base and w0..w12.
std::string RulesText(int tableSize, const std::vector<std::vector<int>>& rows)
{
    // A [config] section with the table size, then [constants] with each row's fourteen numbers.
    // Each row is preceded by a comment line, which the parser must skip.
    std::string text = "[config]\r\n" + std::to_string(tableSize) + "\r\n[constants]\r\n";
    for (const auto& row : rows) {
        text += "// row\r\n";
        for (int v : row)
            text += std::to_string(v) + "\r\n";
    }
    return text;
}

//                          base  w0  w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12
const std::vector<int> kRow0{1000, 20, 10, 5, 2, 1, 2, 1, 3, 1, 2, 4, 0, 0};
// Row 1 has all weights 0, so at difficulty 1 every entry scores exactly 500, or whatever base a
// test sets.
const std::vector<int> kRow1{500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Differs from row 0 only in w12.
const std::vector<int> kRow2{1000, 20, 10, 5, 2, 1, 2, 1, 3, 1, 2, 4, 0, 1};
// Base 200 and only w11, the income weight.
const std::vector<int> kRow3{200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// The entry is allocated with new. ExchangeSortOrdersTies deletes its own entries.
CHofEntry* NewEntry(int32_t score, const std::string& name, const char* mission = kMission)
{
    auto* e = new CHofEntry;
    e->score = score;
    e->name = name.c_str();
    e->missionPath = mission;
    return e;
}

// Entry names in table order.
std::vector<std::string> Names(const CHofTable& table)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < table.GetSize(); ++i)
        names.push_back(table[i]->name.GetText());
    return names;
}

class HallOfFameTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // The path manager is started before any table file is read or written.
        CPathMgr::Init();
        WorldTest::SetMissionPath(CString(kMission));
        // Turn 0 and difficulty 0 are the defaults that tests change only when they need to.
        WorldTest::SetTurn(0);
        WorldTest::SetDifficulty(0);
    }
    void TearDown() override
    {
        // Frees the tables and restores table size and all four rows, so no test's rules or
        // weights reach the next.
        CHallOfFame::Release();
        CHallOfFame::SetTableSize(0);
        for (int d = 0; d < 4; ++d)
            CHallOfFame::GetRow(d) = HofRow();
        WorldTest::SetMissionPath(CString());
        WorldTest::SetDifficulty(0);
        PackFixture::TearDown();
    }

    // The rules text and an "Archer" of force 4 in the pack; the rules loaded.
    void MountRules(int tableSize, const std::vector<std::vector<int>>& rows = {kRow0, kRow1, kRow2, kRow3})
    {
        // Rules first, then an Archer of force 4, so armies in entries have a known force.
        Items items{{"Rules/hof.trtd", RulesText(tableSize, rows)}};
        WorldTest::AddUnit(items, "Archer", 10, 4);
        MountUnits(items);
        // The rules must load, because every score below depends on them.
        ASSERT_TRUE(CHallOfFame::Load());
    }

    // Loads a one-squad army of `count` archers from a stream record (count 1, name, count,
    // strength 3). Its force is 4 × count.
    static void ReadArmy(CArmy& army, int32_t count)
    {
        Bytes b;
        b.u32(1).str("Archer").u32(uint32_t(count)).u32(3);
        CMemReader reader(b.s.data(), uint32_t(b.s.size()));
        army.Serialize(reader);
        ASSERT_EQ(army.GetCount(), 1);
    }

    // Every result of the running game scores exactly `score`: difficulty 1, whose row is
    // its base alone.
    static void ResultsScore(int32_t score)
    {
        // Difficulty 1 uses row 1, whose weights are 0, so any result scores exactly the base set
        // here.
        WorldTest::SetDifficulty(1);
        CHallOfFame::GetRow(1).base = score;
    }
};

TEST_F(HallOfFameTest, ScoreFollowsTheRowsFormula)
{
    MountRules(3);
    struct Case {
        const char* what;
        int difficulty;
        int32_t turn;
        int16_t mapProvinces, owned, castles;
        std::vector<int32_t> treasury, stolen, theft;
        int32_t killed, lost, fifth, assassinated; // archers (force 4 each)
        int16_t strength, income;
        int32_t expected;
    };
    // Row 0: 1000 − 20·turn/10 + 10·map/10 + 5·owned·100/map + 2·castles·100/map + 1·Σtreasury/10
    //        + 2·Σstolen/10 − 1·Σtheft/10 + 4·fifth/10 + 3·killed/10 − 1·lost/10 + 2·assassinated/10
    const std::vector<Case> cases = {
        // 1000 − 100 + 20 + 250 + 50 + 15 = 1235
        {"plain", 0, 50, 20, 10, 5, {100, 50, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 1235},
        // every term: stolen 2·25/10 = 5, theft −15/10 = −1, fifth 4·8/10 = 3, killed 3·40/10 = 12,
        // lost −20/10 = −2, assassinated 2·12/10 = 2; each division truncates on its own
        {"all terms", 0, 7, 3, 1, 1, {9, 0, 0}, {20, 5, 0}, {15, 0, 0}, 10, 5, 2, 3, 0, 0,
         1000 - 14 + 3 + 166 + 66 + 0 + 5 - 1 + 3 + 12 - 2 + 2},
        {"below zero", 0, 1000, 20, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0},
        // Row 2 is row 0 with w12 = 1: a strength standing of 100 doubles the sum.
        {"strength doubles", 2, 50, 20, 10, 5, {100, 50, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 100, 0, 2470},
        {"strength 50", 2, 50, 20, 10, 5, {100, 50, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 50, 0, 1852},
        // Row 3: base 200, w11 = 1.
        {"income", 3, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 25, 250},
        {"income negative", 3, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, -300, 0},
        // Difficulties outside 0..3 use row 1.
        {"row 1 for 7", 7, 50, 20, 10, 5, {100, 50, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 500},
        {"row 1 for -1", -1, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 500},
        // No provinces (a damaged entry): the shares are left out instead of dividing by 0.
        {"no provinces", 0, 0, 0, 5, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 1000},
    };
    // A negative sum gives 0, as in "below zero" and "income negative". Strength 50 with w12 = 1
    // adds half the sum: 1235 + 1235 × 50 ÷ 100 = 1852.
    for (const Case& c : cases) {
        CHofEntry e;
        e.turn = c.turn;
        e.mapProvinces = c.mapProvinces;
        e.owned = c.owned;
        e.castles = c.castles;
        for (int i = 0; i < 3; ++i) {
            e.treasury[i] = c.treasury[size_t(i)];
            e.stolen[i] = c.stolen[size_t(i)];
            e.theft[i] = c.theft[size_t(i)];
        }
        // Only nonzero armies are loaded; an entry's armies start empty.
        if (c.killed)
            ReadArmy(e.killed, c.killed);
        if (c.lost)
            ReadArmy(e.lost, c.lost);
        if (c.fifth)
            ReadArmy(e.fifthArmy, c.fifth);
        if (c.assassinated)
            ReadArmy(e.assassinated, c.assassinated);
        e.strengthStanding = c.strength;
        e.incomeStanding = c.income;
        EXPECT_EQ(CHallOfFame::Score(c.difficulty, e), c.expected) << c.what;
    }

    // Weights and values at their limits neither overflow nor wrap.
    CHofEntry big;
    // The turn term subtracts from INT32_MIN. Owned × weight × 100 exceeds 32 bits. The result
    // still stops at INT32_MAX.
    big.turn = INT32_MIN;
    big.treasury[0] = INT32_MAX;
    big.mapProvinces = 1;
    big.owned = INT16_MAX;
    big.strengthStanding = INT16_MAX;
    HofRow& row = CHallOfFame::GetRow(0);
    // These weights stay in row 0 until TearDown restores it.
    for (int16_t& w : row.w)
        w = INT16_MAX;
    EXPECT_EQ(CHallOfFame::Score(0, big), INT32_MAX);
}

TEST_F(HallOfFameTest, BuildEntryTakesThePlayerAndTheRunningWorld)
{
    MountRules(3);
    CMap world;
    const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
    // Three resource keys, so each treasury has three slots.
    world.SetResourceKeys(keys, 3);
    ASSERT_TRUE(world.SetPlayerCount(2));
    ASSERT_TRUE(world.SetProvinceCount(4));
    world.title = "Winter";
    // BuildEntry reads the running world. It is cleared right after the call so no later test sees
    // this local map.
    SetRunningWorld(&world);
    CPlayer& player = *world.GetPlayer(0);
    player.name = "Ada";
    player.hero.battle = 3;
    player.hero.builder = 4;
    player.hero.stealth = 5;
    player.hero.experience = 777;
    player.stats.victories = 4;
    player.stats.defeats = 2;
    player.stats.retreats = 1;
    player.stats.strengthStanding = 100;
    player.treasury[0] = 120;
    ReadArmy(player.army, 6);
    // Provinces 0 and 1 are the player's; only 0 has a castle standing.
    world.GetProvince(0)->owner = &player;
    world.GetProvince(0)->castled = 1;
    world.GetProvince(0)->castle.condition = 40;
    world.GetProvince(1)->owner = &player;
    world.GetProvince(1)->castled = 1;
    // Province 1 is castled but at condition 0, so only province 0 counts as a castle.
    world.GetProvince(1)->castle.condition = 0;
    world.GetProvince(2)->owner = world.GetPlayer(1);
    WorldTest::SetTurn(30);
    WorldTest::SetDifficulty(2);

    CHofEntry e;
    const int32_t score = CHallOfFame::BuildEntry(player, e);
    SetRunningWorld(nullptr);

    EXPECT_EQ(e.missionPath, kMission);
    EXPECT_EQ(e.missionTitle, "Winter");
    EXPECT_EQ(e.name, "Ada");
    EXPECT_EQ(e.secondName, "Ada");
    // Battles are victories, defeats and retreats: 4 + 2 + 1 = 7.
    EXPECT_EQ(e.battles, 7);
    EXPECT_EQ(e.victories, 4);
    EXPECT_EQ(e.mapProvinces, 4);
    EXPECT_EQ(e.owned, 2);
    EXPECT_EQ(e.castles, 1);
    EXPECT_EQ(e.turn, 30);
    EXPECT_EQ(e.difficulty, 2);
    EXPECT_EQ(e.experience, 777);
    EXPECT_EQ(e.battleSkill, 3);
    EXPECT_EQ(e.builderSkill, 4);
    EXPECT_EQ(e.stealthSkill, 5);
    EXPECT_EQ(e.treasury[0], 120);
    ASSERT_EQ(e.army.GetCount(), 1);
    // Six archers of force 4 each give 24.
    EXPECT_EQ(e.army.GetForce(), 24);
    // Row 2: (1000 − 60 + 4 + 250 + 50 + 12) × 2
    EXPECT_EQ(score, 2512);
    EXPECT_EQ(e.score, score);
}

TEST_F(HallOfFameTest, ExchangeSortOrdersTies)
{
    struct Case {
        std::vector<std::pair<int32_t, std::string>> entries;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{{5, "a"}, {5, "b"}, {7, "c"}}, {"c", "b", "a"}}, // the 7 carries a past b
        {{{5, "a"}, {5, "b"}, {5, "c"}}, {"a", "b", "c"}}, // all equal: nothing moves
        {{{1, "a"}, {3, "b"}, {2, "c"}, {3, "d"}, {2, "e"}}, {"b", "d", "c", "e", "a"}},
        {{{2, "a"}, {9, "b"}, {2, "c"}, {9, "d"}}, {"b", "d", "c", "a"}}, // the second 9 carries a past c
        {{}, {}},
    };
    // Every case matches comparing each position with every later one and swapping when the later
    // score is strictly greater. For 2a, 9b, 2c, 9d: b passes a, giving b, a, c, d. The second 9
    // then passes a, giving b, d, c, a. Nothing moves after that.
    for (const Case& c : cases) {
        CHofTable table;
        for (const auto& [score, name] : c.entries)
            table.Append(NewEntry(score, name));
        CHallOfFame::SortByScore(table);
        EXPECT_EQ(Names(table), c.expected);
        // The table holds raw pointers, so the test frees its entries.
        for (CHofEntry* e : table)
            delete e;
    }
}

TEST_F(HallOfFameTest, QualifyAndReplaceWhenTheMissionIsFull)
{
    MountRules(3);
    CPlayer player;
    // Scores 500, 300 and 100 of the mission, spread over Easy and Hard.
    CHallOfFame::GetTable(0).Append(NewEntry(300, "easy300"));
    CHallOfFame::GetTable(2).Append(NewEntry(100, "hard100"));
    CHallOfFame::GetTable(2).Append(NewEntry(500, "hard500"));
    CHallOfFame::GetTable(3).Append(NewEntry(10, "other", "/Scenarios/scenario02/Mission001"));

    // The mission view gathers the mission's entries from all tables and sorts them by score. The
    // other mission's entry is left out.
    EXPECT_EQ(Names(CHallOfFame::BuildMissionView(CString(kMission))),
              (std::vector<std::string>{"hard500", "easy300", "hard100"}));

    ResultsScore(50);
    // With table size 3 the mission is full. Scores 50 and 0 do not beat its lowest, 100.
    EXPECT_FALSE(CHallOfFame::Qualifies(player));
    EXPECT_FALSE(CHallOfFame::AddResult(player));
    ResultsScore(0);
    EXPECT_FALSE(CHallOfFame::Qualifies(player));
    EXPECT_FALSE(CHallOfFame::AddResult(player));
    // A version of 0 shows that the refused results wrote no file.
    EXPECT_EQ(FileReadVersion(CString("trvhof0")), 0); // nothing written yet

    ResultsScore(200);
    player.name = "new";
    EXPECT_TRUE(CHallOfFame::Qualifies(player));
    EXPECT_TRUE(CHallOfFame::AddResult(player));
    // The 100 entry took the result in place, in the Hard table.
    EXPECT_EQ(Names(CHallOfFame::GetTable(2)), (std::vector<std::string>{"new", "hard500"}));
    // The replacing entry records difficulty 1 even though it stands in the Hard table.
    EXPECT_EQ(CHallOfFame::GetTable(2)[0]->difficulty, 1);
    EXPECT_EQ(CHallOfFame::GetTable(1).GetSize(), 0);
    EXPECT_EQ(CHallOfFame::GetMissionCount(CString(kMission)), 3);
    CHofEntry out;
    // Indexes follow the sorted view: 0 is hard500, 1 is easy300, 2 is the new 200. Indexes 3 and
    // −1 lie outside it.
    ASSERT_TRUE(CHallOfFame::GetMissionEntry(CString(kMission), 1, out));
    EXPECT_EQ(out.name, "easy300");
    ASSERT_TRUE(CHallOfFame::GetMissionEntry(CString(kMission), 2, out));
    EXPECT_EQ(out.name, "new");
    EXPECT_EQ(out.score, 200);
    EXPECT_FALSE(CHallOfFame::GetMissionEntry(CString(kMission), 3, out));
    EXPECT_FALSE(CHallOfFame::GetMissionEntry(CString(kMission), -1, out));
    // Every change writes all four files.
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(FileReadVersion(CHallOfFame::GetTableFileName(d)), 9) << d;
}

TEST_F(HallOfFameTest, ResultsAreAppendedWhileTheMissionHasRoom)
{
    MountRules(3);
    CPlayer player;
    CHallOfFame::GetTable(0).Append(NewEntry(900, "a"));
    CHallOfFame::GetTable(3).Append(NewEntry(800, "b"));
    ResultsScore(1); // any positive score
    player.name = "c";
    EXPECT_TRUE(CHallOfFame::Qualifies(player));
    // The mission has room, so the result is appended to the table of the running difficulty, 1.
    EXPECT_TRUE(CHallOfFame::AddResult(player));
    EXPECT_EQ(Names(CHallOfFame::GetTable(1)), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Names(CHallOfFame::BuildMissionView(CString(kMission))), (std::vector<std::string>{"a", "b", "c"}));
    // Now full, and 1 beats nothing.
    EXPECT_FALSE(CHallOfFame::Qualifies(player));
}

TEST_F(HallOfFameTest, VictimAmongEqualScoresIsTheViewsFirst)
{
    MountRules(3);
    CHallOfFame::GetTable(0).Append(NewEntry(100, "A"));
    CHallOfFame::GetTable(0).Append(NewEntry(100, "B"));
    CHallOfFame::GetTable(2).Append(NewEntry(100, "C"));
    // Tables in order, each from its last entry: B, A, C; equal scores never move.
    EXPECT_EQ(Names(CHallOfFame::BuildMissionView(CString(kMission))), (std::vector<std::string>{"B", "A", "C"}));
    CPlayer player;
    ResultsScore(150);
    player.name = "new";
    // B, the first of the tied lowest in the view, is replaced in place. A and C keep their
    // places.
    ASSERT_TRUE(CHallOfFame::AddResult(player));
    EXPECT_EQ(Names(CHallOfFame::GetTable(0)), (std::vector<std::string>{"A", "new"}));
    EXPECT_EQ(Names(CHallOfFame::GetTable(2)), (std::vector<std::string>{"C"}));
}

TEST_F(HallOfFameTest, WithoutRulesNothingQualifies)
{
    Items items{{"Rules/other.trtd", "1\r\n"}};
    Mount(items);
    // Only a different rules file is mounted, so Load fails and the table size stays 0.
    EXPECT_FALSE(CHallOfFame::Load());
    CPlayer player;
    CHallOfFame::GetRow(1).base = 100;
    WorldTest::SetDifficulty(1);
    EXPECT_FALSE(CHallOfFame::Qualifies(player)); // table size 0: full and beaten by nothing
    EXPECT_FALSE(CHallOfFame::AddResult(player));

    // A text without its [constants] section is refused too, and no table is read.
    CResourceMgr::DoneGeneric();
    Mount({{"Rules/hof.trtd", "[config]\r\n4\r\n"}});
    // A table file is present, yet Load fails on the rules before reading it.
    m_dir.Write("trvhof0.sav", Bytes().u16(9).u16(0).s);
    EXPECT_FALSE(CHallOfFame::Load());
}

TEST_F(HallOfFameTest, RemoveMissionIgnoresCase)
{
    CHallOfFame::GetTable(0).Append(NewEntry(1, "a"));
    CHallOfFame::GetTable(0).Append(NewEntry(2, "x", "/Scenarios/scenario02/Mission001"));
    CHallOfFame::GetTable(0).Append(NewEntry(3, "b"));
    CHallOfFame::GetTable(3).Append(NewEntry(4, "c"));
    // Paths compare without regard to case. Both matching entries in table 0 and the one in table
    // 3 go, and the other mission stays.
    CHallOfFame::RemoveMission(CString("/scenarios/SCENARIO01/mission001"));
    EXPECT_EQ(Names(CHallOfFame::GetTable(0)), (std::vector<std::string>{"x"}));
    EXPECT_EQ(CHallOfFame::GetTable(3).GetSize(), 0);
    // An emptied table also gives up its storage.
    EXPECT_EQ(CHallOfFame::GetTable(3).GetCapacity(), 0);
    EXPECT_EQ(CHallOfFame::GetMissionCount(CString(kMission)), 0);
}

// ---- files ----------------------------------------------------------------------------

struct EntryFields {
    // The entry's fields in the order EntryBytes writes them. Unnamed fields are written as 0.
    std::vector<int32_t> taxes{0, 0, 0};
    int32_t victories = 0;
    int32_t retreats = 0;
    int16_t strength = 0;
    std::string path = kMission;
    std::string title;
    int32_t turn = 0;
    std::string name;
    int16_t owned = 0, castles = 0, provinces = 0;
    std::vector<int32_t> treasury{0, 0, 0};
    int32_t archers = 0; // army
    int16_t skills[3] = {0, 0, 0};
    int32_t experience = 0;
    int32_t score = 0;
    int16_t difficulty = 0;
};

// The entry as the file holds it: its size first, counting itself.
std::string EntryBytes(const EntryFields& f)
{
    Bytes b;
    // Taxes, then three further lists of three amounts, all zero here.
    b.set(f.taxes).set({0, 0, 0}).set({0, 0, 0}).set({0, 0, 0});
    b.u32(0).u32(0);                                  // recruited, joined
    // Battles are written as victories plus retreats, since defeats are 0.
    b.u32(uint32_t(f.victories + f.retreats)).u32(uint32_t(f.victories)).u32(0); // battles, victories, defeats
    b.u32(0).u32(0).u32(0).u32(0);                    // killed, lost, fifth, assassinated
    b.u32(uint32_t(f.retreats)).u16(0).u16(uint16_t(f.strength));
    // The name is written twice: as name and as second name.
    b.str(f.path).str(f.title).u32(uint32_t(f.turn)).str(f.name).str(f.name);
    b.u16(uint16_t(f.owned)).u16(uint16_t(f.castles)).u16(uint16_t(f.provinces));
    b.set(f.treasury);
    if (f.archers)
        b.u32(1).str("Archer").u32(uint32_t(f.archers)).u32(10);
    else
        b.u32(0);
    b.u16(uint16_t(f.skills[0])).u16(uint16_t(f.skills[1])).u16(uint16_t(f.skills[2]));
    b.u32(uint32_t(f.experience)).u32(uint32_t(f.score)).u16(uint16_t(f.difficulty));
    // The size prefix counts its own four bytes.
    return Bytes().u32(uint32_t(b.s.size() + 4)).s + b.s;
}

CHofEntry* EntryFrom(const EntryFields& f)
{
    std::string bytes = EntryBytes(f);
    auto* e = new CHofEntry;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    // Reading back through SerializeSized and requiring every byte consumed keeps EntryBytes in
    // step with the reader's layout.
    e->SerializeSized(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Position(), bytes.size());
    return e;
}

std::string TableFile(const std::vector<EntryFields>& entries)
{
    // A 16-bit version 9 and a 16-bit entry count, then the entries.
    std::string file = Bytes().u16(9).u16(uint16_t(entries.size())).s;
    for (const EntryFields& f : entries)
        file += EntryBytes(f);
    return file;
}

// For turn 40 on row 0 these fields score 1000 − 80 + 10 + 250 + 40 + 7 = 1227. The map term is
// 10, five of ten provinces give 250, two castles give 40, and the treasury of 79 gives 7.
EntryFields Fields(const std::string& name, int32_t turn, int16_t difficulty, int32_t storedScore)
{
    EntryFields f;
    f.name = name;
    f.title = "Winter";
    f.turn = turn;
    f.provinces = 10;
    f.owned = 5;
    f.castles = 2;
    f.victories = 3;
    f.retreats = 1;
    f.taxes = {40, 5, 0};
    f.treasury = {70, 0, 9};
    f.archers = 2;
    f.skills[0] = 3;
    f.skills[1] = 4;
    f.skills[2] = 5;
    f.experience = 1200;
    f.difficulty = difficulty;
    f.score = storedScore;
    return f;
}

TEST_F(HallOfFameTest, TheFourFilesByteForByte)
{
    MountRules(10);
    const std::vector<EntryFields> t0{Fields("Ada", 40, 0, 1000)};
    const std::vector<EntryFields> t1{Fields("Bo", 10, 1, 7), Fields("Cy", 20, 1, 6)};
    std::vector<EntryFields> t2{Fields("Di", 90, 2, 55)};
    t2[0].path = "/Scenarios/scenario02/Mission003";
    t2[0].strength = 100;
    for (const EntryFields& f : t0)
        CHallOfFame::GetTable(0).Append(EntryFrom(f));
    for (const EntryFields& f : t1)
        CHallOfFame::GetTable(1).Append(EntryFrom(f));
    for (const EntryFields& f : t2)
        CHallOfFame::GetTable(2).Append(EntryFrom(f));

    // Writes all four files; the empty table is just its version word and a zero count.
    CHallOfFame::SaveTables();
    EXPECT_EQ(m_dir.Read("trvhof0.sav"), TableFile(t0));
    EXPECT_EQ(m_dir.Read("trvhof1.sav"), TableFile(t1));
    EXPECT_EQ(m_dir.Read("trvhof2.sav"), TableFile(t2));
    EXPECT_EQ(m_dir.Read("trvhof3.sav"), std::string("\x09\x00\x00\x00", 4)); // empty table
    // No temporary file is left behind.
    EXPECT_FALSE(m_dir.Read("trvhof0.sav.tmp").size());

    // Loading gives every entry a fresh score from its table's row and sorts the table:
    // row 0: 1000 − 80 + 10 + 250 + 40 + 7 = 1227; row 1 is its base; row 2 doubles row 0.
    CHallOfFame::LoadAll();
    ASSERT_EQ(CHallOfFame::GetTable(0).GetSize(), 1);
    EXPECT_EQ(CHallOfFame::GetTable(0)[0]->score, 1227);
    // Two archers of force 4.
    EXPECT_EQ(CHallOfFame::GetTable(0)[0]->army.GetForce(), 8);
    EXPECT_EQ(CHallOfFame::GetTable(0)[0]->secondName, "Ada");
    // Both entries score row 1's 500, so the tie keeps their file order.
    EXPECT_EQ(Names(CHallOfFame::GetTable(1)), (std::vector<std::string>{"Bo", "Cy"}));
    EXPECT_EQ(CHallOfFame::GetTable(1)[1]->score, 500);
    // Turn 90 costs 180, and strength 100 with w12 = 1 doubles the sum.
    EXPECT_EQ(CHallOfFame::GetTable(2)[0]->score, (1000 - 180 + 10 + 250 + 40 + 7) * 2);
    EXPECT_EQ(CHallOfFame::GetTable(3).GetSize(), 0);

    // Written again, only the scores differ.
    CHallOfFame::SaveTables();
    std::vector<EntryFields> again = t0;
    again[0].score = 1227;
    EXPECT_EQ(m_dir.Read("trvhof0.sav"), TableFile(again));

    // A changed weight changes the scores after the next load.
    CHallOfFame::GetRow(0).base = 0;
    CHallOfFame::LoadTable(0);
    EXPECT_EQ(CHallOfFame::GetTable(0)[0]->score, 227);
}

TEST_F(HallOfFameTest, LaterEntriesWithMoreFieldsAreSkippedBySize)
{
    MountRules(10);
    EntryFields f = Fields("Ada", 40, 0, 0);
    std::string entry = EntryBytes(f);
    // Four bytes more than this reader knows, counted in the size.
    std::string longer = Bytes().u32(uint32_t(entry.size() + 4)).s + entry.substr(4) + "XYZW";
    m_dir.Write("trvhof0.sav", Bytes().u16(9).u16(2).s + longer + EntryBytes(Fields("Bo", 40, 0, 0)));
    CHallOfFame::LoadTable(0);
    EXPECT_EQ(Names(CHallOfFame::GetTable(0)), (std::vector<std::string>{"Ada", "Bo"}));
}

TEST_F(HallOfFameTest, TruncatedAndDamagedFilesNeverCrashStartUp)
{
    MountRules(10);
    const std::vector<EntryFields> entries{Fields("Ada", 40, 0, 0), Fields("Bob", 30, 0, 0), Fields("Cyd", 20, 0, 0)};
    const std::string whole = TableFile(entries);
    const size_t entrySize = EntryBytes(entries[0]).size();
    ASSERT_EQ(entrySize, EntryBytes(entries[1]).size());

    // Cut at every length: only whole entries survive.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        m_dir.Write("trvhof0.sav", whole.substr(0, cut));
        CHallOfFame::LoadTable(0);
        const size_t whole_entries = cut < 4 ? 0 : (cut - 4) / entrySize;
        ASSERT_EQ(size_t(CHallOfFame::GetTable(0).GetSize()), whole_entries) << cut;
    }

    struct Case {
        const char* what;
        std::string bytes;
        int expected;
    };
    EntryFields noProvinces = Fields("Zed", 40, 0, 0);
    noProvinces.provinces = 0;
    // A count beyond its entries keeps those present. A count word of 0xFFFF reads none. A size
    // past the end of the file drops the entry. Version 5 is refused, but 7 is read like 9.
    const std::vector<Case> cases = {
        {"entries counted but absent", Bytes().u16(9).u16(32767).s, 0},
        {"count beyond its entries", Bytes().u16(9).u16(30000).s + EntryBytes(entries[0]), 1},
        {"negative count", Bytes().u16(9).u16(0xFFFF).s + EntryBytes(entries[0]), 0},
        {"no provinces", Bytes().u16(9).u16(1).s + EntryBytes(noProvinces), 1},
        {"size beyond the file", Bytes().u16(9).u16(1).u32(0xFFFFFFF0).s + EntryBytes(entries[0]).substr(4), 0},
        {"version 5 refused", Bytes().u16(5).s + whole.substr(2), 0},
        {"version word only", Bytes().u16(9).s, 0},
        {"read as version 9 whatever the word", Bytes().u16(7).s + whole.substr(2), 3},
    };
    for (const Case& c : cases) {
        m_dir.Write("trvhof0.sav", c.bytes);
        CHallOfFame::LoadTable(0);
        EXPECT_EQ(CHallOfFame::GetTable(0).GetSize(), c.expected) << c.what;
    }
    // The entry without provinces scored without its shares: 1000 − 80 + 0 + 7.
    m_dir.Write("trvhof0.sav", cases[3].bytes);
    CHallOfFame::LoadTable(0);
    ASSERT_EQ(CHallOfFame::GetTable(0).GetSize(), 1);
    EXPECT_EQ(CHallOfFame::GetTable(0)[0]->score, 927);

    // Missing files leave their tables empty, and Load still succeeds.
    FileDelete(CString("trvhof0"));
    EXPECT_TRUE(CHallOfFame::Load());
    EXPECT_EQ(CHallOfFame::GetTable(0).GetSize(), 0);
}

TEST_F(HallOfFameTest, FailedWriteKeepsTheOldTable)
{
    MountRules(10);
    const std::string old = TableFile({Fields("Ada", 40, 0, 0)});
    m_dir.Write("trvhof0.sav", old);
    CHallOfFame::GetTable(0).Append(EntryFrom(Fields("Bo", 1, 0, 0)));
    // The temporary file cannot be made: a folder holds its name.
    ASSERT_EQ(::mkdir(m_dir.File("trvhof0.sav.tmp").c_str(), 0700), 0);
    CHallOfFame::SaveTable(0);
    // The table file is left as it was, so the old entries survive.
    EXPECT_EQ(m_dir.Read("trvhof0.sav"), old);
    ::rmdir(m_dir.File("trvhof0.sav.tmp").c_str());
}

TEST_F(HallOfFameTest, ShippedRulesLoad)
{
    ASSERT_NO_FATAL_FAILURE(MountShippedBase());
    ASSERT_TRUE(CHallOfFame::Load());
    EXPECT_GT(CHallOfFame::GetTableSize(), 0);
    // Harder games score higher for the same result.
    CHofEntry e;
    e.turn = 60;
    e.mapProvinces = 12;
    e.owned = 12;
    e.castles = 6;
    int32_t previous = 0;
    // For one entry the shipped rows must score strictly higher at each higher difficulty,
    // starting above 0.
    for (int d = 0; d < 4; ++d) {
        const int32_t score = CHallOfFame::Score(d, e);
        EXPECT_GT(score, previous) << d;
        previous = score;
    }
}

} // namespace
