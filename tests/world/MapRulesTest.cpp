// Map rules: the reader's defaults and entry kinds, hero levels, tax bands, and each
// formula's worked examples, with the guards for rules that break their constraints.

#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "platform/Platform.h"
#include "tests/world/MapFixture.h"
#include "tests/world/MapRulesEntries.h"
#include "tests/world/SessionValues.h"
#include "world/GameRandom.h"
#include "world/Squad.h"

using namespace WorldTest;

namespace {

// Adds, on top of MapFixture's pack and running world, a way to reload just the rules text and a
// small three-province world for the formula tests.
class MapRulesTest : public WorldTest::MapFixture {
protected:
    bool LoadRules(const std::string& text)
    {
        // Releases CUnitMgr and the generic resources before mounting a pack that holds only the
        // given rules file. The result is CMapRules::Load's own verdict on that text.
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
        Mount(std::vector<PackBuilder::Item>{{"Rules/Map/map.trtd", text}});
        return CMapRules::Load();
    }

    // Provinces 0-1-2 in a line, all the player's, capital 0; garrisons of one archer squad.
    CPlayer& BuildLine()
    {
        const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
        m_world.SetResourceKeys(keys, 3);
        m_world.SetRecruitableCount(1);
        EXPECT_TRUE(m_world.SetPlayerCount(1));
        EXPECT_TRUE(m_world.SetProvinceCount(3));
        CPlayer& player = *m_world.GetPlayer(0);
        player.capital = 0;
        player.armyLocation = 0;
        player.human = 1;
        player.unitTypes.SetSize(1);
        player.unitTypes[0] = "Archer"; // buys 5, force 2
        for (int32_t v = 0; v < 3; ++v) {
            CProvince& province = *m_world.GetProvince(v);
            province.index = uint8_t(v);
            if (v > 0)
                province.neighbours.Append(uint8_t(v - 1));
            if (v < 2)
                province.neighbours.Append(uint8_t(v + 1));
            province.SetOwner(&player);
        }
        // g_provGraph holds one graph at a time, and TearDown deletes only the last one, so the
        // previous graph is freed before a new one is built over m_world.
        delete g_provGraph;
        g_provGraph = new CProvGraph(&m_world);
        return player;
    }
};

} // namespace

