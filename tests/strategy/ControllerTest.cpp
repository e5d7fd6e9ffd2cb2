// The controller's saved state (and damaged copies of it), taxes and income, recruits that
// arrive, the volunteers' payment, and the computer player's own rules.

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "core/TimeMgr.h"
#include "strategy/AIPlayerCtl.h"
#include "strategy/HumanPlayerCtl.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/strategy/SpyCtl.h"
#include "tests/support/Serialized.h"
#include "world/Castle.h"
#include "world/GameRandom.h"

using namespace StrategyTest;

namespace {

class ControllerTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load();
    }
    int32_t Gold(int32_t p) { return Player(p).treasury[0]; }
};

} // namespace

TEST_F(ControllerTest, SavedStateRoundTripAndDamagedCopies)
{
    CPlayerCtl& bert = Ctl(1);
    bert.movePoints = -2;
    bert.prepared = 1;
    bert.flags = CPlayerCtl::kAttacked | CPlayerCtl::kStop;
    bert.scouted.Append(6);
    bert.scouted.Append(2);
    bert.scouted.Append(4);
    bert.pendingExperience = 1234;
    bert.Robbery(&Player(2), 7);
    bert.stolenTotal = 99;
    bert.GetReports().Add(CReportList::kBattle, CString("Won"));
    bert.GetReports().Add(CReportList::kTaxes, CString("Taxes"));
    bert.GetReports().shownCount = 1;
    const std::vector<uint8_t> saved = TestSupport::Serialized(bert);
    // Move points, prepared, attacked, 3 scouted indices (last first), experience, robbery
    // flag, raiders and target, stolen, then the reports.
    ASSERT_GE(saved.size(), 2u + 1 + 4 + 4 + 3 + 4 + 4 + 2 + 1 + 4);
    EXPECT_EQ(saved[7], 3);
    EXPECT_EQ(saved[11], 4);
    EXPECT_EQ(saved[13], 6);

    CAIPlayerCtl copy(&Player(1));
    CMemReader reader(saved.data(), uint32_t(saved.size()));
    ASSERT_TRUE(copy.Serialize(reader));
    EXPECT_EQ(reader.Position(), saved.size());
    EXPECT_EQ(copy.movePoints, -2 - 0); // robbery moves are 0 in the fixture rules
    EXPECT_EQ(copy.flags, CPlayerCtl::kAttacked | CPlayerCtl::kRobberyPending); // stop is not saved
    ASSERT_EQ(copy.scouted.GetSize(), 3);
    EXPECT_EQ(copy.scouted[0], 6);
    EXPECT_EQ(copy.scouted[2], 4);
    EXPECT_EQ(copy.robberyTarget, &Player(2));
    EXPECT_EQ(copy.robberyRaiders, 7);
    EXPECT_EQ(copy.stolenTotal, 99);
    EXPECT_EQ(copy.pendingExperience, 1234);
    EXPECT_EQ(copy.GetReports().GetCount(), 2);
    EXPECT_EQ(copy.GetReports().shownCount, 1);
    EXPECT_EQ(TestSupport::Serialized(copy), saved);

    // Every cut copy fails without reading past its end.
    for (size_t n = 0; n < saved.size(); ++n) {
        CAIPlayerCtl cut(&Player(1));
        CMemReader part(saved.data(), uint32_t(n));
        EXPECT_FALSE(cut.Serialize(part)) << n;
    }
    // A robbery target that is not a player, and a scouted count no world has.
    struct Damage {
        size_t at;
        uint8_t value;
    };
    for (const Damage& d : {Damage{24, 9}, Damage{7, 0xFF}, Damage{9, 1}}) {
        std::vector<uint8_t> bad = saved;
        bad[d.at] = d.value;
        CAIPlayerCtl damaged(&Player(1));
        CMemReader part(bad.data(), uint32_t(bad.size()));
        EXPECT_FALSE(damaged.Serialize(part)) << d.at;
    }
}

