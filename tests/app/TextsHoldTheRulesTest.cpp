// Texts that state a rule, held to the rule as the game plays it, on the packs the build made.
// Each unit's ability line is read as claims ("Shoots pikemen harder.") and every claim is
// held to the blows and volleys the battle deals; a line of a form the reader does not know
// fails, so a new wording is taught here with the rule it states. Every other rule-stating
// text (buildings, castle works, the units' first lines, the help's rules and deployment, the
// introduction's aim and orders, the covert windows, the README's aim) is a row of a table
// that pins the text whole, so that a rewording comes back here, and names the rule it
// states, which is played out: in a small world compiled for the test under the shipped map
// rules, or in a battle of the shipped units and castle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleInput.h"
#include "battle/BattleRules.h"
#include "battle/BattleSide.h"
#include "battle/BattleUiHooks.h"
#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/SiegeBattleField.h"
#include "battle/Trebuchet.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/PlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/app/ShippedTexts.h"
#include "tests/battle/BattleHarness.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/harness/UiRequestDouble.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/SeedSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tools/MissionCompiler.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

// The world the map's rules are played in: Anna's eight provinces in a row, then Bert's
// three and Cara's capital; two free provinces, one beside each end.
//   12 - 0A* - 1A - 2A - 3A - 4A - 5A - 6A - 7A - 8B - 9B* - 10C* - 11
//                                                       |
//                                                       13B
constexpr const char* kMission = "/Scenarios/test/Mission001";

std::string RulesMission()
{
    std::string text = "title Text Rules\n"
                       "resources gold metl ston\n"
                       "units Archer Pikeman\n"
                       "player 0\n name Anna\n capital 0\n computer 0\n army 10 10\n treasury 5000 500 500\n"
                       "player 1\n name Bert\n capital 9\n computer 1\n army 10 10\n treasury 5000 500 500\n"
                       "player 2\n name Cara\n capital 10\n computer 1\n army 6 6\n treasury 5000 500 500\n";
    const char* incomes[] = {"9 2 1", "3 1 0", "3 0 1", "2 0 0", "2 1 0", "2 0 1", "2 0 0", "2 0 0"};
    for (int p = 0; p < 8; ++p) {
        const std::string left = p == 0 ? "12" : std::to_string(p - 1);
        text += "province " + std::to_string(p) + "\n name P" + std::to_string(p) + "\n owner 0\n income " +
                incomes[p] + "\n" + (p == 0 ? " castle 100\n" : "") + " garrison 2 2\n neighbours " + left + " " +
                std::to_string(p + 1) + "\n";
    }
    text += "province 8\n name P8\n owner 1\n income 2 0 0\n garrison 20 20\n neighbours 7 9\n"
            "province 9\n name P9\n owner 1\n income 5 0 0\n castle 100\n garrison 5 5\n neighbours 8 10 13\n"
            "province 10\n name P10\n owner 2\n income 4 0 0\n castle 100\n garrison 2 2\n neighbours 9 11\n"
            "province 11\n name P11\n owner none\n income 1 0 0\n neighbours 10\n"
            "province 12\n name P12\n owner none\n income 1 0 0\n neighbours 0\n"
            "province 13\n name P13\n owner 1\n income 1 0 0\n garrison 1 1\n neighbours 9\n";
    return text;
}

std::vector<int32_t> Amounts(const CResourceSet& set)
{
    return {set.GetAmount(kResGold), set.GetAmount(kResMetal), set.GetAmount(kResStone)};
}

// The game's generator seeded so that its first draws roll (0..100) below the chance where
// `hits` says so, from it where not; false, after a failure, when no seed does (no roll hits
// at a chance of 0, none misses at one over 100).
bool SeedRolling(int32_t chance, const std::vector<bool>& hits)
{
    std::string wanted;
    for (bool hit : hits)
        wanted += wanted.empty() ? (hit ? "hit" : "miss") : (hit ? ", hit" : ", miss");
    wanted = "the rolls " + wanted + " at a chance of " + std::to_string(chance) + "%";
    return TestSupport::SeedGameRandom(wanted, [&] {
        return std::all_of(hits.begin(), hits.end(),
                           [chance](bool hit) { return (int32_t(GameRandom() % 101) < chance) == hit; });
    });
}

// What one squad of a hundred takes off another in a blow or a volley, without heroes (the
// caller takes the roll out): the battle's own damage, with the target's bonus and defence.
int64_t Blow(const CUnitType& unit, const CUnitType& target, bool ranged)
{
    CSquad striker, struck;
    striker.SetUnitType(const_cast<CUnitType*>(&unit));
    struck.SetUnitType(const_cast<CUnitType*>(&target));
    striker.count = struck.count = 100;
    return ranged ? RangedShotDamage(nullptr, nullptr, &striker, &struck)
                  : MeleeStrikeDamage(nullptr, nullptr, &striker, &struck);
}

// A player at a battle without a screen: one step (a tap, a command) each frame the human
// side waits, the battle aborted past a frame limit so that no check can hang.
std::deque<std::function<void()>> s_steps;
int32_t s_pumps = 0;
void PumpStep()
{
    if (++s_pumps > 100) {
        ADD_FAILURE() << "the deployment still waits after 100 frames";
        g_battleAborted = 1;
    } else if (!s_steps.empty()) {
        const std::function<void()> step = std::move(s_steps.front());
        s_steps.pop_front();
        step();
    }
}

GameHarness::CUiRequestDouble* s_ui = nullptr;
void OnUIRequest(int32_t id, void* record) { s_ui->Handle(id, record); }
int32_t s_battlesAsked = 0;
void OnBattleRequested(BattleSetup*, uint8_t) { ++s_battlesAsked; }

class TextRules : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    StrategyTest::KeptSessionGlobals m_keptSession;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        Prefs.Confirmations = 0;
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        std::vector<uint8_t> stream;
        std::string text, error;
        ASSERT_TRUE(MissionCompiler::Compile(RulesMission(), stream, text, error)) << error;
        const std::string dat(stream.begin(), stream.end());
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "test.pak",
                                           {{"Scenarios/test/Mission001/mission.dat", dat},
                                            {"Scenarios/test/Mission001/mission.txt", text}}));
        ASSERT_TRUE(BattleHarness::MountData(m_dir.Path()));
        m_mounted = true;
        s_ui = &m_ui;
    }

    void TearDown() override
    {
        m_ui.onRequest = nullptr; // it may hold a finished check's locals
        m_ui.agree.clear();
        CGameSession::EndGame();
        ReleaseHook(g_onUIRequest);
        ReleaseHook(g_onBattleRequested);
        ReleaseHook(g_onGameEnd);
        ReleaseHook(g_onClearSelection);
        s_ui = nullptr;
        ReleaseDelegate(g_onBattlePumpFrame);
        s_steps.clear();
        // A check's sounds (a selection's, a message's) play from the packs: they go first.
        CSoundMgr::StopAll();
        if (m_mounted)
            BattleHarness::UnmountData();
    }

    // A fresh game of the test world, Anna at the device, her turn begun.
    void NewWorld()
    {
        CGameSession::EndGame();
        CGameSession::NewWorld(0);
        ASSERT_TRUE(CGameSession::LoadMission(CString(kMission)));
        NewGameOptions options;
        options.humans = 1;
        CGameSession::AssignControllers(options);
        // The session's end releases the hooks: bound for each game.
        BindFuncDelegate(g_onUIRequest, &OnUIRequest);
        BindFuncDelegate(g_onBattleRequested, &OnBattleRequested);
        s_battlesAsked = 0;
        ASSERT_TRUE(g_world->SetCurrentPlayerIndex(0));
        Anna().BeginTurn();
    }

    // Blows and volleys without the roll: it takes the same share off every target.
    static void WithoutTheRoll()
    {
        g_battleRules.meleeSpreadBase = g_battleRules.meleeAttackerSkillFactor = 0;
        g_battleRules.meleeDefenderSkillFactor = 0;
        g_battleRules.rangedSpreadBase = g_battleRules.rangedAttackerSkillFactor = 0;
        g_battleRules.rangedDefenderSkillFactor = 0;
    }

    CPlayer& Player(int32_t i) { return *g_world->GetPlayer(i); }
    CProvince& Province(int32_t i) { return *g_world->GetProvince(i); }
    CPlayerCtl& Ctl(int32_t i) { return *CPlayerCtl::Of(g_world->GetPlayer(i)); }
    CHumanPlayerCtl& Anna() { return static_cast<CHumanPlayerCtl&>(Ctl(0)); }
    std::vector<int32_t> Rates(const CPlayer& player)
    {
        std::vector<int32_t> rates;
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t j = 0; j < 3; ++j) {
                int32_t give = 0, get = 0;
                if (i != j && CMapRules::GetExchangeRate(player, i, j, give, get))
                    rates.push_back(get * 1000 / give);
            }
        return rates;
    }