// Writes a text with a distinct value for every entry and checks each record field in order. It
// then loads the same sections empty to check the defaults, and finally checks two small parsing
// cases.
TEST_F(MapRulesTest, EverySixtyTwoValuesInTheirSectionsAndOrder)
{
    const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
    m_world.SetResourceKeys(keys, 3);
    // Each entry gets a value of its own: integer j is 1000 + j, list k holds gold 100 + k
    // and stone 200 + k (one tab-separated), standing s is s + 1 and 10 + s hundredths.
    std::string text;
    // The counters run across all sections, so numbering continues from one section to the next.
    // For example, the first [trading] integer is 1008, after castle's eight.
    int32_t ints = 0;
    int32_t lists = 0;
    int32_t standings = 0;
    size_t entries = 0;
    for (const char* section : kSections) {
        text += std::string(section) + "\r\n";
        for (Entry entry : FileOrder(section)) {
            ++entries;
            if (entry == Entry::kInt) {
                text += std::to_string(1000 + ints) + "  // a value\r\n";
                ++ints;
            } else if (entry == Entry::kList) {
                // A list is a count line followed by that many entries. The first list,
                // castleCost, is "2", then "gold 100", then "ston", a tab and "200"; the stone
                // entry shows that a tab separates key and amount as a space does.
                text += "2\r\ngold " + std::to_string(100 + lists) + "\r\nston\t" + std::to_string(200 + lists) + "\r\n";
                ++lists;
            } else {
                // Standing s is written as "s+1.10+s". For example, the first, fortWallsStanding,
                // is "1.10", and the fifth, secondStartStanding, is "5.14".
                text += std::to_string(standings + 1) + "." + std::to_string(10 + standings) + "\r\n";
                ++standings;
            }
        }
    }
    // The 64 entries are 40 integers, 19 lists and 5 standings.
    ASSERT_EQ(entries, 64u); // 62 values, the [trading] one being three lines
    ASSERT_TRUE(LoadRules(text));

    std::vector<int32_t> expected;
    // Integers 4 and 5 (catapultLimit and sixthValue) hold only a byte. So 1004 reads back as 1004
    // − 3×256 = 236, and 1005 reads back as 237.
    for (int32_t j = 0; j < ints; ++j)
        expected.push_back(j == 4 || j == 5 ? int32_t(uint8_t(1000 + j)) : 1000 + j); // two are bytes
    EXPECT_EQ(Integers(), expected);
    const std::vector<const CResourceSet*> sets = Lists();
    ASSERT_EQ(int32_t(sets.size()), lists);
    for (int32_t k = 0; k < lists; ++k) {
        SCOPED_TRACE(k);
        // Each list names gold and stone only. Metal reading 0 shows that a key absent from a list
        // holds nothing.
        EXPECT_EQ(sets[size_t(k)]->GetAmount(kResGold), 100 + k);
        EXPECT_EQ(sets[size_t(k)]->GetAmount(kResMetal), 0);
        EXPECT_EQ(sets[size_t(k)]->GetAmount(kResStone), 200 + k);
    }
    const std::vector<FractionValue*> pairs = Standings();
    ASSERT_EQ(int32_t(pairs.size()), standings);
    for (int32_t s = 0; s < standings; ++s) {
        EXPECT_EQ(pairs[size_t(s)]->whole, s + 1) << s;
        EXPECT_EQ(pairs[size_t(s)]->fraction, 10 + s) << s;
    }

    // The same sections left empty: every integer takes its default and every list is
    // empty again; standings have no default and keep what they hold.
    std::string empty;
    for (const char* section : kSections)
        empty += std::string(section) + "\r\n";
    // The standings are preset to 9.99 so the empty load can show whether it touches them.
    for (FractionValue* pair : pairs)
        *pair = {9, 99, 100};
    ASSERT_TRUE(LoadRules(empty));
    // The defaults are the eight castle values 5, 5, 7, 5, 2, 4, 250, 50 and the trading values
    // 300, 10, 10. Every other integer falls back to 0.
    std::vector<int32_t> defaults = {5, 5, 7, 5, 2, 4, 250, 50, 300, 10, 10};
    defaults.resize(expected.size(), 0);
    EXPECT_EQ(Integers(), defaults);
    for (const CResourceSet* set : sets)
        EXPECT_EQ(set->Total(), 0);
    for (const FractionValue* pair : pairs)
        EXPECT_EQ(pair->whole, 9);
    const CastleRules& castle = CMapRules::Castle();
    // The six build times are not among the text's entries; after this load they hold the fixed
    // values 2, 2, 1, 1, 1, 1.
    const uint8_t times[6] = {castle.castleTime,   castle.completionTime, castle.buildingTime,
                              castle.moatTime,     castle.catapultTime,   castle.fortWallsTime};
    EXPECT_EQ(std::vector<uint8_t>(times, times + 6), (std::vector<uint8_t>{2, 2, 1, 1, 1, 1}));

    // "gold 5" is six characters and read; "0.75" is 0 and 75 hundredths.
    ASSERT_TRUE(LoadRules("[castle]\r\n5\r\n5\r\n7\r\n5\r\n2\r\n4\r\n250\r\n50\r\n1\r\ngold 5\r\n"
                          "[trading]\r\n[operations]\r\n[battle]\r\n[common]\r\n0.75\r\n"));
    EXPECT_EQ(castle.castleCost.GetAmount(kResGold), 5);
    // The digits after the point are taken as hundredths just as written, so "0.75" gives 75,
    // while "1.5" further on gives 5 rather than 50.
    EXPECT_EQ(CMapRules::Common().startStanding.whole, 0);
    EXPECT_EQ(CMapRules::Common().startStanding.fraction, 75);
}