TEST_F(ControllerTest, TaxBandsChangeTheStandingNotTheIncome)
{
    struct Case {
        uint8_t rate;
        uint16_t whole;
        uint16_t fraction;
    };
    // From a standing of 5.00.
    const Case cases[] = {{40, 5, 9}, {41, 5, 3}, {70, 5, 3}, {71, 5, 0}, {100, 5, 0}, {101, 4, 0}};
    const CResourceSet income = Ctl(0).TotalIncome();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rate));
        Player(0).taxRate = c.rate;
        Player(0).hero.standing = FractionValue();
        Player(0).hero.standing.whole = 5;
        const int32_t gold = Gold(0);
        Ctl(0).CPlayerCtl::CollectTaxes();
        EXPECT_EQ(Player(0).hero.standing.whole, c.whole);
        EXPECT_EQ(Player(0).hero.standing.fraction, c.fraction);
        EXPECT_EQ(Gold(0) - gold, income[0]);
    }
    // One taxes entry per collection, signed amounts.
    const CReportList& reports = Ctl(0).GetReports();
    ASSERT_EQ(reports.GetCount(), 6);
    EXPECT_EQ(reports.GetAt(0).kind, CReportList::kTaxes);
    EXPECT_NE(std::string(reports.GetAt(0).body.GetText()).find("+13"), std::string::npos);
}

TEST_F(ControllerTest, ProvinceIncomeWithCastleBankAndMines)
{
    CastleRules& rules = CMapRules::Castle();
    rules.castleGold = 5;
    rules.bankGold = 7;
    rules.metalMineIncome = CResourceSet();
    rules.metalMineIncome.SetAmount(kResMetal, 3);
    rules.stoneMineIncome = CResourceSet();
    rules.stoneMineIncome.SetAmount(kResStone, 4);
    Province(0).castle.buildings = CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine;
    const CResourceSet income = Ctl(0).ProvinceIncome(0); // yields 5 1 0
    EXPECT_EQ(income[0], 5 + 5 + 7);
    EXPECT_EQ(income[1], 1 + 3);
    EXPECT_EQ(income[2], 0 + 4);
    EXPECT_EQ(Ctl(0).ProvinceIncome(1)[0], 3); // no castle
    EXPECT_EQ(Ctl(0).CountProvinces(), 2);
    EXPECT_EQ(Ctl(0).CountCastles(), 1);
    EXPECT_EQ(Ctl(0).SumProduction(2), 1);
}