public:
    // ---- The rules the texts state ----

    // A market adds nothing to any income; each market, up to six, betters the rates, and a
    // seventh nothing. A rate is shown in whole units, so that a market's gain shows only in
    // some of them: the rates are read for several mixes of what the provinces bring in.
    void MarketsBetterOnlyTheRates()
    {
        bool better[8] = {};
        for (int32_t gold : {4, 12, 24, 48, 100, 160}) {
            ASSERT_NO_FATAL_FAILURE(NewWorld());
            for (int32_t p = 0; p < 8; ++p) {
                Province(p).castled = 1;
                Province(p).castle.buildings = 0;
            }
            Province(0).resources.SetAmount(kResGold, gold);
            const std::vector<int32_t> income = Amounts(Anna().TotalIncome());
            std::vector<int32_t> before = Rates(Player(0));
            ASSERT_EQ(before.size(), 6u);
            for (int32_t markets = 1; markets <= 7; ++markets) {
                SCOPED_TRACE(std::to_string(markets) + " markets, " + std::to_string(gold) + " gold in the capital");
                Province(markets - 1).castle.buildings |= CCastle::kHasMarket;
                ASSERT_EQ(Anna().CountMarkets(), markets);
                ASSERT_EQ(Amounts(Anna().TotalIncome()), income) << "a market adds to the income";
                const std::vector<int32_t> rates = Rates(Player(0));
                for (size_t k = 0; k < rates.size(); ++k) {
                    EXPECT_GE(rates[k], before[k]) << "a market worsens a rate";
                    better[markets] = better[markets] || rates[k] > before[k];
                }
                before = rates;
            }
        }
        for (int32_t markets = 1; markets <= 7; ++markets)
            EXPECT_EQ(better[markets], markets <= 6)
                << "market " << markets << ": each market, up to six, betters a rate; past six none does";
    }

    // A tavern changes no income, rate, recruit or covert chance; the refund of a pulled-down
    // castle counts it.
    void TavernAddsOnlyToTheRefund()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CProvince& capital = Province(0);
        auto play = [&] {
            std::vector<int32_t> v = Amounts(Anna().TotalIncome());
            for (int32_t rate : Rates(Player(0)))
                v.push_back(rate);
            for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k) {
                CSquad squad;
                squad.SetUnitType(CUnitMgr::GetAt(k));
                v.push_back(CMapRules::GetRecruitQuantity(&Player(0).hero, squad));
            }
            for (int32_t theirs : {1, 2}) {
                CHero& own = Player(0).hero;
                CHero& other = Player(theirs).hero;
                v.push_back(CMapRules::GetScoutChance(own, other));
                v.push_back(CMapRules::GetScoutChance(other, own));
                v.push_back(CMapRules::GetRobberyChance(own, other));
                v.push_back(CMapRules::GetRobberyChance(other, own));
                v.push_back(CMapRules::GetDeceaseChance(other, own, capital));
            }
            return v;
        };
        int32_t refund[2] = {0, 0};
        m_ui.onRequest = [&](int32_t id, void* record) {
            if (id == kUiReqDemolishCastle)
                refund[capital.castle.buildings & CCastle::kHasTavern ? 1 : 0] =
                    static_cast<DemolishRequest*>(record)->refund.GetAmount(kResGold);
        };
        const std::vector<int32_t> without = play();
        Anna().AskDemolishCastle(&capital); // asked, not confirmed
        capital.castle.buildings |= CCastle::kHasTavern;
        EXPECT_EQ(play(), without) << "the tavern changed an income, a rate, a recruit or a chance";
        Anna().AskDemolishCastle(&capital);
        ASSERT_TRUE(capital.castled);
        EXPECT_GT(refund[1], refund[0]) << "the refund does not count the tavern";
    }

    void BankAddsGold()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        std::vector<int32_t> income = Amounts(Anna().ProvinceIncome(0));
        Province(0).castle.buildings |= CCastle::kHasBank;
        income[0] += CMapRules::Castle().bankGold;
        EXPECT_GT(CMapRules::Castle().bankGold, 0);
        EXPECT_EQ(Amounts(Anna().ProvinceIncome(0)), income);
    }

    // A mine's goods come in with the rest of the income, at the end of every turn.
    void MinesBringTheirGoodsEveryTurn()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        std::vector<int32_t> income = Amounts(Anna().ProvinceIncome(0));
        Province(0).castle.buildings |= CCastle::kHasMetalMine | CCastle::kHasStoneMine;
        const std::vector<int32_t> metal = Amounts(CMapRules::Castle().metalMineIncome);
        const std::vector<int32_t> stone = Amounts(CMapRules::Castle().stoneMineIncome);
        EXPECT_GT(metal[1], 0);
        EXPECT_GT(stone[2], 0);
        for (size_t r = 0; r < 3; ++r)
            income[r] += metal[r] + stone[r];
        EXPECT_EQ(Amounts(Anna().ProvinceIncome(0)), income);
        for (int turn = 0; turn < 2; ++turn) {
            std::vector<int32_t> expected = Amounts(Player(0).treasury);
            const std::vector<int32_t> total = Amounts(Anna().TotalIncome());
            for (size_t r = 0; r < 3; ++r)
                expected[r] += total[r];
            Anna().EndTurn();
            EXPECT_EQ(Amounts(Player(0).treasury), expected) << "turn " << turn;
            Anna().BeginTurn();
        }
    }

    // Only the capital's guild counts: each level raises its owner's robbery chance and lowers
    // the robbers' against it, and no other operation's chance.
    void GuildOfTheCapitalCountsForRobberies()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CHero& anna = Player(0).hero;
        CHero& bert = Player(1).hero;
        anna.stealth = bert.stealth = 2;
        Province(1).castled = 1;
        auto others = [&] {
            return std::vector<int32_t>{CMapRules::GetScoutChance(anna, bert), CMapRules::GetScoutChance(bert, anna),
                                        CMapRules::GetDeceaseChance(anna, bert, Province(8)),
                                        CMapRules::GetDeceaseChance(bert, anna, Province(0))};
        };
        const std::vector<int32_t> unchanged = others();
        const int32_t ours = CMapRules::GetRobberyChance(anna, bert), theirs = CMapRules::GetRobberyChance(bert, anna);
        // A guild outside the capital counts for nothing.
        Province(1).castle.buildings |= CCastle::kHasGuild;
        Province(1).castle.guildLevel = CCastle::kMaxGuildLevel;
        EXPECT_EQ(CMapRules::GetRobberyChance(anna, bert), ours);
        EXPECT_EQ(CMapRules::GetRobberyChance(bert, anna), theirs);
        int32_t lastOurs = ours, lastTheirs = theirs;
        for (uint8_t level = 1; level <= CCastle::kMaxGuildLevel; ++level) {
            SCOPED_TRACE("guild level " + std::to_string(level));
            Province(0).castle.buildings |= CCastle::kHasGuild;
            Province(0).castle.guildLevel = level;
            EXPECT_GT(CMapRules::GetRobberyChance(anna, bert), lastOurs);
            EXPECT_LT(CMapRules::GetRobberyChance(bert, anna), lastTheirs);
            EXPECT_EQ(others(), unchanged) << "the guild changed a scouting or an assassination chance";
            lastOurs = CMapRules::GetRobberyChance(anna, bert);
            lastTheirs = CMapRules::GetRobberyChance(bert, anna);
        }
    }

    // Scouting reaches a bordering rival province and lasts the turn; assassins strike only
    // where it reached this turn, raiders at any rival capital, each for two of the turn's
    // three moves; an attack, a raid and an assassination (struck or not) end the turn.
    void CovertOrders()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CHumanPlayerCtl& anna = Anna();
        Player(0).hero.stealth = 5;
        EXPECT_EQ(anna.movePoints, 3) << "the turn's moves";
        EXPECT_TRUE(anna.CanScout(Province(8)));
        EXPECT_FALSE(anna.CanScout(Province(9))) << "scouts reach only a bordering province";
        EXPECT_EQ(anna.OperationActionCode(&Province(8)) & 15, CPlayerCtl::kOpScout) << "assassins before scouting";
        ASSERT_TRUE(SeedRolling(CMapRules::GetScoutChance(Player(0).hero, Player(1).hero), {true}));
        ASSERT_TRUE(anna.Scout(&Province(8)));
        EXPECT_EQ(anna.movePoints, 3) << "scouting takes a move";
        EXPECT_EQ(anna.OperationActionCode(&Province(8)), CPlayerCtl::kOpDecease);
        anna.MoveArmyTo(&Province(2)); // two provinces' march
        EXPECT_EQ(anna.movePoints, 1);
        EXPECT_EQ(anna.OperationActionCode(&Province(8)), CPlayerCtl::kOpDecease | CPlayerCtl::kActDisabled)
            << "assassins with one move left";
        anna.movePoints = 2;
        EXPECT_EQ(anna.OperationActionCode(&Province(8)), CPlayerCtl::kOpDecease);
        anna.EndTurn();
        anna.BeginTurn();
        EXPECT_EQ(anna.OperationActionCode(&Province(8)) & 15, CPlayerCtl::kOpScout) << "scouted past the turn";

        // Raiders: Cara's capital borders nothing of Anna's.
        EXPECT_FALSE(anna.CanScout(Province(10)));
        EXPECT_EQ(anna.CastleActionCode(&Province(10)), CPlayerCtl::kCastleRobbery);
        anna.movePoints = 1;
        EXPECT_EQ(anna.CastleActionCode(&Province(10)), CPlayerCtl::kCastleRobbery | CPlayerCtl::kActDisabled);
        anna.movePoints = 2;
        anna.endTurnRequested = 0;
        anna.Robbery(&Player(2), 1);
        EXPECT_TRUE(anna.endTurnRequested) << "a raid";

        // An assassination, struck or not, through the window as a player sends it.
        for (bool strikes : {true, false}) {
            SCOPED_TRACE(strikes ? "struck" : "failed");
            anna.EndTurn();
            anna.BeginTurn();
            ASSERT_TRUE(SeedRolling(CMapRules::GetScoutChance(Player(0).hero, Player(1).hero), {true}));
            ASSERT_TRUE(anna.Scout(&Province(8)));
            CGameSession::SelectProvinceIndex(8, 0);
            m_ui.agree = {kUiReqDecease};
            const int32_t force = Province(8).garrison.GetForce();
            ASSERT_TRUE(
                SeedRolling(CMapRules::GetDeceaseChance(Player(0).hero, Player(1).hero, Province(8)), {strikes}));
            anna.endTurnRequested = 0;
            anna.AskDecease();
            EXPECT_EQ(Province(8).garrison.GetForce() < force, strikes);
            EXPECT_TRUE(anna.endTurnRequested) << "an assassination";
        }
        m_ui.agree.clear();

        // An attack: a free province is taken at once.
        anna.EndTurn();
        anna.BeginTurn();
        anna.endTurnRequested = 0;
        anna.AttackProvince(&Province(12), 0, 1);
        EXPECT_EQ(Province(12).owner, &Player(0));
        EXPECT_TRUE(anna.endTurnRequested) << "an attack";

        // The taxes come in at the turn's end.
        std::vector<int32_t> expected = Amounts(Player(0).treasury);
        const std::vector<int32_t> income = Amounts(anna.TotalIncome());
        for (size_t r = 0; r < 3; ++r)
            expected[r] += income[r];
        anna.EndTurn();
        EXPECT_EQ(Amounts(Player(0).treasury), expected);
    }

    // Free and undefended provinces are taken without a battle.
    void UndefendedProvincesFallWithoutABattle()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CHumanPlayerCtl& anna = Anna();
        anna.AttackProvince(&Province(12), 0, 1);
        EXPECT_EQ(Province(12).owner, &Player(0));
        anna.EndTurn();
        anna.BeginTurn();
        Player(0).armyLocation = 7;
        anna.ComputeMoveRange();
        for (int32_t k = 0; k < Province(8).garrison.GetCount(); ++k)
            Province(8).garrison.GetAt(k)->count = 0;
        anna.AttackProvince(&Province(8), 0, 1);
        EXPECT_EQ(Province(8).owner, &Player(0));
        EXPECT_EQ(s_battlesAsked, 0);
    }

    // One strike at most, by the first assassin who gets through; more assassins only give
    // it more tries.
    void AssassinsStrikeOnceAtMost()
    {
        // The force the assassins kill, the generator seeded so that they roll `rolls`.
        auto strike = [&](int32_t assassins, std::vector<bool> rolls, int32_t& killed) {
            NewWorld();
            Player(0).hero.stealth = 5;
            Anna().movePoints = 3;
            ASSERT_TRUE(SeedRolling(CMapRules::GetDeceaseChance(Player(0).hero, Player(1).hero, Province(8)), rolls));
            CArmy losses;
            Anna().Decease(&Province(8), int16_t(assassins), losses);
            killed = losses.GetForce();
        };
        int32_t one = 0, ten = 0, missed = 0, second = 0;
        ASSERT_NO_FATAL_FAILURE(strike(1, {true}, one));
        EXPECT_GT(one, 0);
        ASSERT_NO_FATAL_FAILURE(strike(10, {true, true, true, true, true}, ten));
        EXPECT_EQ(ten, one) << "ten assassins who all get through";
        ASSERT_NO_FATAL_FAILURE(strike(1, {false}, missed));
        EXPECT_EQ(missed, 0);
        ASSERT_NO_FATAL_FAILURE(strike(2, {false, true}, second));
        EXPECT_EQ(second, one) << "the second assassin's try";
    }

    // Each raider who gets in takes a tenth of the treasury (three quarters at most): the
    // chance is each raider's own.
    void EachRaiderWhoGetsInTakesItsShare()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        const int32_t percent = CMapRules::Operations().theftGoldPercent;
        EXPECT_GT(percent, 0);
        const int32_t chance = CMapRules::GetRobberyChance(Player(0).hero, Player(1).hero);
        for (auto [raiders, through] : {std::pair{1, 1}, std::pair{3, 3}, std::pair{3, 1}, std::pair{10, 10}}) {
            SCOPED_TRACE(std::to_string(through) + " of " + std::to_string(raiders) + " raiders through");
            Player(1).treasury.SetAmount(kResGold, 1000);
            std::vector<bool> rolls(size_t(raiders), false);
            for (int32_t i = 0; i < through; ++i)
                rolls[size_t(i)] = true;
            ASSERT_TRUE(SeedRolling(chance, rolls));
            int32_t amount = 0;
            Anna().ResolveTheft(&Player(1), raiders, amount);
            EXPECT_EQ(1000 - Player(1).treasury.GetAmount(kResGold), std::min(through * 1000 * percent / 100, 750));
        }
    }

    // A house is out when its capital falls, and its provinces pass to the taker; the game
    // ends with one house left, free provinces or not.
    void TheLastHouseWins()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CPlayerCtl& anna = Anna();
        anna.TakeProvince(&Province(8));
        EXPECT_NE(CPlayerCtl::Of(&Player(1)), nullptr) << "a house out before its capital falls";
        anna.TakeProvince(&Province(9));
        EXPECT_EQ(CPlayerCtl::Of(&Player(1)), nullptr);
        EXPECT_EQ(Province(13).owner, &Player(0)) << "a province of the fallen house";
        EXPECT_FALSE(CGameSession::IsGameOver());
        anna.TakeProvince(&Province(10));
        EXPECT_TRUE(CGameSession::IsGameOver());
        EXPECT_EQ(Province(11).owner, nullptr);
        EXPECT_EQ(Province(12).owner, nullptr);
    }

    // The castle works over time: fortified walls mend two thirds as fast.
    void FortifiedWallsMendSlower()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        int32_t gain[2] = {};
        for (int fortified : {0, 1}) {
            CCastle& castle = Province(0).castle;
            castle.fortifiedWalls = uint8_t(fortified);
            castle.condition = 40;
            castle.AdvanceTurn(&Player(0));
            gain[fortified] = castle.condition - 40;
        }
        EXPECT_GT(gain[0], 0);
        EXPECT_EQ(gain[1], gain[0] * 2 / 3);
    }

    // A catapult ordered is one more when its turn of work is done. The castle window stops
    // offering one at the limit (two more in the capital; held by the window's own tests);
    // every catapult up to it stands on a tower in a siege.
    void OneMoreCatapultUpToTheLimit()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CCastle& castle = Province(0).castle;
        const uint8_t before = castle.catapults;
        m_ui.agree = {kUiReqAddCatapult};
        Anna().AskAddCatapult(&Province(0));
        m_ui.agree.clear();
        EXPECT_EQ(castle.catapults, before) << "a catapult before its turn of work";
        Anna().EndTurn();
        castle.UpdateConstruction(&Player(0)); // as the next turn begins
        EXPECT_EQ(castle.catapults, before + 1);
        const int32_t limit = CMapRules::Castle().catapultLimit;
        EXPECT_GT(limit, 0);
        auto battle = Siege(false, uint8_t(limit + 2));
        EXPECT_EQ(Field().GetCatapultListSize(), limit + 2) << "a capital's catapults beside the towers";
    }

    // Pulling a castle down gives back a part of what it and its works cost: half of what the
    // player's builder would pay for them now, for a whole castle.
    void DemolishingGivesBackPartOfTheCost()
    {
        ASSERT_NO_FATAL_FAILURE(NewWorld());
        CProvince& province = Province(1);
        province.castled = 1;
        province.castle.condition = 100;
        province.castle.moat = 1;
        province.castle.catapults = 2;
        const CastleRules& rules = CMapRules::Castle();
        CResourceSet works = rules.castleCost;
        works.Add(rules.moatCost);
        works.Add(ScaleResources(rules.catapultCost, 2));
        const std::vector<int32_t> cost = Amounts(works);
        const std::vector<int32_t> discounted = Amounts(ApplyBuilderDiscount(works, Player(0).hero));
        const std::vector<int32_t> before = Amounts(Player(0).treasury);
        m_ui.agree = {kUiReqDemolishCastle};
        Anna().AskDemolishCastle(&province);
        m_ui.agree.clear();
        EXPECT_FALSE(province.castled);
        const std::vector<int32_t> after = Amounts(Player(0).treasury);
        int32_t total = 0;
        for (size_t r = 0; r < 3; ++r) {
            const int32_t back = after[r] - before[r];
            EXPECT_EQ(back, discounted[r] / 2) << "resource " << r << " of " << cost[r] << ", " << discounted[r]
                                               << " with the builder's discount";
            EXPECT_LE(2 * back, cost[r]) << "resource " << r << ": more than half back";
            total += back;
        }
        EXPECT_GT(total, 0) << "nothing back";
    }

    // The units are what their first lines call them, each held by a check of its own: the
    // shooters shoot from afar (crossbows the heaviest volley); knights ride faster than anyone
    // on foot and wear the thickest armour; pikemen fight on foot, hand to hand; swordsmen are
    // on foot, armoured as no other squad on foot.
    static const CUnitType* Unit(const char* name) { return CUnitMgr::FindByName(name); }
    static std::vector<const CUnitType*> Foot()
    {
        return {Unit("Archer"), Unit("Crossbowman"), Unit("Pikeman"), Unit("Swordsman")};
    }
    // A squad of the unit can shoot at an enemy across the field as the battle begins.
    static void ShootsFromAfar(const char* name)
    {
        BattleHarness::CHeadlessBattle battle;
        ASSERT_TRUE(battle.AddSquad(true, name, 10));
        ASSERT_TRUE(battle.AddSquad(false, "Pikeman", 10));
        battle.Begin(1);
        EXPECT_TRUE(g_attackerSide->CanShoot(First(g_attackerArmy))) << name << " do not shoot from afar";
    }
    void ArchersShootFromAfar()
    {
        ASSERT_NE(Unit("Archer"), nullptr);
        EXPECT_GT(Unit("Archer")->GetRangedAttack(), 0);
        ShootsFromAfar("Archer");
    }
    void CrossbowsShootTheHeaviestVolley()
    {
        const CUnitType* crossbow = Unit("Crossbowman");
        ASSERT_NE(crossbow, nullptr);
        for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k) {
            const CUnitType* other = CUnitMgr::GetAt(k);
            if (other != crossbow) {
                EXPECT_GT(crossbow->GetRangedAttack(), other->GetRangedAttack()) << other->GetInternalName().c_str();
            }
        }
        ShootsFromAfar("Crossbowman");
    }
    void KnightsOutrideAndOutarmourTheFoot()
    {
        const CUnitType* knight = Unit("Knight");
        const std::vector<const CUnitType*> foot = Foot();
        ASSERT_NE(knight, nullptr);
        ASSERT_EQ(std::count(foot.begin(), foot.end(), nullptr), 0);
        for (const CUnitType* other : foot) {
            SCOPED_TRACE(other->GetInternalName().c_str());
            EXPECT_GT(knight->GetMoveSpeed(), other->GetMoveSpeed()) << "mounted";
            EXPECT_GT(knight->meleeDefence, other->meleeDefence) << "in plate";
            EXPECT_GT(knight->rangedDefence, other->rangedDefence) << "in plate";
        }
    }
    void PikemenFightOnFootHandToHand()
    {
        const CUnitType* pike = Unit("Pikeman");
        ASSERT_TRUE(pike && Unit("Knight"));
        EXPECT_LT(pike->GetMoveSpeed(), Unit("Knight")->GetMoveSpeed()) << "slower than the mounted";
        EXPECT_EQ(pike->GetRangedAttack(), 0) << "a volley";
    }
    void SwordsmenAreTheFootArmouredBest()
    {
        const CUnitType* sword = Unit("Swordsman");
        const std::vector<const CUnitType*> foot = Foot();
        ASSERT_TRUE(Unit("Knight"));
        ASSERT_EQ(std::count(foot.begin(), foot.end(), nullptr), 0);
        EXPECT_LT(sword->GetMoveSpeed(), Unit("Knight")->GetMoveSpeed()) << "slower than the mounted";
        for (const CUnitType* other : foot) {
            if (other == sword)
                continue;
            SCOPED_TRACE(other->GetInternalName().c_str());
            EXPECT_GE(sword->meleeDefence, other->meleeDefence);
            EXPECT_GE(sword->rangedDefence, other->rangedDefence);
            EXPECT_GT(sword->meleeDefence + sword->rangedDefence, other->meleeDefence + other->rangedDefence);
        }
    }

    // A human side's deployment in the open field: a tapped squad is the one that moves, to a
    // free cell of its own marked zone on the second tap of it, the first marking it; a cell
    // outside the zone takes it nowhere; Start ends the deployment.
    void DeploymentTakesTwoTaps()
    {
        BattleHarness::CHeadlessBattle battle;
        ASSERT_TRUE(battle.AddSquad(true, "Pikeman", 10));
        ASSERT_TRUE(battle.AddSquad(true, "Pikeman", 10));
        ASSERT_TRUE(battle.AddSquad(false, "Pikeman", 10));
        battle.attackerControl = kSideHuman;
        battle.silent = 0; // a silent battle takes no human side
        s_pumps = 0;
        BindFuncDelegate(g_onBattlePumpFrame, &PumpStep);
        CSquad* first = nullptr;
        CSquad* second = nullptr;
        uint8_t from[2] = {}, to = 0, outside = 0;
        std::vector<std::string> seen;
        auto where = [&](const char* after) {
            seen.push_back(std::string(after) + ": " + std::to_string(first->cell) + ", " +
                           std::to_string(second->cell));
        };
        s_steps = {
            [&] {
                first = g_attackerArmy->GetAt(0);
                second = g_attackerArmy->GetAt(1);
                from[0] = first->cell;
                from[1] = second->cell;
                for (uint8_t cell = 0; cell < g_battleCellCount; ++cell) {
                    const bool free = g_battleGrid->GetType(cell) == kCellFree && !g_battleGrid->GetObject(cell);
                    if (free && g_battleCellMarks[cell] == kCellMarkMarked && !to)
                        to = cell;
                    if (free && g_battleCellMarks[cell] != kCellMarkMarked && !outside)
                        outside = cell;
                }
                BattleTapCell(outside);
            },
            [&] { where("a cell outside the zone tapped once"); BattleTapCell(outside); },
            [&] { where("twice"); BattleTapCell(second->cell); },
            [&] { where("the second squad tapped"); BattleTapCell(to); },
            [&] { where("a free marked cell tapped once"); BattleTapCell(to); },
            [&] { where("twice"); BattleCommand(kBattleCmdStart); },
        };
        battle.Begin(1);
        ReleaseDelegate(g_onBattlePumpFrame);
        ASSERT_NE(second, nullptr) << "the human side never waited";
        ASSERT_NE(to, 0);
        ASSERT_NE(outside, 0);
        const std::string stay = std::to_string(from[0]) + ", " + std::to_string(from[1]);
        const std::string moved = std::to_string(from[0]) + ", " + std::to_string(to);
        EXPECT_EQ(seen, (std::vector<std::string>{"a cell outside the zone tapped once: " + stay, "twice: " + stay,
                                                  "the second squad tapped: " + stay,
                                                  "a free marked cell tapped once: " + stay, "twice: " + moved}))
            << "the squads from " << stay << ", the second to " << int(to) << ", outside " << int(outside);
        EXPECT_TRUE(s_steps.empty());
        EXPECT_EQ(g_battlePhase, kPhaseBetweenTurns) << "Start did not end the deployment";
    }

    // ---- Rules played out in a siege ----

    // A siege of a whole castle with a moat, four catapults (or those asked for) and the walls
    // asked for, a hundred archers on each side and the attacker's trebuchet, deployed and not
    // begun.
    std::unique_ptr<BattleHarness::CHeadlessBattle> Siege(bool fortified, int32_t catapults = -1)
    {
        auto battle = std::make_unique<BattleHarness::CHeadlessBattle>();
        EXPECT_TRUE(battle->AddSquad(true, "Archer", 100));
        EXPECT_TRUE(battle->AddSquad(false, "Archer", 100));
        battle->attackers.trebuchet = 1;
        CCastle castle = BattleHarness::FullCastle();
        castle.fortifiedWalls = uint8_t(fortified);
        if (catapults >= 0)
            castle.catapults = uint8_t(catapults);
        for (uint8_t& segment : castle.segments)
            segment = uint8_t(fortified ? CCastle::FullFortWallStrength() : CCastle::FullWallStrength());
        battle->UseSiege(castle);
        battle->Begin(1);
        WithoutTheRoll();
        return battle;
    }
    static CSiegeBattleField& Field() { return *static_cast<CSiegeBattleField*>(g_battleField); }
    static CBattleObject* Object(uint8_t cell) { return dynamic_cast<CBattleObject*>(g_battleGrid->GetObject(cell)); }
    static int32_t Cost(uint8_t cell) { return g_battleRules.CellCost(nullptr, g_battleGrid->GetType(cell)); }
    static CSquad* First(CArmy* army) { return army->GetAt(0); }

    // Fortified walls: wall and drawbridge stand more of the trebuchet's hits, each hit taking
    // as much as from plain ones; the besiegers' volleys are halved, not cut to two thirds; the
    // defenders' are never cut.
    void FortifiedWallsInASiege()
    {
        int32_t wallHits[2] = {}, bridgeHits[2] = {};
        for (int fortified : {0, 1}) {
            SCOPED_TRACE(fortified ? "fortified" : "plain");
            auto battle = Siege(fortified != 0);
            const int32_t hit = g_battleRules.trebuchetDamage;
            ASSERT_GT(hit, 0);
            const uint8_t wall = g_battleRules.wallCells[0];
            ASSERT_NE(Object(wall), nullptr);
            const int32_t full = Object(wall)->strength;
            Field().DamageObjectsAt(wall, hit);
            EXPECT_EQ(Object(wall)->strength, full - hit) << "a stone takes less off these walls";
            int32_t& walls = wallHits[fortified];
            for (walls = 1; Object(wall)->strength > 0 && walls < 10; ++walls)
                Field().DamageObjectsAt(wall, hit);
            int32_t& bridge = bridgeHits[fortified];
            for (bridge = 0; Field().IsBridgeIntact() && bridge < 10; ++bridge)
                Field().DamageObjectsAt(g_battleRules.gateCell, hit);

            CSquad* besiegers = First(g_attackerArmy);
            CSquad* defenders = First(g_defenderArmy);
            const int32_t volley = RangedShotDamage(g_defenderHero, g_attackerHero, defenders, besiegers);
            EXPECT_EQ(volley, Blow(*defenders->GetUnitType(), *besiegers->GetUnitType(), true))
                << "the defenders' volley is cut";
            EXPECT_EQ(RangedShotDamage(g_attackerHero, g_defenderHero, besiegers, defenders),
                      fortified ? volley / 2 : volley * 2 / 3);
        }
        EXPECT_GT(wallHits[1], wallHits[0]);
        EXPECT_GT(bridgeHits[1], bridgeHits[0]);
    }

    // The moat is entered nowhere: the gate is crossed while the drawbridge is down, and
    // down for good once broken; a broken wall fills the moat before it.
    void TheMoatIsCrossedAtTheGateOrABreach()
    {
        auto battle = Siege(false);
        const uint8_t gate = g_battleRules.gateCell;
        for (uint8_t cell : g_battleRules.moatCells)
            if (cell != gate) {
                EXPECT_EQ(g_battleGrid->GetType(cell), kCellMoat) << int(cell);
                EXPECT_EQ(Cost(cell), 240) << int(cell);
            }
        EXPECT_EQ(Cost(gate), 240) << "the raised drawbridge";
        Field().LowerBridge();
        EXPECT_EQ(Cost(gate), 0) << "the lowered drawbridge";
        Field().ToggleBridge();
        EXPECT_EQ(Cost(gate), 240) << "raised again";
        for (int shot = 0; shot < 20 && Field().IsBridgeIntact(); ++shot)
            Field().DamageObjectsAt(gate, g_battleRules.trebuchetDamage);
        ASSERT_FALSE(Field().IsBridgeIntact()) << "20 trebuchet hits did not break the drawbridge";
        EXPECT_EQ(Cost(gate), 0) << "the broken drawbridge";
        Field().ToggleBridge();
        EXPECT_EQ(Cost(gate), 0) << "the broken drawbridge raised";
        const uint8_t wall = g_battleRules.wallCells[0];
        EXPECT_EQ(Cost(uint8_t(wall - 1)), 240);
        for (int shot = 0; shot < 20 && Object(wall) && Object(wall)->strength > 0; ++shot)
            Field().DamageObjectsAt(wall, g_battleRules.trebuchetDamage);
        ASSERT_FALSE(Object(wall) && Object(wall)->strength > 0) << "20 trebuchet hits did not break the wall";
        EXPECT_EQ(Cost(uint8_t(wall - 1)), 0) << "the moat before a broken wall";
    }

    // The catapults stand on the towers and reach the cells before the moat line, not the
    // moat or the castle behind it.
    void CatapultsReachTheBesiegersBeforeTheWalls()
    {
        auto battle = Siege(false);
        ASSERT_GT(Field().GetCatapultListSize(), 0);
        for (int32_t i = 0; i < Field().GetCatapultListSize(); ++i) {
            bool onTower = false;
            for (uint8_t tower : g_battleRules.towerCells)
                onTower = onTower || Field().GetCatapultAt(i)->cell == tower;
            EXPECT_TRUE(onTower) << "catapult " << i;
        }
        for (uint8_t moat : g_battleRules.moatCells) {
            EXPECT_FALSE(IsCatapultTarget(moat)) << int(moat);
            EXPECT_FALSE(IsCatapultTarget(uint8_t(moat + 1))) << int(moat);
            EXPECT_TRUE(IsCatapultTarget(uint8_t(moat - 1))) << int(moat);
        }
    }

    // The trebuchet aims at walls, the drawbridge and catapults, and breaks them.
    void TheTrebuchetBreaksWallsDrawbridgeAndCatapults()
    {
        auto battle = Siege(true);
        const CBattleObject* trebuchet = Field().GetTrebuchet();
        ASSERT_NE(trebuchet, nullptr);
        std::set<std::string> aimed;
        for (uint16_t i = 0; i < Field().GetObjectCount(); ++i) {
            CBattleObject* object = Field().GetObject(i);
            if (!CanTarget(trebuchet, object))
                continue;
            aimed.insert(object->IsKindOf(kTypeWall)       ? "wall"
                         : object->IsKindOf(kTypeBridge)   ? "drawbridge"
                         : object->IsKindOf(kTypeCatapult) ? "catapult"
                                                           : "type " + std::to_string(object->TypeId()));
            for (int shot = 0; shot < 10 && object->strength > 0; ++shot)
                Field().DamageObjectsAt(object->cell, g_battleRules.trebuchetDamage);
            EXPECT_EQ(object->strength, 0);
        }
        EXPECT_EQ(aimed, (std::set<std::string>{"wall", "drawbridge", "catapult"}));
    }

    // In the open field: a squad that guards with its moves unused takes less from enemy
    // squads' blows and volleys and the same from a catapult's stone; one that acted, the same.
    void GuardingSoftensSquadsBlows()
    {
        BattleHarness::CHeadlessBattle battle;
        ASSERT_TRUE(battle.AddSquad(true, "Archer", 100));
        ASSERT_TRUE(battle.AddSquad(false, "Archer", 100));
        battle.Begin(1);
        WithoutTheRoll();
        CSquad* enemy = First(g_attackerArmy);
        CSquad* squad = First(g_defenderArmy);
        auto taken = [&] {
            return std::vector<int32_t>{MeleeStrikeDamage(g_attackerHero, g_defenderHero, enemy, squad),
                                        RangedShotDamage(g_attackerHero, g_defenderHero, enemy, squad),
                                        CatapultHitDamage(squad, 12)};
        };
        const std::vector<int32_t> open = taken();
        squad->GetBattleState()->movePoints = 0;
        g_defenderSide->EndSquadTurn(squad);
        EXPECT_EQ(taken(), open) << "a squad that acted";
        squad->GetBattleState()->movePoints = 2;
        g_defenderSide->EndSquadTurn(squad);
        const std::vector<int32_t> guarding = taken();
        EXPECT_LT(guarding[0], open[0]) << "blows";
        EXPECT_LT(guarding[1], open[1]) << "volleys";
        EXPECT_EQ(guarding[2], open[2]) << "a catapult's stone";
    }

    // Archers and crossbows shoot while no enemy stands beside them.
    void ShootersShootButNotBesideAnEnemy()
    {
        for (const char* shooters : {"Archer", "Crossbowman"}) {
            SCOPED_TRACE(shooters);
            BattleHarness::CHeadlessBattle battle;
            ASSERT_TRUE(battle.AddSquad(true, shooters, 10));
            ASSERT_TRUE(battle.AddSquad(false, "Pikeman", 10));
            battle.Begin(1);
            CSquad* shooter = First(g_attackerArmy);
            CSquad* enemy = First(g_defenderArmy);
            EXPECT_TRUE(g_attackerSide->CanShoot(shooter));
            uint8_t beside = 0;
            for (uint8_t d = 0; d < 6 && !beside; ++d) {
                const uint8_t cell = g_battleGrid->Neighbour(shooter->cell, d);
                if (g_battleGrid->GetType(cell) == kCellFree && !g_battleGrid->GetObject(cell))
                    beside = cell;
            }
            ASSERT_NE(beside, 0);
            g_defenderSide->MoveSquadTo(enemy, beside);
            EXPECT_FALSE(g_attackerSide->CanShoot(shooter));
        }
    }