// Level 1 lasts until 250, and each later threshold doubles: 250, 500, 1000, 2000, 4000. So 1999
// is level 4 and 3999 is level 5. Level 25 starts at 250×2^23 = 2,097,152,000, and the next
// threshold no longer fits in int32, so INT32_MAX stops at 25.
TEST(LevelTest, LevelsDoubleTheirThresholds)
{
    const struct {
        int32_t experience;
        int32_t level;
    } table[] = {{0, 1}, {249, 1}, {250, 2}, {499, 2}, {500, 3}, {1999, 4}, {3999, 5}, {4000, 6}, {INT32_MAX, 25}};
    for (const auto& row : table)
        EXPECT_EQ(LevelFromExperience(row.experience), row.level) << row.experience;
}

// Every row fits pending = level − (battle + builder + stealth − 5), floored at 0. For example,
// 600 experience is level 3, and skills 2+2+2 give 3 − 1 = 2 pending. The next threshold belongs
// to the current level, so 600 leads to 1000.
TEST(LevelTest, PendingLevelUpsAndNextThreshold)
{
    const struct {
        uint8_t battle, builder, stealth;
        int32_t experience;
        int32_t pending;
        int32_t next;
    } table[] = {
        {2, 2, 2, 600, 2, 1000},
        {3, 2, 2, 600, 1, 1000},
        {2, 2, 2, 0, 0, 250},
        {2, 2, 2, INT32_MAX, 24, INT32_MAX}, // thresholds from 2^24 on lie beyond any experience
        {47, 47, 47, INT32_MAX, 0, INT32_MAX}, // skills at the cap: nothing reachable, no wrap
        {1, 1, 1, 0, 3, 250},                // below the start skills: caught up at once
    };
    for (const auto& row : table) {
        CHero hero;
        hero.battle = row.battle;
        hero.builder = row.builder;
        hero.stealth = row.stealth;
        hero.experience = row.experience;
        EXPECT_EQ(hero.GetPendingLevelUps(), row.pending) << int(row.battle) << " " << row.experience;
        EXPECT_EQ(hero.GetNextLevelExperience(), row.next) << int(row.battle) << " " << row.experience;
    }
}

// Rates up to 40 fall in band 0, 41–70 in band 1, 71–100 in band 2, and anything above in band 3.
// A band out of range, such as 9, reports the rate 100.
TEST(TaxBandTest, BandsRatesAndStanding)
{
    const struct {
        uint8_t rate;
        int32_t band;
    } bands[] = {{0, 0}, {40, 0}, {41, 1}, {70, 1}, {71, 2}, {100, 2}, {101, 3}, {255, 3}};
    for (const auto& row : bands)
        EXPECT_EQ(CMapRules::GetTaxBand(row.rate), row.band) << int(row.rate);
    EXPECT_EQ(CMapRules::GetTaxBandRate(0), 40);
    EXPECT_EQ(CMapRules::GetTaxBandRate(1), 70);
    EXPECT_EQ(CMapRules::GetTaxBandRate(3), 130);
    EXPECT_EQ(CMapRules::GetTaxBandRate(9), 100);
    EXPECT_EQ(CMapRules::GetTaxBandBonus(0), 9);
    EXPECT_EQ(CMapRules::GetTaxBandBonus(1), 3);
    EXPECT_EQ(CMapRules::GetTaxBandPenalty(3), -1);
    EXPECT_EQ(CMapRules::GetTaxBandPenalty(2), 0);

    CHero hero;
    // Eleven bonuses of 9 hundredths make 0.99. The twelfth carries over: 99 + 9 = 108 hundredths,
    // which is 1.08.
    for (int i = 0; i < 11; ++i)
        CMapRules::ApplyTaxBand(0, hero);
    EXPECT_EQ(hero.standing.whole, 0);
    EXPECT_EQ(hero.standing.fraction, 99);
    CMapRules::ApplyTaxBand(0, hero);
    EXPECT_EQ(hero.standing.whole, 1);
    EXPECT_EQ(hero.standing.fraction, 8);
    // Each band-3 penalty takes one whole point: 1 goes to 0, and the second penalty stays at 0.
    // The fraction 8 is kept throughout.
    CMapRules::ApplyTaxBand(3, hero);
    CMapRules::ApplyTaxBand(3, hero);
    EXPECT_EQ(hero.standing.whole, 0); // never below 0
    EXPECT_EQ(hero.standing.fraction, 8);
    CMapRules::ApplyTaxBand(2, hero);
    EXPECT_EQ(hero.standing.fraction, 8);
}