TEST_F(ControllerTest, RecruitsArriveWithTheirEntries)
{
    struct Case {
        const char* name;
        int32_t at;       // where recruits were bought
        bool campaign;    // the army stands there
        uint32_t kinds[2];
        int32_t entries;
    };
    const Case cases[] = {
        {"where the army stands", 0, true, {CReportList::kCampaignRecruits, CReportList::kRecruits}, 2},
        {"elsewhere", 1, false, {CReportList::kRecruits, 0}, 1},
        {"nothing bought", -1, false, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(0).armyLocation = 0;
        Ctl(0).GetReports().Clear();
        const int32_t army = Player(0).army.GetAt(0)->count;
        if (c.at >= 0)
            Province(c.at).garrison.GetAt(0)->recruits = 4;
        const int32_t garrison = c.at >= 0 ? Province(c.at).garrison.GetAt(0)->count : 0;
        Ctl(0).ArriveRecruits();
        const CReportList& reports = Ctl(0).GetReports();
        ASSERT_EQ(reports.GetCount(), c.entries);
        for (int32_t i = 0; i < c.entries; ++i)
            EXPECT_EQ(reports.GetAt(i).kind, c.kinds[i]);
        if (c.at >= 0) {
            EXPECT_EQ(Province(c.at).garrison.GetAt(0)->recruits, 0);
            EXPECT_EQ(Player(0).army.GetAt(0)->count, army + (c.campaign ? 4 : 0));
            EXPECT_EQ(Province(c.at).garrison.GetAt(0)->count, garrison + (c.campaign ? 0 : 4));
        }
    }
}

TEST_F(ControllerTest, ArmyRecruitEntryHoldsOnlyWhatJoinedTheArmy)
{
    // Archers arrive in a garrison elsewhere, pikemen where the army stands: the army's entry
    // shows the pikemen alone, the recruitment entry both.
    Player(0).armyLocation = 0;
    Ctl(0).GetReports().Clear();
    Province(1).garrison.GetAt(0)->recruits = 4;
    Province(0).garrison.GetAt(1)->recruits = 2;
    CArmy joined;
    joined.Assign(Player(0).army);
    joined.GetAt(0)->count = 0;
    joined.GetAt(1)->count = 2;
    CArmy all;
    all.Assign(joined);
    all.GetAt(0)->count = 4;
    CString joinedLine;
    CString allLine;
    CReportList::ArmyLine(joined, '+', joinedLine);
    CReportList::ArmyLine(all, '+', allLine);
    Ctl(0).ArriveRecruits();
    const CReportList& reports = Ctl(0).GetReports();
    ASSERT_EQ(reports.GetCount(), 2);
    EXPECT_EQ(reports.GetAt(0).kind, CReportList::kCampaignRecruits);
    EXPECT_STREQ(reports.GetAt(0).body.c_str(), joinedLine.c_str());
    EXPECT_EQ(reports.GetAt(1).kind, CReportList::kRecruits);
    EXPECT_STREQ(reports.GetAt(1).body.c_str(), allLine.c_str());
}

TEST_F(ControllerTest, TurnStartAddsTheTreasuryFromTurnTwo)
{
    for (uint32_t turn : {1u, 2u}) {
        Ctl(0).GetReports().Clear();
        TurnNumber = turn;
        Ctl(0).BeginTurn();
        EXPECT_EQ(Ctl(0).movePoints, 3);
        EXPECT_EQ(Ctl(0).GetReports().GetCount(), turn > 1 ? 1 : 0);
    }
    EXPECT_EQ(Ctl(0).GetReports().GetAt(0).kind, CReportList::kTreasury);
    // Move points are 16-bit; what the panel reads is their low byte.
    Ctl(0).movePoints = -1;
    EXPECT_EQ(Ctl(0).GetMovePoints(), 255);
}

TEST_F(ControllerTest, VolunteersArePaidInFullOrRefused)
{
    CSquad squad;
    squad.SetUnitType(Player(0).army.GetAt(1)->GetUnitType());
    squad.count = 6;
    CResourceSet cost;
    cost.SetAmount(kResGold, 100);
    // Anna holds 500 50 50: strictly above 100 0 0 in every amount.
    const int32_t pikemen = Player(0).army.GetAt(1)->count;
    Ctl(0).CPlayerCtl::OfferVolunteers(&Province(0), squad, cost);
    EXPECT_EQ(Gold(0), 400);
    EXPECT_EQ(Player(0).army.GetAt(1)->count, pikemen + 6);
    EXPECT_EQ(squad.count, 6);
    // A treasury with 0 of any resource is never strictly above: refused, and the squad is
    // emptied so that nobody is reported as arrived.
    Player(0).treasury[2] = 0;
    Ctl(0).CPlayerCtl::OfferVolunteers(&Province(0), squad, cost);
    EXPECT_EQ(Gold(0), 400);
    EXPECT_EQ(squad.count, 0);
}

TEST_F(ControllerTest, ComputerIncomeFollowsTheDifficulty)
{
    // Bert's provinces yield 9 gold; with a castle 5 more: 14. Tested at 30 gold.
    for (int32_t v : {3, 4, 5})
        Province(v).resources = CResourceSet();
    Province(5).castled = 0;
    Province(3).resources.SetAmount(kResGold, 30);
    const uint32_t levels[] = {0, 1, 2, 3};
    const int32_t expected[] = {22, 30, 40, 50};
    for (int32_t i = 0; i < 4; ++i) {
        Difficulty = levels[i];
        const int32_t gold = Gold(1);
        Ctl(1).CollectTaxes();
        EXPECT_EQ(Gold(1) - gold, expected[i]) << i;
    }
    Difficulty = 1;
    EXPECT_EQ(Ctl(1).GetReports().GetCount(), 0); // no report for a computer player
}

TEST_F(ControllerTest, ComputerLevelUpsGoIntoOneSkillAsBytes)
{
    CHero& hero = Player(1).hero;
    hero.battle = hero.builder = hero.stealth = 2;
    hero.experience = 500; // two levels pending from skills 2 2 2
    ASSERT_EQ(hero.GetPendingLevelUps(), 2);
    SetGameRandomSeed(77);
    const int32_t pick = GameRandom() % 3;
    SetGameRandomSeed(77);
    Ctl(1).ApplyLevel();
    const uint8_t skills[3] = {hero.battle, hero.builder, hero.stealth};
    for (int32_t s = 0; s < 3; ++s)
        EXPECT_EQ(skills[s], s == pick ? 4 : 2);
    EXPECT_EQ(hero.level, 3); // from the experience: 250 and 500 reached
}

TEST_F(ControllerTest, ComputerAttacksFollowTheTargetAndPauseBriefly)
{
    m_game->BindHooks();
    // Bert attacks Anna's province 1 from province 2 (his now).
    Province(2).SetOwner(&Player(1));
    Player(1).armyLocation = 2;
    Ctl(1).movePoints = 3;
    Ctl(1).ComputeMoveRange();
    static uint32_t s_battleTime = 0;
    m_game->outcomes.push_back(kBattleFinished);
    BindFuncDelegate(g_onBattleRequested, +[](BattleSetup* setup, uint8_t quick) {
        (void)quick;
        Plat::HeadlessAdvance(s_battleTime);
        GameHarness::FightBattle(*setup, kBattleAttackerRetreated);
    });
    struct Case {
        bool humanTarget;
        uint32_t battleMs;
        bool pauses;
    };
    for (const Case& c : {Case{false, 100, true}, Case{true, 600, false}}) {
        SCOPED_TRACE(c.battleMs);
        SpyCtl::Install(Player(0), c.humanTarget);
        g_log.clear();
        s_battleTime = c.battleMs;
        Ctl(1).flags = 0;
        Ctl(1).movePoints = 3;
        Player(1).armyLocation = 2;
        Ctl(1).ComputeMoveRange();
        const uint32_t frames = m_game->frames;
        const uint32_t start = GetTicks();
        Ctl(1).AttackProvince(&Province(1), c.humanTarget ? 1 : 0, 0);
        // The defender hears of the attack with the attacker's quick flag.
        ASSERT_FALSE(g_log.empty());
        EXPECT_EQ(g_log[0], c.humanTarget ? "p0.attacked quick0" : "p0.attacked quick1");
        // Frames: one before, one each for the retreat's pumps; the pause adds a quarter second.
        const uint32_t elapsed = TicksSince(start) - c.battleMs;
        if (c.pauses)
            EXPECT_GE(elapsed, 250u + 50u);
        else
            EXPECT_LT(elapsed, 250u);
        EXPECT_GT(m_game->frames, frames);
    }

    // A dead army attacks nothing and selects nothing.
    Counts(Player(1).army, {0, 0});
    SelectedProvince = 0;
    Ctl(1).AttackProvince(&Province(1), 1, 0);
    EXPECT_EQ(SelectedProvince, 0);

    // Without frames the pause is not entered: the clock would never move.
    ReleaseHook(g_onPumpFrame);
    Counts(Player(1).army, {10, 10});
    Ctl(1).flags = 0;
    Ctl(1).movePoints = 3;
    Player(1).armyLocation = 2;
    Ctl(1).ComputeMoveRange();
    s_battleTime = 0;
    Ctl(1).AttackProvince(&Province(1), 1, 0);
    EXPECT_TRUE(Ctl(1).flags & CPlayerCtl::kAttacked);
}
