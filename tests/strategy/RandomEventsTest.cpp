// The random events: the rules file, the roll, the province picks with their draws, and the
// four effects. Seeds are chosen by the draws they give.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/RandomEvents.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/support/SeedSearch.h"
#include "world/GameRandom.h"
#include "world/ProvGraph.h"

using namespace StrategyTest;

namespace {

using Draw = std::function<bool(uint16_t)>;

// A seed whose first draws pass the tests in order.
std::optional<uint32_t> SeedFor(const std::vector<Draw>& draws)
{
    // The predicate takes one GameRandom value per test, in list order. all_of stops at the first
    // test that fails, so a seed is accepted only if every listed draw passes. The text only
    // describes the search.
    return TestSupport::SeedSearch(std::to_string(draws.size()) + " draws that pass the tests in order", [&] {
        return std::all_of(draws.begin(), draws.end(), [](const Draw& d) { return d(GameRandom()); });
    });
}

// Returns the generator state after n draws from seed. Tests compare it with GetGameRandomSeed to
// show that the code under test drew exactly as many values as the list holds. It reseeds the
// global generator, so callers set their seed again afterwards.
uint32_t SeedAfter(uint32_t seed, size_t n)
{
    SetGameRandomSeed(seed);
    for (size_t i = 0; i < n; ++i)
        GameRandom();
    return GetGameRandomSeed();
}

// The draw is reduced mod 101 to 0..100, so RollAbove(50) passes 51..100 and RollAbove(100) never
// passes. RollAtMost covers the rest of the range.
Draw RollAbove(int32_t n)
{
    return [n](uint16_t v) { return v % 101 > n; };
}
Draw RollAtMost(int32_t n)
{
    return [n](uint16_t v) { return v % 101 <= n; };
}
// Uses up a draw the test does not constrain, keeping later tests aligned with the code's draw
// order.
Draw Any()
{
    return [](uint16_t) { return true; };
}

// Every test starts on the chain mission with player 0's army in province 0, three move points and
// a move range computed from there. Rules values 0, 2 and 3 are set; the others stay at their
// defaults.
class RandomEventsTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Mount(ChainMission());
        CGameSession::NewWorld(0);
        ASSERT_TRUE(CGameSession::LoadMission(CString(kMission)));
        CGameSession::AssignControllers(NewGameOptions());
        Player(0).armyLocation = 0;
        Ctl(0).movePoints = 3;
        // Recomputed after the army location and move points are set, so the range starts from
        // province 0.
        Ctl(0).ComputeMoveRange();
        m_rules.values[0] = 100;
        m_rules.values[2] = 40;
        m_rules.values[3] = 100;
    }
    RandomEventRules m_rules;
};

} // namespace