// Checks how the reader handles a partial text: blank and comment-only lines, a malformed list
// entry, a missing section, and standings that are never reached or have no point.
TEST_F(MapRulesTest, ReaderDefaultsListsAndStandings)
{
    const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
    m_world.SetResourceKeys(keys, 3);
    CMapRules::Common().startStanding = {4, 20, 100};
    CMapRules::Castle().fortWallsStanding = {6, 6, 100};
    // [castle] has eight values and two lists; [operations] is missing.
    const std::string partial = "[castle]\r\n9\r\n\r\n// comment\r\n8 // bank\r\n7\r\n6\r\n3\r\n4\r\n300\r\n60\r\n"
                                "3\r\ngold 150\r\ngold5\r\n2\r\nmetl\t20\r\nston 10\r\n[trading]\r\n1\r\n";
    // Load fails because [operations] is missing, yet every value read before that point stays in
    // the records.
    EXPECT_FALSE(LoadRules(partial));
    const CastleRules& castle = CMapRules::Castle();
    EXPECT_EQ(castle.castleGold, 9);
    EXPECT_EQ(castle.bankGold, 8);
    EXPECT_EQ(castle.constructionExperience, 300);
    EXPECT_EQ(castle.commandExperience, 60);
    EXPECT_EQ(castle.castleCost.GetAmount(kResGold), 150); // "gold5" ended the list
    // The malformed "gold5" does not consume the "2" after it; that line starts moatCost's list.
    EXPECT_EQ(castle.moatCost.GetAmount(kResMetal), 20);
    EXPECT_EQ(castle.moatCost.GetAmount(kResStone), 10);
    // The castle section ends at "[trading]", so catapultCost and the later castle lists are left
    // empty.
    EXPECT_EQ(castle.catapultCost.Total(), 0);
    EXPECT_EQ(castle.fortWallsStanding.whole, 6); // nothing left to read: unchanged
    EXPECT_EQ(CMapRules::Trading().values[0], 1);
    // Only the first trading value was given; the second takes its default of 10.
    EXPECT_EQ(CMapRules::Trading().values[1], 10);
    EXPECT_EQ(CMapRules::Common().startStanding.whole, 4); // never reached
    EXPECT_EQ(CMapRules::Common().startStanding.fraction, 20);

    // Every section present but nearly empty: defaults, and the standings as written.
    SetGameRandomSeed(0x12345);
    const std::string sparse = "[castle]\r\n[trading]\r\n[operations]\r\n[battle]\r\n"
                               "[common]\r\n1.5\r\n2\r\n";
    // Presetting 3.3 lets "2", which has no point, show that it was not stored.
    CMapRules::Common().secondStartStanding = {3, 3, 100};
    // Loading also reseeds the game random generator from Plat::TickCount, which replaces the
    // preset 0x12345. For example, a tick of 0x18000 keeps 0x8000, read as −32768, so the seed
    // becomes 0xFFFF8000.
    EXPECT_TRUE(LoadRules(sparse));
    EXPECT_EQ(castle.castleGold, 5);
    EXPECT_EQ(castle.thirdValue, 7);
    EXPECT_EQ(castle.catapultLimit, 2);
    EXPECT_EQ(castle.constructionExperience, 250);
    EXPECT_EQ(castle.castleCost.Total(), 0);
    EXPECT_EQ(castle.completionTime, 2);
    EXPECT_EQ(CMapRules::Trading().values[0], 300);
    // An empty [operations] leaves the divisor at 0; GetScoutChance's guard, tested below, covers
    // exactly that case.
    EXPECT_EQ(CMapRules::Operations().scoutProvinceDivisor, 0);
    EXPECT_EQ(CMapRules::Common().startStanding.whole, 1);
    EXPECT_EQ(CMapRules::Common().startStanding.fraction, 5); // "1.5" is 1 and 5 hundredths
    EXPECT_EQ(CMapRules::Common().secondStartStanding.whole, 3); // "2" has no point
    // Reseeded from the clock, its low 16 bits sign-extended.
    EXPECT_EQ(GetGameRandomSeed(), uint32_t(int32_t(int16_t(uint16_t(Plat::TickCount())))));

    // An empty text fails outright.
    EXPECT_FALSE(LoadRules("")); // no [castle]
}