protected:
    TestSupport::TempDir m_dir;
    bool m_mounted = false;
    GameHarness::CUiRequestDouble m_ui;
};

// ---- The units' ability lines ----

// The shipped type a line names by its display name ("pikemen"), or null.
CUnitType* Named(const std::string& name)
{
    for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k) {
        std::string display = CUnitMgr::GetAt(k)->GetDisplayName().c_str();
        for (char& c : display)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (display == name)
            return CUnitMgr::GetAt(k);
    }
    return nullptr;
}

// Whether the unit hurts `name` harder than every other shipped type, after each one's
// bonus and defence.
std::string HarderOn(const CUnitType& unit, const std::string& name, bool ranged)
{
    const CUnitType* named = Named(name);
    if (!named)
        return "names no unit type";
    if (ranged && unit.GetRangedAttack() == 0)
        return "cannot shoot";
    const int64_t on = Blow(unit, *named, ranged);
    for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k) {
        const CUnitType* other = CUnitMgr::GetAt(k);
        if (other != named && Blow(unit, *other, ranged) >= on)
            return std::string(other->GetDisplayName().c_str()) + " take as much or more: " +
                   std::to_string(Blow(unit, *other, ranged)) + " against " + std::to_string(on);
    }
    return "";
}

// A claim of an ability line: empty when the unit has it, else why not. A form this reader
// does not know is refused: teach it here, with the rule it states.
std::string ClaimHolds(const CUnitType& unit, const std::string& claim)
{
    std::smatch m;
    std::string lower = claim;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // "Shoots pikemen harder", "Strikes knights harder": the named type takes more from its
    // volley or blow than any other type does.
    if (std::regex_match(lower, m, std::regex("(shoots|strikes) (\\w+) harder")))
        return HarderOn(unit, m[2], m[1] == "shoots");
    // "Outshoots archers at knights": the named type loses less of this unit's volley than
    // of the other shooter's, each measured against a target without bonus or defence.
    if (std::regex_match(lower, m, std::regex("outshoots (\\w+) at (\\w+)"))) {
        const CUnitType* other = Named(m[1]);
        const CUnitType* target = Named(m[2]);
        if (!other || !target)
            return "names no unit type";
        if (unit.GetRangedAttack() == 0 || other->GetRangedAttack() == 0)
            return "a unit that cannot shoot";
        CUnitType plain;
        const int64_t own = Blow(unit, *target, true) * Blow(*other, plain, true);
        const int64_t theirs = Blow(*other, *target, true) * Blow(unit, plain, true);
        if (own <= theirs)
            return "keeps " + std::to_string(own) + " against " + std::to_string(theirs) + " (cross-multiplied)";
        return "";
    }
    if (lower == "fast") {
        for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k)
            if (CUnitMgr::GetAt(k) != &unit && CUnitMgr::GetAt(k)->GetMoveSpeed() >= unit.GetMoveSpeed())
                return std::string(CUnitMgr::GetAt(k)->GetDisplayName().c_str()) + " move as far";
        return "";
    }
    if (lower == "hits twice")
        return unit.GetMeleeStrikes() == 2 ? "" : std::to_string(unit.GetMeleeStrikes()) + " strikes";
    return "a claim of a form this test does not read";
}