TEST(RandomEventRulesTest, SixValuesAreReadEachCutToAByte)
{
    struct Case {
        const char* what;
        const char* text; // null: no rules file
        std::vector<uint8_t> values;
    };
    // Comment lines, blank lines and text after a value are skipped, and only the first six values
    // count (the seventh, 7, is dropped). Values wrap to a byte: 300 becomes 300 - 256 = 44, and
    // -1 becomes 255. Missing lines read as 0.
    const Case cases[] = {
        {"no file", nullptr, {0, 0, 0, 0, 0, 0}},
        {"six values with comments", "// events\r\n25\r\n1 // two\r\n\r\n40\r\n50\r\n5\r\n6\r\n7\r\n", {25, 1, 40, 50, 5, 6}},
        {"short", "9\r\n8\r\n", {9, 8, 0, 0, 0, 0}},
        {"too large", "300\r\n-1\r\n", {44, 255, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        // Each case writes its own pack and starts and stops the resource manager, so no case
        // reads another case's events file. The map rules are always present; the events file only
        // when the case has text.
        std::vector<PackBuilder::Item> items{{"Rules/Map/map.trtd", FixtureRules()}};
        if (c.text)
            items.push_back({"Rules/Map/events.trtd", c.text});
        ASSERT_TRUE(TestSupport::WritePack(dir, "rules.pak", items));
        dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
        RandomEventRules rules;
        // Preset to 99 so that the cases expecting 0 in the sixth slot prove that ReadRules
        // overwrites the whole array.
        rules.values[5] = 99;
        CRandomEvents::ReadRules(rules);
        EXPECT_EQ(std::vector<uint8_t>(rules.values, rules.values + 6), c.values);
        CResourceMgr::DoneGeneric();
    }
}

TEST_F(RandomEventsTest, NothingBeforeTurnSixAndOnlyRevoltsWithoutTheEventChance)
{
    CProvince* province = &Province(3);
    // On turns 0 and 5 the roll returns 0, clears the province pointer and leaves the seed at 77,
    // so no value was drawn.
    for (uint32_t turn : {0u, 5u}) {
        TurnNumber = turn;
        SetGameRandomSeed(77);
        EXPECT_EQ(CRandomEvents::Roll(m_rules, Player(0), province), 0u);
        EXPECT_EQ(province, nullptr);
        EXPECT_EQ(GetGameRandomSeed(), 77u) << "nothing drawn";
    }
    TurnNumber = 6;
    // With value 0 cleared, forty seeds are tried; any kind other than 0 or 1 fails the test.
    m_rules.values[0] = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetGameRandomSeed(seed);
        const uint32_t kind = CRandomEvents::Roll(m_rules, Player(0), province);
        EXPECT_TRUE(kind == 0 || kind == 1) << kind;
    }
}

TEST_F(RandomEventsTest, AProvinceIsPickedByItsFiltersAndRolls)
{
    // Anna holds 0 (her capital, a castle, 4 + 4) and 1 (2 + 0) of eight provinces: the
    // second roll must pass 100 at position 0 (never) and 87 at position 1.
    const CProvince* none = nullptr;
    struct Case {
        const char* what;
        uint32_t filter;
        std::vector<Draw> draws;
        const CProvince* picked;
    };
    // Each draw list mirrors PickProvince's order: a first roll per province, then a second roll.
    // Castles, and provinces outside the army or capital filter, are passed without a draw. With
    // kSkipCapitalOnSecondRoll the capital's second roll is dropped, so the second draw is already
    // province 1's first roll.
    const Case cases[] = {
        {"first roll", 0, {RollAbove(50)}, &Province(0)},
        {"next province's first roll", 0, {RollAtMost(50), Any(), RollAbove(50)}, &Province(1)},
        {"second roll at position 1", 0, {RollAtMost(50), Any(), RollAtMost(50), RollAbove(87)}, &Province(1)},
        {"no roll passes", 0, {RollAtMost(50), Any(), RollAtMost(50), RollAtMost(87)}, none},
        {"castles skipped", CRandomEvents::kSkipCastles, {RollAbove(50)}, &Province(1)},
        {"only where the army stands", CRandomEvents::kOnlyArmyProvince, {RollAtMost(50), Any()}, none},
        {"only the capital", CRandomEvents::kOnlyCapital, {RollAtMost(50), Any()}, none},
        {"the capital has no second roll", CRandomEvents::kSkipCapitalOnSecondRoll, {RollAtMost(50), RollAbove(50)},
         &Province(1)},
        {"empty garrisons skipped", CRandomEvents::kSkipEmptyGarrisons, {RollAbove(50)}, &Province(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<uint32_t> found = SeedFor(c.draws);
        ASSERT_TRUE(found);
        const uint32_t seed = *found;
        SetGameRandomSeed(seed);
        EXPECT_EQ(CRandomEvents::PickProvince(Player(0), c.filter), c.picked);
        // Checks the draw count as well as the pick, so an extra or missing roll fails even when
        // the same province is chosen.
        EXPECT_EQ(GetGameRandomSeed(), SeedAfter(seed, c.draws.size())) << "draws";
    }
    // The army's province is the only one the volunteers look at.
    Player(0).armyLocation = 1;
    const std::optional<uint32_t> above = SeedFor({RollAbove(50)});
    ASSERT_TRUE(above);
    SetGameRandomSeed(*above);
    EXPECT_EQ(CRandomEvents::PickProvince(Player(0), CRandomEvents::kOnlyArmyProvince), &Province(1));
    // Once province 0's garrison is emptied it is skipped without a draw, so the two draws are
    // province 1's first roll and its second roll against 87.
    Counts(Province(0).garrison, {0, 0});
    const std::optional<uint32_t> second = SeedFor({RollAtMost(50), RollAbove(87)});
    ASSERT_TRUE(second);
    SetGameRandomSeed(*second);
    EXPECT_EQ(CRandomEvents::PickProvince(Player(0), CRandomEvents::kSkipEmptyGarrisons), &Province(1));
}

TEST_F(RandomEventsTest, ARevoltCandidateIsDrawnBeforeItsChance)
{
    // Province 4, far from her capital and her army, the only one with a score: the castle
    // of 0 scores nothing, 1 next to both too little.
    Province(4).SetOwner(&Player(0));
    // Recomputed after province 4 changes owner, so its distances enter the revolt score.
    Ctl(0).ComputeMoveRange();
    const int32_t s = CMapRules::GetRevoltChanceNoTransfer(Player(0), Province(4), false, true);
    // Scores of 5 or less count as 0, so province 4 is a candidate only if its score is above 5.
    ASSERT_GT(s, 5);
    // Read before the pick, so the check after the loop shows the pick left the graph's distances
    // as they were.
    const int32_t distance = g_provGraph->GetDistance(5);
    struct Case {
        const char* what;
        std::vector<Draw> draws;
        bool picked;
    };
    // The first draw picks an index among one candidate plus one past it: even means k = 0, odd
    // means past. The chance roll passes up to s - 2 and fails at s - 1. When k falls past the
    // candidate, no chance roll is drawn.
    const Case cases[] = {
        {"k 0, a roll below s - 1", {[](uint16_t v) { return v % 2 == 0; }, RollAtMost(s - 2)}, true},
        {"k 0, a roll of s - 1", {[](uint16_t v) { return v % 2 == 0; }, [s](uint16_t v) { return v % 101 == s - 1; }}, false},
        {"k past the one candidate", {[](uint16_t v) { return v % 2 == 1; }}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<uint32_t> found = SeedFor(c.draws);
        ASSERT_TRUE(found);
        const uint32_t seed = *found;
        SetGameRandomSeed(seed);
        EXPECT_EQ(CRandomEvents::PickRevoltProvince(Player(0)), c.picked ? &Province(4) : nullptr);
        EXPECT_EQ(GetGameRandomSeed(), SeedAfter(seed, c.draws.size()));
    }
    // The scores are read from the graph as the turn start left it.
    EXPECT_EQ(g_provGraph->GetDistance(5), distance);
}

TEST_F(RandomEventsTest, ARevoltNeedsAnAbsentArmyAndAWeakGarrison)
{
    // Static because the hook lambda captures nothing. It is cleared first because it persists
    // across runs.
    static std::vector<uint8_t> changed;
    changed.clear();
    ScopedHook<uint8_t> spy(g_onProvinceChanged, [](uint8_t index) { changed.push_back(index); });
    CProvince& p = Province(1);
    p.resources.SetAmount(kResGold, 10);

    // With the army standing in the province, Revolt changes nothing and draws nothing: the seed
    // stays 5.
    Player(0).armyLocation = 1;
    SetGameRandomSeed(5);
    CRandomEvents::Revolt(p);
    EXPECT_EQ(p.owner, &Player(0));
    EXPECT_EQ(GetGameRandomSeed(), 5u);

    Player(0).armyLocation = 0;
    Counts(p.garrison, {38, 0}); // force 76: above 25 + 50
    CRandomEvents::Revolt(p);
    EXPECT_EQ(p.owner, &Player(0));

    // An empty garrison and an absent army let the revolt succeed. The owner is cleared, gold
    // drops from 10 to 8, and exactly one change notice names province 1.
    Counts(p.garrison, {0, 0});
    CRandomEvents::Revolt(p);
    EXPECT_EQ(p.owner, nullptr);
    EXPECT_EQ(p.resources.GetAmount(kResGold), 8);
    EXPECT_EQ(changed, std::vector<uint8_t>{1});
}

TEST_F(RandomEventsTest, VolunteersAreSizedByProvincesAndCappedByTheTreasury)
{
    // Anna has two provinces; Archers (force 2, 10 gold) and Pikemen (force 1, 5 gold 1 metal).
    for (int32_t gold : {500, 9}) {
        // The expected offer is rebuilt from the same two draws as the code: slot = draw % 2 picks
        // the model squad, and percent = 60..85 scales its cost. Example: a total of 10 at 60 %
        // gives price 6. Then n = 40 * 2 / 2 / 10 = 4. With 500 gold the cap is 500 / 6 * 2 / 3 =
        // 55, so 4 stay; with 9 gold it is 1 * 2 / 3 = 0, so none.
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << gold << " gold, seed " << seed);
            Player(0).treasury.SetAmount(kResGold, gold);
            SetGameRandomSeed(seed);
            const uint16_t slot = GameRandom() % 2;
            const uint16_t percent = 60 + GameRandom() % 26;
            const CUnitType* type = Player(0).army.GetAt(slot)->GetUnitType();
            const int32_t price = type->GetCost().Total() * percent / 100;
            int32_t n = 40 * 2 / type->GetForceCoefficient() / 10;
            const int32_t cap = (price > 0 ? gold / price : 0) * 2 / 3;
            n = n >= cap ? cap : n;

            // Reseeded to the same value so MakeVolunteers draws the same slot and percent as the
            // rebuilt numbers.
            SetGameRandomSeed(seed);
            CSquad squad;
            CResourceSet cost;
            CRandomEvents::MakeVolunteers(m_rules, Province(0), squad, cost);
            EXPECT_EQ(squad.GetUnitType(), type);
            EXPECT_EQ(squad.count, n);
            EXPECT_EQ(cost.GetAmount(kResGold), price * n);
        }
    }

    // Nobody to model them on, or a type without force: no draw after the slot, no offer.
    CSquad squad;
    CResourceSet cost;
    // A type with hit points but no force coefficient replaces squad 0's type. The seed makes the
    // slot draw even, so this type is picked.
    CUnitType forceless; // the unit loader refuses such types; the events do not rely on it
    forceless.hitPoints = 1;
    Player(0).army.GetAt(0)->SetUnitType(&forceless);
    const std::optional<uint32_t> found = SeedFor({[](uint16_t v) { return v % 2 == 0; }});
    ASSERT_TRUE(found);
    const uint32_t seed = *found;
    const uint32_t afterSlot = SeedAfter(seed, 1);
    SetGameRandomSeed(seed);
    CRandomEvents::MakeVolunteers(m_rules, Province(0), squad, cost);
    EXPECT_EQ(squad.count, 0);
    // Exactly one draw was made: the slot, but no percent.
    EXPECT_EQ(GetGameRandomSeed(), afterSlot);
    // With an empty army nothing is drawn at all: the seed stays 9.
    Player(0).army.Clear();
    SetGameRandomSeed(9);
    CRandomEvents::MakeVolunteers(m_rules, Province(0), squad, cost);
    EXPECT_EQ(squad.count, 0);
    EXPECT_EQ(GetGameRandomSeed(), 9u);
}

TEST_F(RandomEventsTest, GarrisonLossesKeepEightOfTenAndTaxesGoByTheRate)
{
    // Over sixteen seeds, a garrison of 10 + 10 always keeps 18 in total. Which squad loses the
    // units is not checked.
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        Counts(Province(1).garrison, {10, 10});
        SetGameRandomSeed(seed);
        CRandomEvents::LoseGarrison(Province(1));
        EXPECT_EQ(Province(1).garrison.GetAt(0)->count + Province(1).garrison.GetAt(1)->count, 18) << seed;
    }
    // An empty garrison draws nothing.
    Province(1).garrison.Clear();
    SetGameRandomSeed(4);
    CRandomEvents::LoseGarrison(Province(1));
    EXPECT_EQ(GetGameRandomSeed(), 4u);

    // Province 1 yields 3 gold and 1 stone.
    for (uint8_t rate : {100, 50}) {
        Player(0).taxRate = rate;
        Player(0).treasury.SetAmount(kResGold, 100);
        Player(0).treasury.SetAmount(CResourceSet::KeyFromText("ston"), 100);
        CRandomEvents::LoseTaxes(Province(1));
        EXPECT_EQ(Player(0).treasury.GetAmount(kResGold), 100 - 3 * rate / 100);
        EXPECT_EQ(Player(0).treasury.GetAmount(CResourceSet::KeyFromText("ston")), 100 - 1 * rate / 100);
    }
}

TEST_F(RandomEventsTest, AHumanSeesEveryEventButEmptyOnesAndAFailedRevoltStillShows)
{
    Player(0).SetHuman(1);
    auto& anna = static_cast<CHumanPlayerCtl&>(Ctl(0));
    // Static for the same reason as the province-change log: the UI hook lambda captures nothing.
    static std::vector<int32_t> requests;
    requests.clear();
    ScopedHook<int32_t, void*> ui(g_onUIRequest, [](int32_t id, void*) { requests.push_back(id); });
    struct Case {
        uint32_t kind;
        bool army;
        int32_t gold;
        bool shown;
    };
    // Kind 0 stays hidden even with an army and gold. Kind 1 shows with nothing in it. Kind 4
    // shows only once it carries gold. Kind 8 shows with an army alone.
    const Case cases[] = {
        {0, true, 5, false}, {1, false, 0, true}, {4, false, 0, false}, {4, false, 7, true}, {8, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Reports and requests are cleared per case, so each count covers one ShowRandomEvent
        // call.
        anna.GetReports().Clear();
        requests.clear();
        RandomEventOutcome outcome;
        outcome.kind = c.kind;
        outcome.province = &Province(1);
        outcome.amounts.SetAmount(kResGold, c.gold);
        if (c.army) {
            outcome.army.Assign(Province(0).garrison);
        }
        anna.ShowRandomEvent(outcome);
        EXPECT_EQ(requests.size(), c.shown ? 1u : 0u);
        ASSERT_EQ(anna.GetReports().GetCount(), c.shown ? 1 : 0);
        if (c.shown) {
            // A shown event files one report of kind 10 plus the event kind and makes one UI
            // request.
            EXPECT_EQ(anna.GetReports().GetAt(0).kind, 10 + c.kind);
        }
    }
}

namespace {

// Anna holds a chain of sixteen provinces from her capital 0 (with its castle), all without
// garrisons; Bert the seventeenth.
std::string LongChainMission()
{
    // Both players get ten of each unit and the same treasury. Only the owners, the castles and
    // the neighbour links differ between provinces.
    std::string text = "title Long Chain\nresources gold metl ston\nunits Archer Pikeman\n"
                       "player 0\n name Anna\n capital 0\n computer 0\n army 10 10\n treasury 500 50 50\n"
                       "player 1\n name Bert\n capital 16\n computer 1\n army 10 10\n treasury 500 50 50\n";
    // Provinces 0..15 belong to Anna and 16 to Bert. Each links only to i - 1 and i + 1, so the
    // map is a straight line and distances grow along it.
    for (int32_t i = 0; i <= 16; ++i) {
        text += "province " + std::to_string(i) + "\n name Q" + std::to_string(i) + "\n owner " +
                (i < 16 ? "0" : "1") + "\n income 2 0 0\n";
        if (i == 0 || i == 16)
            text += " castle 100\n";
        text += " neighbours";
        // Appended piecewise: g++ 12 warns (falsely) on " " + to_string under -O2.
        if (i > 0) {
            text += ' ';
            text += std::to_string(i - 1);
        }
        if (i < 16) {
            text += ' ';
            text += std::to_string(i + 1);
        }
        text += "\n";
    }
    return text;
}

class RevoltPickTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load(0, LongChainMission());
        Player(0).armyLocation = 0;
        // A range over the whole chain: every province is scored by its distances.
        Ctl(0).movePoints = 20;
        Ctl(0).ComputeMoveRange();
    }
};

} // namespace