TEST_F(MapRulesTest, ExchangeRate)
{
    const uint32_t keys[2] = {kResGold, kResMetal};
    m_world.SetResourceKeys(keys, 2);
    ASSERT_TRUE(m_world.SetPlayerCount(2));
    // Player 1 gets its own id and owns no province, so its exchange below has no production to
    // draw on.
    m_world.GetPlayer(1)->id = 1;
    ASSERT_TRUE(m_world.SetProvinceCount(6));
    CPlayer& player = *m_world.GetPlayer(0);
    for (int32_t v = 0; v < 6; ++v) {
        CProvince& province = *m_world.GetProvince(v);
        province.owner = &player;
        province.resources.SetSize(2);
        province.resources[0] = 50;
        province.resources[1] = 50;
    }
    int32_t a = 0;
    int32_t b = 0;
    // Six provinces with 50 gold and 50 metal each give 10 to 3.
    ASSERT_TRUE(CMapRules::GetExchangeRate(player, 0, 1, a, b));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 3);
    for (int32_t v = 0; v < 6; ++v) {
        m_world.GetProvince(v)->castled = 1;
        m_world.GetProvince(v)->castle.buildings = CCastle::kHasMarket;
    }
    ASSERT_TRUE(CMapRules::GetExchangeRate(player, 0, 1, a, b)); // factor 33/32
    EXPECT_EQ(b, 6);
    // On failure b is set to 0, while a keeps 10.
    EXPECT_FALSE(CMapRules::GetExchangeRate(*m_world.GetPlayer(1), 0, 1, a, b)); // produces nothing
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 0);
    // Resource 2 is out of range with only two keys, so the call fails.
    EXPECT_FALSE(CMapRules::GetExchangeRate(player, 0, 2, a, b));
}