// Every claim of a line (sentences and "; "-parts), each with what refutes it.
std::vector<std::string> LineRefuted(const CUnitType& unit, const std::string& line)
{
    std::vector<std::string> refuted;
    if (line.empty()) {
        // The panels show "No special abilities."
        if (unit.GetMeleeBonusCount() > 0 || unit.GetRangedBonusCount() > 0)
            refuted.push_back("no ability told, yet the unit has attack bonuses");
        return refuted;
    }
    if (line.back() != '.')
        refuted.push_back("the line does not end a sentence");
    std::stringstream parts(std::regex_replace(line, std::regex("[.;] ?"), "|"));
    for (std::string claim; std::getline(parts, claim, '|');)
        if (!claim.empty())
            if (const std::string why = ClaimHolds(unit, claim); !why.empty())
                refuted.push_back("\"" + claim + "\": " + why);
    return refuted;
}

class UnitLines : public TextRules {
protected:
    void SetUp() override
    {
        TextRules::SetUp();
        WithoutTheRoll();
        g_battleFieldKind = kOpenField;
    }
};

} // namespace

// Each shipped unit's third line, read through the unit database as the panels show it.
TEST_F(UnitLines, EachAbilityHoldsAfterTheTargetsDefence)
{
    ASSERT_EQ(CUnitMgr::GetCount(), 5);
    for (int32_t k = 0; k < CUnitMgr::GetCount(); ++k) {
        const CUnitType& unit = *CUnitMgr::GetAt(k);
        const std::string line = unit.extrasText.c_str();
        for (const std::string& why : LineRefuted(unit, line))
            ADD_FAILURE() << unit.GetInternalName().c_str() << " \"" << line << "\": " << why;
    }
}