// PickRevoltProvince's list is rebuilt here. Scores are zeroed at 5 or below and sorted lowest
// first, and the last ten are kept. The threshold is 60 % of the best; for example, a best of 50
// gives 30. The candidates are the kept ones at or above it, still lowest first.
TEST_F(RevoltPickTest, TheTenHighestFromSixtyPercentOfTheBestAreDrawnLowestFirst)
{
    struct Case {
        const char* what;
        int32_t guarded; // provinces from here on get a garrison that scores nothing
        bool tenCut;     // true: more than ten pass the threshold; false: the threshold cuts
    };
    const Case cases[] = {
        {"more than ten good enough", 16, true},
        {"the threshold cuts", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case the loop runs zero times. In the second, provinces 7..15 get garrisons
        // that score nothing.
        for (int32_t v = c.guarded; v < 16; ++v)
            Counts(Province(v).garrison, {10, 10});
        if (!c.tenCut)
            Counts(Province(6).garrison, {0, 1}); // a score just under 60 % of the best
        // (score, index) of every province of Anna's; scores of 5 or less count as 0.
        std::vector<std::pair<int32_t, int32_t>> ranked;
        for (int32_t v = 0; v < 16; ++v) {
            const int32_t s = CMapRules::GetRevoltChanceNoTransfer(Player(0), Province(v), false, true);
            ranked.push_back({s <= 5 ? 0 : s, v});
        }
        // Lowest first; of equal scores the one later in the list ranks lower.
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        const std::vector<std::pair<int32_t, int32_t>> top(ranked.end() - 10, ranked.end());
        const int32_t threshold = top.back().first * 60 / 100;
        std::vector<std::pair<int32_t, int32_t>> candidates;
        for (const auto& t : top)
            if (t.first >= threshold)
                candidates.push_back(t);
        // ranked[size - 11] is the eleventh best. If it passes the threshold, only the limit of
        // ten leaves it out.
        if (c.tenCut)
            ASSERT_GE(ranked[ranked.size() - 11].first, threshold) << "a province good enough is left out";
        else
            ASSERT_LT(top.front().first, threshold) << "one of the ten is below the threshold";
        // True when a score of the ten lies between half and 60 % of the best. Such a score
        // separates a 60 % threshold from a 50 % one, and it must appear only in the threshold
        // case.
        const bool closeCut = std::any_of(top.begin(), top.end(), [&](const auto& t) {
            return t.first < threshold && t.first >= top.back().first / 2;
        });
        EXPECT_EQ(closeCut, !c.tenCut) << "a score between half and 60 % of the best";
        // At least two candidates, so both the index draw and the lowest-first order are
        // exercised.
        ASSERT_GE(candidates.size(), 2u);

        const int32_t count = int32_t(candidates.size());
        // k runs one past the last candidate. That pass draws only the index, which yields no
        // province.
        for (int32_t k = 0; k <= count; ++k) {
            SCOPED_TRACE(k);
            const bool past = k == count;
            // Index draw is v % (count + 1). A candidate then needs a chance roll of at most its
            // score - 2, as with the single candidate.
            std::vector<Draw> draws{[k, count](uint16_t v) { return v % (count + 1) == k; }};
            if (!past)
                draws.push_back(RollAtMost(candidates[size_t(k)].first - 2));
            const std::optional<uint32_t> found = SeedFor(draws);
            ASSERT_TRUE(found);
            const uint32_t seed = *found;
            SetGameRandomSeed(seed);
            const CProvince* expected = past ? nullptr : &Province(candidates[size_t(k)].second);
            EXPECT_EQ(CRandomEvents::PickRevoltProvince(Player(0)), expected);
            EXPECT_EQ(GetGameRandomSeed(), SeedAfter(seed, draws.size()));
        }
    }
}