TEST_F(MapRulesTest, OperationsChancesAndRewards)
{
    CPlayer& target = BuildLine();
    OperationRules& op = CMapRules::Operations();
    CHero actor;
    actor.stealth = 4;
    target.hero.stealth = 2;

    op.scoutChanceBase = 40;
    op.scoutChancePerStealth = 5;
    op.scoutProvinceDivisor = 2;
    // The stealth difference 4 − 2 = 2 times 5, plus the base 40, plus 3 provinces / 2 = 1, gives
    // 51.
    EXPECT_EQ(CMapRules::GetScoutChance(actor, target.hero), 2 * 5 + 40 + 3 / 2);
    op.scoutChanceBase = 1000;
    // The chance is clamped to the range 15–95, as the base of ±1000 shows.
    EXPECT_EQ(CMapRules::GetScoutChance(actor, target.hero), 95);
    op.scoutChanceBase = -1000;
    EXPECT_EQ(CMapRules::GetScoutChance(actor, target.hero), 15);
    op.scoutChanceBase = 40;
    op.scoutProvinceDivisor = 0; // a missing rules text: the term adds nothing
    EXPECT_EQ(CMapRules::GetScoutChance(actor, target.hero), 50);
    // A negative divisor is treated like 0: the province term is dropped.
    op.scoutProvinceDivisor = -3;
    EXPECT_EQ(CMapRules::GetScoutChance(actor, target.hero), 50);

    op.deceaseChanceBase = 500;
    op.deceaseProvinceDivisor = 0;
    const CProvince& open = *m_world.GetProvince(1);
    CProvince& walled = *m_world.GetProvince(2);
    walled.castled = 1;
    // The decease chance is clamped to 15–90. Both walled results fit three quarters of the
    // clamped value: 90×3/4 = 67 and 15×3/4 = 11.
    EXPECT_EQ(CMapRules::GetDeceaseChance(actor, target.hero, open), 90);
    EXPECT_EQ(CMapRules::GetDeceaseChance(actor, target.hero, walled), 67);
    op.deceaseChanceBase = -500;
    EXPECT_EQ(CMapRules::GetDeceaseChance(actor, target.hero, walled), 11);

    // Robbery: the acting player's guild (level 2) raises the chance by a fifth.
    CPlayer thief;
    actor.owner = &thief;
    op.robberyChanceBase = 50;
    op.robberyChancePerStealth = 0;
    op.robberyProvinceDivisor = 0;
    EXPECT_EQ(CMapRules::GetRobberyChance(actor, target.hero), 50);
    // The guild is looked up at the thief's capital, so the capital is pointed at province 1,
    // where the guild is set.
    thief.capital = 1;
    m_world.GetProvince(1)->castle.buildings = CCastle::kHasGuild;
    m_world.GetProvince(1)->castle.guildLevel = 2;
    // A fifth of 50 is 10, so the guild at level 2 raises the chance to 60. Even with a huge base,
    // the result stops at 90.
    EXPECT_EQ(CMapRules::GetRobberyChance(actor, target.hero), 60);
    op.robberyChanceBase = 5000;
    EXPECT_EQ(CMapRules::GetRobberyChance(actor, target.hero), 90);
    op.robberyRaiders = 3;
    // This fits the raiders rule of 3 plus the actor's stealth of 4.
    EXPECT_EQ(CMapRules::GetRobberyMaxRaiders(actor), 7);

    op.theftFactor = 3;
    op.theftLimit = 250;
    // 1000 × 3 / 10 = 300 exceeds the limit of 250, so the limit wins. With a limit of 400, the
    // 300 itself comes back.
    EXPECT_EQ(CMapRules::GetTheftAmount(1000), 250);
    op.theftLimit = 400;
    EXPECT_EQ(CMapRules::GetTheftAmount(1000), 300);
    op.theftFactor = INT32_MAX;
    op.theftLimit = INT32_MAX;
    EXPECT_EQ(CMapRules::GetTheftAmount(INT32_MAX), INT32_MAX); // held wide, then clamped

    op.deceaseRewardStep = 10;
    op.deceaseRewardRate = 20;
    op.deceaseRewardDecrement = 5;
    EXPECT_EQ(CMapRules::GetDeceaseEffect(25), 40);
    EXPECT_EQ(CMapRules::GetDeceaseEffect(0), 0);
    // With a step of 0 or less, the whole force of 25 is taken as a single step at rate 20, giving
    // 50. In steps of 10, the falling rates give 40 instead.
    op.deceaseRewardStep = 0; // would never end: the whole force is one step
    EXPECT_EQ(CMapRules::GetDeceaseEffect(25), 50);
    op.deceaseRewardStep = -4;
    EXPECT_EQ(CMapRules::GetDeceaseEffect(25), 50);

    op.scoutCost = CResourceSet();
    op.scoutCost.SetAmount(kResGold, 50);
    op.scoutCastleFactor = -3;
    EXPECT_EQ(CMapRules::GetScoutCost(open).GetAmount(kResGold), 50);
    // Even a negative factor of −3 gives a castled province three times the cost, 150, while an
    // open province pays the plain 50.
    EXPECT_EQ(CMapRules::GetScoutCost(walled).GetAmount(kResGold), 150);
}

TEST_F(MapRulesTest, BattleExperience)
{
    BuildLine();
    BattleRules& rules = CMapRules::Battle();
    rules.experienceBase = 50;
    rules.experienceFactor = 2;
    rules.moatExperience = 40;
    rules.fortWallsExperience = 60;
    CProvince& capital = *m_world.GetProvince(0);
    CProvince& other = *m_world.GetProvince(1);
    // Enemy 100 -> 40, own 50 -> 30: 50 + (60 + 20 × 20 / 100) × 2 = 178.
    EXPECT_EQ(CMapRules::GetBattleExperience(50, 100, 30, 40, true, other), 178);
    // Both castles are at half condition. Only the capital has a moat and fortified walls.
    capital.castled = other.castled = 1;
    capital.castle.condition = other.castle.condition = 50;
    capital.castle.moat = 1;
    capital.castle.fortifiedWalls = 1;
    EXPECT_EQ(CMapRules::GetBattleExperience(50, 100, 30, 40, false, capital), 124);
    // A walled capital doubles the open-field 178 to 356, and the moat and the walls add their 40
    // and 60 on top.
    EXPECT_EQ(CMapRules::GetBattleExperience(50, 100, 30, 40, true, capital), 356 + 40 + 60);
    // A walled province that is not the capital gives half again: 178 × 3 / 2 = 267.
    EXPECT_EQ(CMapRules::GetBattleExperience(50, 100, 30, 40, true, other), 267);
    other.castle.condition = 0; // a ruin is no walled castle
    EXPECT_EQ(CMapRules::GetBattleExperience(50, 100, 30, 40, true, other), 178);
    rules.experienceFactor = INT32_MAX;
    // Even with the factor at INT32_MAX, the result is clamped to INT16_MAX.
    EXPECT_EQ(CMapRules::GetBattleExperience(0, INT32_MAX, 0, 0, true, other), INT16_MAX);
}