// The reader refuses what the shipped bonuses do not give, and what it cannot read.
TEST_F(UnitLines, FalseOrUnknownClaimsAreRefused)
{
    const struct {
        const char* unit;
        const char* line;
    } refused[] = {
        {"Crossbowman", "Shoots knights harder."},          // 91 against 100 for pikemen and archers
        {"Crossbowman", "Outshoots archers at pikemen."},   // archers have their bonus there
        {"Archer", "Shoots pikemen softer."},               // a form it cannot read
        {"Pikeman", "Strikes archers harder."},             // knights take more
        {"Swordsman", "Fast."},                             // as fast as the rest on foot
        {"Archer", "Hits twice."},
        {"Archer", "Strikes pikemen harder."},              // bonus only on its volleys
        {"Knight", "Shoots archers harder."},               // knights cannot shoot
        {"Archer", "Shoots pikemen harder"},                // no sentence
    };
    for (const auto& r : refused) {
        const CUnitType* unit = CUnitMgr::FindByName(r.unit);
        ASSERT_NE(unit, nullptr) << r.unit;
        EXPECT_FALSE(LineRefuted(*unit, r.line).empty()) << r.unit << " \"" << r.line << "\" was taken as true";
    }
}

// ---- The rule table ----

namespace {

struct RuleRow {
    const char* key;  // a locale key, a page ("intro:The aim", "battlehelp/2") or "README:The aim"
    const char* text; // approved whole; for a page, its body under the heading
    const char* rule;
    void (TextRules::*check)();
};

const RuleRow kRows[] = {
    {"DescMarket",
     "A market brings no income: the more markets you hold, up to six, the better your rates when trading.",
     "no income; each market up to six betters the rates",
     &TextRules::MarketsBetterOnlyTheRates},
    {"DescTavern",
     "A tavern brings nothing in play: it only adds to what you get back if you pull the castle down.",
     "only the demolition refund counts it",
     &TextRules::TavernAddsOnlyToTheRefund},
    {"DescBank",
     "A bank adds to the gold the province brings in.",
     "bank gold in the province's income",
     &TextRules::BankAddsGold},
    {"DescMetlMine",
     "A metal mine brings metal every turn.",
     "mine goods in every turn's income",
     &TextRules::MinesBringTheirGoodsEveryTurn},
    {"DescStonMine",
     "A stone quarry brings stone every turn.",
     "mine goods in every turn's income",
     &TextRules::MinesBringTheirGoodsEveryTurn},
    {"DescGuild",
     "The guild counts only in your capital: each level makes your robberies succeed more often, and robberies on "
     "you less often.",
     "the capital's guild level scales the robbery chance, nothing else",
     &TextRules::GuildOfTheCapitalCountsForRobberies},
    {"DescWalls",
     "Walls and drawbridge withstand more trebuchet hits; besiegers' arrows and bolts do half damage, not two "
     "thirds; repairs go slower.",
     "stronger walls and drawbridge, besiegers' volleys halved, slower mending",
     &TextRules::FortifiedWallsInASiege},
    {"DescWalls",
     nullptr,
     "mending at two thirds",
     &TextRules::FortifiedWallsMendSlower},
    {"HintUpgCatapult",
     "One more catapult on the towers, up to the castle's limit.",
     "one catapult an order, each up to the limit on a tower",
     &TextRules::OneMoreCatapultUpToTheLimit},
    {"HintOpDemolish",
     "Pull the castle down and get part of its cost back.",
     "the refund is a part of the castle's cost",
     &TextRules::DemolishingGivesBackPartOfTheCost},
    {"DescMoat",
     "No squad enters the moat: it is crossed at the gate while the drawbridge is down, or where a broken wall fills "
     "it.",
     "moat cells impassable but at the lowered gate or a breach",
     &TextRules::TheMoatIsCrossedAtTheGateOrABreach},
    {"DescCatapult",
     "A catapult on a tower fires at the besiegers in its reach in every round of a siege.",
     "catapults on the towers, reaching the cells before the moat",
     &TextRules::CatapultsReachTheBesiegersBeforeTheWalls},
    {"DescTreb",
     "Your army's trebuchet breaks a besieged castle's walls, drawbridge and catapults.",
     "the trebuchet's targets",
     &TextRules::TheTrebuchetBreaksWallsDrawbridgeAndCatapults},
    {"battlehelp/1",
     "Before the battle each side places its squads on its own cells, marked on the field. Tap a squad, then tap a "
     "free marked cell twice: the first tap marks it, the second moves the squad there. With splitting allowed, the "
     "split button divides a squad and the join button brings two squads of one kind together. Tap the start button "
     "when your army stands ready.",
     "a squad moves to a marked cell on its second tap; Start ends the deployment",
     &TextRules::DeploymentTakesTwoTaps},
    {"battlehelp/2",
     "Your squads act in turn; tap another of yours to lead it. Tap a cell or an enemy to mark an order, shown on "
     "the turn button; tap it again, or the turn button, to carry it out. Guard ends a squad's turn in place; with "
     "moves unused, enemy squads hurt it less. The automatic button lets the computer lead your side. The menu holds "
     "retreat, options, help and leaving the battle.",
     "guarding softens squads' blows and volleys, not stones",
     &TextRules::GuardingSoftensSquadsBlows},
    {"battlehelp/3",
     "The turn button shows the order it carries out: strike, shoot or move. Archers and crossbows shoot from afar, "
     "but not while an enemy stands beside them; a squad beside an enemy fights hand to hand. Each squad's count of "
     "units is shown beside it unless the battle options hide it.",
     "no volley beside an enemy",
     &TextRules::ShootersShootButNotBesideAnEnemy},
    {"battlehelp/4",
     "A castle is guarded by walls, towers and a gate with a drawbridge, and sometimes by a moat, crossed only on "
     "the lowered drawbridge or over a broken wall. The defender's catapults stand on the towers and fire at "
     "besiegers in their reach before the walls. The defender lowers or raises the drawbridge with the bridge "
     "button. The side whose army is destroyed loses the battle.",
     "the moat's crossings",
     &TextRules::TheMoatIsCrossedAtTheGateOrABreach},
    {"battlehelp/4",
     nullptr,
     "the catapults' place and reach",
     &TextRules::CatapultsReachTheBesiegersBeforeTheWalls},
    {"battlehelp/5",
     "A besieging army that brings a trebuchet hurls a stone each turn at a wall, the drawbridge or a catapult: a "
     "broken wall opens a way in and fills the moat before it, and a broken drawbridge stays down. Unless the "
     "options aim the siege engines by themselves, you aim each shot: tap a marked target for the trebuchet, and tap "
     "an enemy twice for each catapult.",
     "the trebuchet's targets",
     &TextRules::TheTrebuchetBreaksWallsDrawbridgeAndCatapults},
    {"battlehelp/5",
     nullptr,
     "breaches and the broken drawbridge",
     &TextRules::TheMoatIsCrossedAtTheGateOrABreach},
    {"Archer/1", "Bowmen who shoot from afar", "archers shoot from afar", &TextRules::ArchersShootFromAfar},
    {"Crossbowman/1",
     "Shooters with heavy bolts",
     "crossbows shoot from afar, the heaviest volley",
     &TextRules::CrossbowsShootTheHeaviestVolley},
    {"Knight/1",
     "Mounted warriors in plate",
     "knights outride and outarmour every squad on foot",
     &TextRules::KnightsOutrideAndOutarmourTheFoot},
    {"Pikeman/1",
     "Infantry with long pikes",
     "pikemen fight on foot, hand to hand",
     &TextRules::PikemenFightOnFootHandToHand},
    {"Swordsman/1",
     "Armoured foot soldiers",
     "swordsmen on foot, armoured as no other squad on foot",
     &TextRules::SwordsmenAreTheFootArmouredBest},
    {"intro:The aim",
     "Lead your house from its capital. You win when every rival house is out of the game; free provinces need not "
     "be taken. A house is out when its capital falls, and all its provinces pass to the one who took it, so guard "
     "your own capital.",
     "the last house wins; a fallen capital takes its house out",
     &TextRules::TheLastHouseWins},
    {"README:The aim",
     "The aim: be the last house in the game. A house is out when its capital falls, and every province it held "
     "passes to the taker; free provinces need not be taken.",
     "the last house wins; a fallen capital takes its house out",
     &TextRules::TheLastHouseWins},
    {"intro:Your turn",
     "Tap a province to see it. Recruit troops, trade at the market and build and upgrade castles. Send scouts into "
     "a bordering rival province: assassins can strike only where scouts got in this turn. Raiders can rob any "
     "rival's capital. Assassins and raiders each need two of the turn's three moves. An attack, a raid or an "
     "assassination ends your turn. Taxes come in by themselves at the end of every turn. End the turn when you are "
     "done.",
     "scouting, assassins, raiders, the turn's moves and end",
     &TextRules::CovertOrders},
    {"intro:Battles",
     "Attacking a rival's defended province starts a battle on a field of hexagons; tick Quick battle and the "
     "computer fights it for both sides at once. Free and undefended provinces fall without a battle. Tap a cell or "
     "an enemy to give a squad its order, then tap it again to carry the order out. Archers shoot from afar; a "
     "trebuchet breaks castle walls.",
     "free and undefended provinces are taken without a battle",
     &TextRules::UndefendedProvincesFallWithoutABattle},
    {"DeceaseChance",
     "%ld%% per assassin, %ld sent; only the first to get in strikes",
     "one strike at most; more assassins, more tries",
     &TextRules::AssassinsStrikeOnceAtMost},
    {"DeceaseIncome",
     "The strike ends your turn.",
     "a struck assassination ends the turn",
     &TextRules::CovertOrders},
    {"DeceaseFailMsg",
     "Your assassins killed no one. The attempt ends your turn.",
     "a failed assassination ends the turn",
     &TextRules::CovertOrders},
    {"OpChance",
     "%ld%% per raider, %ld sent",
     "each raider who gets in takes a share",
     &TextRules::EachRaiderWhoGetsInTakesItsShare},
};

class RuleTexts : public TextRules, public ::testing::WithParamInterface<size_t> {};

std::string RowName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = std::to_string(info.param) + "_";
    for (const char* c = kRows[info.param].key; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace

// The row's text as shipped, then its rule as the game plays it.
TEST_P(RuleTexts, TextPinnedAndRuleHeld)
{
    const RuleRow& row = kRows[GetParam()];
    const std::map<std::string, std::string> texts = ShippedTexts::TextsOfPlay();
    const auto it = texts.find(row.key);
    ASSERT_NE(it, texts.end()) << row.key;
    const bool page = std::string(row.key).rfind("intro:", 0) == 0 || std::string(row.key).rfind("battlehelp/", 0) == 0;
    const std::string shipped = page ? ShippedTexts::Body(it->second) : it->second;
    if (row.text) {
        EXPECT_EQ(shipped, row.text) << row.key << " was reworded: check the rule it states (" << row.rule
                                     << ") and pin the new text here";
    }
    SCOPED_TRACE(std::string(row.key) + ": " + row.rule);
    (this->*row.check)();
}

INSTANTIATE_TEST_SUITE_P(Shipped, RuleTexts, ::testing::Range(size_t(0), std::size(kRows)), RowName);