TEST_F(MapRulesTest, RevoltChances)
{
    CPlayer& player = BuildLine();
    CProvince& far = *m_world.GetProvince(2);
    // The distances start from the capital, province 0, so far lies at distance 2 along the line.
    ASSERT_TRUE(g_provGraph->Distances(0, 0, false));
    // Distance 2 of span 5: d = 32; an empty garrison (purchase 5 × 2) gives k = 0.
    player.hero.standing.whole = 5;
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 32);
    player.hero.standing.whole = 0;
    // A lower standing raises the chance: 0 gives 38, 16 gives 27 and 26 gives 22, against 32 at a
    // standing of 5.
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 38);
    player.hero.standing.whole = 16;
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 27);
    player.hero.standing.whole = 26;
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 22);

    // A computer player's turn: the difficulty lowers it.
    player.human = 0;
    // For a computer player, difficulty 0 matches the human value of 22, and each higher
    // difficulty lowers it.
    const int32_t expected[4] = {22, 17, 15, 13};
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
        WorldTest::SetDifficulty(difficulty);
        EXPECT_EQ(CMapRules::GetRevoltChance(player, far), expected[difficulty]);
    }
    // The difficulty is reset to 0 and the player made human again, so the later checks see the
    // earlier conditions.
    WorldTest::SetDifficulty(0);
    player.human = 1;

    // A sufficient garrison, a castle or a castle being built: no revolt.
    far.garrison.GetAt(0)->count = 1;
    // One archer (purchase 5 × force 2) is enough to stop the revolt.
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 0);
    far.garrison.GetAt(0)->count = 0;
    far.garrison.GetAt(0)->recruits = 1; // arriving units count too
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 0);
    far.garrison.GetAt(0)->recruits = 0;
    far.castle.pending = CCastle::kBuildCastle;
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 0);
    far.castle.pending = CCastle::kNone;
    far.castled = 1;
    EXPECT_EQ(CMapRules::GetRevoltChance(player, far), 0);
    far.castled = 0;

    // With a transfer: the capital distance comes from a computation of its own, and the
    // graph keeps what the caller computed (here from province 1).
    ASSERT_TRUE(g_provGraph->Distances(1, 0, false));
    far.garrison.GetAt(0)->count = 1;
    CGrowArray<int32_t> transfer;
    transfer.SetSize(1);
    transfer[0] = 1; // takes the only unit out
    player.hero.standing.whole = 5;
    // The transfer takes the only archer out, so the chance returns to the empty-garrison value of
    // 32.
    EXPECT_EQ(CMapRules::GetRevoltChanceWithTransfer(player, far, transfer, false, false), 32);
    // With the last flag set, the chance falls to 16 hundredths of that: 32 × 16 / 100 = 5.
    EXPECT_EQ(CMapRules::GetRevoltChanceWithTransfer(player, far, transfer, false, true), 32 * 16 / 100);
    // Without the transfer, the archer stays and the chance is 0.
    EXPECT_EQ(CMapRules::GetRevoltChanceNoTransfer(player, far, false, false), 0);
    // The graph still holds the distances from province 1, so provinces 0 and 2 are both at
    // distance 1.
    EXPECT_EQ(g_provGraph->GetDistance(0), 1);
    EXPECT_EQ(g_provGraph->GetDistance(2), 1);
    player.armyLocation = 2;
    // With the army standing in far itself and the last flag set, the chance is 0 even with the
    // transfer.
    EXPECT_EQ(CMapRules::GetRevoltChanceWithTransfer(player, far, transfer, false, true), 0);
}
