// The siege field: its layout, the castle's strengths flowing in and back, the engines'
// shots and their draws, and a stored battle loaded into a rebuilt one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattleGrid.h"
#include "battle/SiegeBattleField.h"
#include "core/Stream.h"
#include "tests/battle/BattleHarness.h"
#include "tests/battle/BattleSpineFixture.h"
#include "tests/battle/FakeBattleView.h"
#include "tests/support/Paths.h"
#include "tests/support/Serialized.h"
#include "world/PlayerCtlBase.h"

using namespace BattleTest;

namespace {

BattleCellType CellTypeAt(uint8_t cell)
{
    return g_battleGrid->GetType(cell);
}

struct WholeBattle {
    void Serialize(CStream& stream) { ok = SerializeBattle(stream); }
    bool ok = false;
};

bool Load(const std::vector<uint8_t>& bytes)
{
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    return SerializeBattle(reader);
}

} // namespace

class SiegeBattleFieldTest : public BattleFixture {
protected:
    void SetUp() override
    {
        m_trebuchetDamage = g_battleRules.trebuchetDamage;
        BattleFixture::SetUp();
        AddSquad(attacker, pike.get(), 10);
        AddSquad(attacker, archer.get(), 6);
        AddSquad(defender, pike.get(), 10);
        AddSquad(defender, archer.get(), 6);
        UseSiege();
    }

    // Some tests take the shipped trebuchet's damage and the shipped descriptions.
    void TearDown() override
    {
        BattleFixture::TearDown();
        BattleHarness::UnmountData();
        g_battleRules.trebuchetDamage = m_trebuchetDamage;
    }

    CSiegeBattleField* Field() const { return GetSiegeField(); }
    CBattleObject* At(uint8_t cell) const { return static_cast<CBattleObject*>(CellOccupant(cell)); }

private:
    int32_t m_trebuchetDamage = 0;
};

TEST_F(SiegeBattleFieldTest, Layout)
{
    castle.fortifiedWalls = 1;
    StartBattle(setup);
    CSiegeBattleField* field = Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetKind(), kSiegeField);
    // Walls from the last wall cell, gates, drawbridge, towers from the last, catapults, trebuchet.
    struct Expected {
        uint32_t type;
        uint8_t cell;
    };
    const Expected order[] = {{kTypeFortWall, 106}, {kTypeFortWall, 84}, {kTypeFortWall, 40}, {kTypeFortWall, 18},
                              {kTypeGates, 61},     {kTypeBridge, 61},   {kTypeTower, 95},    {kTypeTower, 73},
                              {kTypeTower, 51},     {kTypeTower, 29},    {kTypeCatapult, 29}, {kTypeCatapult, 51},
                              {kTypeTrebuchet, 0}};
    ASSERT_EQ(field->GetObjectCount(), 13);
    for (uint16_t i = 0; i < 13; ++i) {
        EXPECT_EQ(field->GetObject(i)->TypeId(), order[i].type) << i;
        EXPECT_EQ(field->GetObject(i)->cell, order[i].cell) << i;
    }
    // Catapults stand on their towers; gates and drawbridge keep no cell.
    EXPECT_EQ(At(29), field->GetCatapultAt(0));
    EXPECT_EQ(At(51), field->GetCatapultAt(1));
    EXPECT_EQ(At(73)->TypeId(), kTypeTower);
    EXPECT_EQ(At(18)->TypeId(), kTypeFortWall);
    EXPECT_EQ(At(61), nullptr);
    // Fortified walls make catapults half as strong again (the default 4 gives 6).
    EXPECT_EQ(field->GetCatapultAt(0)->strength, 6);
    EXPECT_EQ(field->CatapultOfTower(1), field->GetCatapultAt(1));
    EXPECT_EQ(field->CatapultOfTower(2), nullptr);
    EXPECT_EQ(field->CatapultOfTower(9), nullptr);
    EXPECT_EQ(field->CountCatapults(), 2);
    for (uint8_t cell : {17, 28, 39, 50, 72, 83, 94, 105})
        EXPECT_EQ(CellTypeAt(cell), kCellMoat) << int(cell);
    EndBattle();

    // No moat, no trebuchet flag, more catapults than towers, no inner gate cell.
    castle.moat = 0;
    castle.catapults = 6;
    attacker.army.trebuchet = 0;
    g_battleRules.gateCell = 0;
    StartBattle(setup);
    field = Field();
    for (uint8_t cell : {17, 28, 39, 50, 72, 83, 94, 105})
        EXPECT_EQ(CellTypeAt(cell), kCellFree) << int(cell);
    EXPECT_EQ(field->GetTrebuchet(), nullptr);
    EXPECT_EQ(field->GetBridge(), nullptr);
    EXPECT_EQ(field->GetCatapultListSize(), 4);
    EXPECT_EQ(field->GetObjectCount(), 12);
    EXPECT_EQ(CellOccupant(0), nullptr);
    EXPECT_FALSE(field->IsBridgeIntact());
    field->LowerBridge();
    field->ToggleBridge();
    const uint32_t seed = GetGameRandomSeed();
    field->TrebuchetShot(g_attackerHero, 18);
    EXPECT_EQ(GetGameRandomSeed(), seed);
    defender.army.GetAt(0)->count = 0;
    defender.army.GetAt(1)->count = 0;
    RunDeployment();
    RunBattle();
    EXPECT_EQ(g_battleEndState, kBattleFinished);
    EXPECT_EQ(castle.catapults, 6); // the two without a tower are still the castle's
}

TEST_F(SiegeBattleFieldTest, TheCastleEntersBeforeTheFirstRound)
{
    castle.segments[0] = 0;  // wall 18: down, its moat cell 17 filled
    castle.segments[1] = 5;  // wall 40: damaged look
    castle.segments[2] = 20; // wall 84: as it was
    castle.segments[3] = 0;  // wall 106: enters at 0 with nothing to lose
    castle.gate = 7;
    setup.silent = 0;
    StartBattle(setup);
    CSiegeBattleField* field = Field();
    for (uint8_t cell : {18, 40, 84})
        At(cell)->strength = 20;
    field->OnBeforeFirstRound();
    EXPECT_EQ(At(18)->strength, 0);
    EXPECT_EQ(At(18)->passable, 1);
    EXPECT_EQ(At(18)->currentCode, kAnimDestroyed);
    EXPECT_EQ(CellTypeAt(17), kCellFree);
    EXPECT_EQ(At(40)->strength, 5);
    EXPECT_EQ(At(40)->currentCode, 1542);
    EXPECT_EQ(CellTypeAt(39), kCellMoat);
    EXPECT_EQ(At(84)->strength, 20);
    EXPECT_EQ(At(84)->currentCode, kAnimStand); // as placed
    EXPECT_EQ(At(106)->passable, 1);
    EXPECT_EQ(CellTypeAt(105), kCellFree);
    EXPECT_EQ(field->GetObject(4)->strength, 7); // the gates
    // The drawbridge starts raised: the gate cell is blocked.
    EXPECT_EQ(field->GetBridge()->passable, 0);
    EXPECT_EQ(CellTypeAt(61), kCellBlocked);
}

TEST_F(SiegeBattleFieldTest, TheCastleGetsItsStrengthsBackOnlyWhenTheBattleIsFinished)
{
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        castle.catapults = 2;
        castle.condition = 7;
        for (uint8_t& s : castle.segments)
            s = 20;
        StartBattle(setup);
        RunDeployment();
        CSiegeBattleField* field = Field();
        At(40)->Damage(15);
        field->GetCatapultAt(0)->Damage(100);
        defender.army.GetAt(0)->count = 0;
        defender.army.GetAt(1)->count = 0;
        if (!finished)
            g_battleAborted = 1;
        RunBattle();
        EXPECT_EQ(g_battleEndState, finished ? kBattleFinished : kBattleAborted);
        EXPECT_EQ(castle.segments[1], finished ? 5 : 20);
        EXPECT_EQ(castle.catapults, finished ? 1 : 2);
        EXPECT_EQ(castle.condition != 7, finished);
        EndBattle();
        defender.army.GetAt(0)->count = 10;
        defender.army.GetAt(1)->count = 6;
    }
}

TEST_F(SiegeBattleFieldTest, TrebuchetShots)
{
    StartBattle(setup);
    RunDeployment();
    CSiegeBattleField* field = Field();
    field->GetObject(9)->strength = 30; // the tower under the first catapult
    field->GetObject(4)->strength = 30; // gates
    field->GetBridge()->strength = 30;
    // A tower with its catapult: both are hit, with one draw.
    uint32_t seed = GetGameRandomSeed();
    GameRandom();
    const uint32_t oneDraw = GetGameRandomSeed();
    SetGameRandomSeed(seed);
    field->TrebuchetShot(g_attackerHero, 29);
    EXPECT_EQ(GetGameRandomSeed(), oneDraw);
    EXPECT_EQ(field->GetObject(9)->strength, 20);
    EXPECT_EQ(At(29)->strength, 0);
    EXPECT_EQ(field->CountCatapults(), 1);
    // The gate cell: gates and drawbridge.
    field->TrebuchetShot(g_attackerHero, 61);
    EXPECT_EQ(field->GetObject(4)->strength, 20);
    EXPECT_EQ(field->GetBridge()->strength, 20);
    // The roll decides: hit when it is not above the chance; one draw of 0..100 either way.
    for (uint32_t s = 1; s < 40; ++s) {
        g_battleRules.trebuchetHitChance = 50;
        At(84)->strength = 100;
        SetGameRandomSeed(s);
        const int32_t roll = GameRandom() % 101;
        SetGameRandomSeed(s);
        field->TrebuchetShot(g_attackerHero, 84);
        EXPECT_EQ(At(84)->strength, roll <= 50 ? 90 : 100) << s;
    }
    // A destroyed trebuchet does not shoot, and does not draw.
    field->GetTrebuchet()->strength = 0;
    seed = GetGameRandomSeed();
    field->TrebuchetShot(g_attackerHero, 84);
    EXPECT_EQ(GetGameRandomSeed(), seed);
}

TEST_F(SiegeBattleFieldTest, CatapultShots)
{
    StartBattle(setup);
    RunDeployment();
    CSiegeBattleField* field = Field();
    CCatapult* catapult = field->GetCatapultAt(0);
    CSquad* target = attacker.army.GetAt(0); // 10 pikemen on cell 13: base × 10 / 10 counts whole
    // Out of reach: the castle side of the moat line, and a row without a moat cell.
    for (uint8_t cell : {62, 18, 57}) {
        const uint32_t seed = GetGameRandomSeed();
        field->CatapultShot(g_defenderHero, catapult, cell);
        EXPECT_EQ(GetGameRandomSeed(), seed) << int(cell);
    }
    // In reach: one roll of 0..3 around the base damage.
    for (uint32_t s = 0; s < 24; ++s) {
        target->count = 10;
        target->strength = 10;
        SetGameRandomSeed(s);
        const int32_t roll = GameRandom() % 4;
        const uint32_t after = GetGameRandomSeed();
        SetGameRandomSeed(s);
        field->CatapultShot(g_defenderHero, catapult, 13);
        EXPECT_EQ(GetGameRandomSeed(), after);
        const int32_t damage = g_battleRules.catapultDamage - 2 + roll;
        EXPECT_GE(damage, 18);
        EXPECT_LE(damage, 21);
        EXPECT_EQ(target->GetTotalHp(), 100 - damage) << s;
    }
    // No squad on the cell: the roll is still drawn, nobody is hit.
    const int32_t before = target->GetTotalHp();
    const uint32_t seed = GetGameRandomSeed();
    field->CatapultShot(g_defenderHero, catapult, 24);
    EXPECT_EQ(target->GetTotalHp(), before);
    EXPECT_NE(GetGameRandomSeed(), seed);
}

TEST_F(SiegeBattleFieldTest, AStoredBattleLoadsIntoARebuiltOne)
{
    StartBattle(setup);
    RunDeployment();
    CSiegeBattleField* field = Field();
    CSquad* a0 = attacker.army.GetAt(0);
    CSquad* a1 = attacker.army.GetAt(1);
    CSquad* d0 = defender.army.GetAt(0);
    g_attackerSide->MoveSquadTo(a0, 38);
    a0->strength = 3;
    a0->GetBattleState()->movePoints = 2;
    a0->GetBattleState()->stanceBonus = 35;
    a0->GetBattleState()->action = 1;
    a0->GetBattleState()->targetCell = 4;
    a0->GetBattleState()->targetSquad = defender.army.GetAt(1);
    a0->GetBattleState()->further = 9;
    d0->GetBattleState()->targetSquad = a0;
    a1->count = 0; // died: off the grid
    VacateSquadCell(a1);
    At(40)->Damage(100); // a breach: moat cell 39 filled
    field->LowerBridge();
    At(84)->Damage(3);
    g_battleRound = 4;
    g_battlePhase = kPhaseDefenderTurn;
    WholeBattle whole;
    const std::vector<uint8_t> bytes = TestSupport::Serialized(whole);
    EXPECT_TRUE(whole.ok);
    const int32_t wall84 = At(84)->strength;
    EndBattle();

    StartBattle(setup);
    Field()->OnBeforeFirstRound(); // drawbridge raised, moat whole: the load must open both
    ASSERT_EQ(CellTypeAt(61), kCellBlocked);
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(g_battleRound, 4);
    EXPECT_EQ(g_battlePhase, kPhaseDefenderTurn);
    EXPECT_EQ(SquadAtCell(38), a0);
    EXPECT_EQ(SquadAtCell(13), nullptr);
    EXPECT_EQ(SquadAtCell(35), nullptr); // the dead squad does not come back to the grid
    EXPECT_EQ(a0->strength, 3);
    EXPECT_EQ(a0->GetBattleState()->movePoints, 2);
    EXPECT_EQ(a0->GetBattleState()->stanceBonus, 35);
    EXPECT_EQ(a0->GetBattleState()->action, 1);
    EXPECT_EQ(a0->GetBattleState()->targetCell, 4);
    EXPECT_EQ(a0->GetBattleState()->further, 9);
    EXPECT_EQ(a0->GetBattleState()->targetSquad, defender.army.GetAt(1));
    EXPECT_EQ(d0->GetBattleState()->targetSquad, a0);
    EXPECT_EQ(At(84)->strength, wall84);
    EXPECT_EQ(At(40)->strength, 0);
    EXPECT_EQ(At(40)->passable, 1);
    EXPECT_EQ(CellTypeAt(39), kCellFree);
    EXPECT_EQ(Field()->GetBridge()->passable, 1);
    EXPECT_EQ(CellTypeAt(61), kCellFree);
    EXPECT_EQ(CellTypeAt(17), kCellMoat);
    EndBattle();

    // Damaged streams: a cell off the grid, a squad with units on the border, a target past
    // the enemy army, a stream cut short.
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
    };
    const size_t squad0 = 4; // after the round
    const Case cases[] = {
        {"cell off the grid", squad0, 200},
        {"squad on the border", squad0, 11},
        {"target past the enemy army", squad0 + 15 + 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = bytes;
        damaged[c.offset] = c.value;
        StartBattle(setup);
        EXPECT_FALSE(Load(damaged));
        EndBattle();
    }
    for (size_t cut : {size_t(2), bytes.size() / 2, bytes.size() - 1}) {
        StartBattle(setup);
        EXPECT_FALSE(Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
        EndBattle();
    }
}

namespace {

class AnyCtl : public CPlayerCtlBase {
public:
    using CPlayerCtlBase::CPlayerCtlBase;
    bool IsHuman() const override { return false; }
};

} // namespace

// Fortified walls paid for on a whole castle hold in its next siege: with the shipped
// strengths (a wall 40, a fortified wall 60) a segment takes three of the trebuchet's hits
// of 20, not the two a plain wall takes.
TEST_F(SiegeBattleFieldTest, FinishedFortifiedWallsTakeThreeTrebuchetHits)
{
    ASSERT_TRUE(BattleHarness::MountUnits(TestSupport::BinDir() + "/Data/")) << "build the content target";
    g_battleRules.trebuchetDamage = 20; // as the shipped rules
    defender.SetController(new AnyCtl(&defender));

    // Built whole, then the fortified walls ordered and finished at the next turn's start.
    castle.Reset();
    castle.StartConstruction(CCastle::kBuildCastle, 0, 100);
    castle.UpdateConstruction(&defender);
    ASSERT_EQ(castle.segments[1], 40);
    castle.StartConstruction(CCastle::kFortWalls, 1, 0);
    castle.AdvanceTurn(&defender);
    castle.UpdateConstruction(&defender);
    ASSERT_EQ(castle.fortifiedWalls, 1);

    StartBattle(setup);
    RunDeployment();
    Field()->OnBeforeFirstRound();
    std::vector<int> strengths;
    for (int shot = 0; shot < 3; ++shot) {
        Field()->TrebuchetShot(g_attackerHero, 40);
        strengths.push_back(At(40)->strength);
    }
    EXPECT_EQ(strengths, (std::vector<int>{40, 20, 0}));
    EndBattle();
}

namespace {

// One drawable's lines of a fake view's log from the given line on: its codes, "hidden" and
// "shown", with "frame" where the engine ran frames after one of them (a wait).
std::vector<std::string> Events(const CFakeBattleView& view, void* key, size_t from)
{
    const std::string k = std::to_string(CFakeBattleView::KeyNumber(key));
    std::vector<std::string> events;
    for (size_t i = from; i < view.log.size(); ++i) {
        const std::string& line = view.log[i];
        if (line == "frame") {
            if (!events.empty() && events.back() != "frame")
                events.push_back("frame");
        } else if (line.rfind("animate " + k + " ", 0) == 0) {
            events.push_back(line.substr(9 + k.size()));
        } else if (line == "shown " + k + " 0" || line == "shown " + k + " 1") {
            events.push_back(line.back() == '0' ? "hidden" : "shown");
        }
    }
    if (!events.empty() && events.back() == "frame")
        events.pop_back();
    return events;
}

// What the view shows of the drawable by the whole log: "hidden", or the code it plays.
std::string Look(const CFakeBattleView& view, void* key)
{
    std::string look = "hidden";
    for (const std::string& e : Events(view, key, 0)) {
        if (e == "hidden")
            look = e;
        else if (e != "shown" && e != "frame")
            look = e;
    }
    return look;
}

} // namespace

// The gate cell under the trebuchet's hits of 20, with the shipped strengths (gates 50,
// drawbridge 30, half as strong again behind fortified walls, the gates not): the drawbridge
// falls at the second hit before plain walls and at the third before fortified ones, the
// gates keep their 50 in both. While the drawbridge stands, each hit plays on the gates and
// leaves the look of the damaged drawbridge; once it is lowered or broken, the gates stay
// hidden whatever hits them, and a hit on the lowered drawbridge shows on its own planks. The
// battle stored and resumed keeps both: a standing drawbridge, whole or damaged, gives the gates
// its look again; a lowered one comes back with its planks as they were.
// Gates that enter damaged (10) or fallen (0) from the castle play nothing at the set-up, and
// stand shut in the drawbridge's look as long as it does: the hit that brings them down plays
// as any other, and fallen gates take no more damage, yet show a hit on the drawbridge as
// any gates do (the drawbridge before them is what the stone strikes): the same posts, its
// sound with the hit, and the shot as many frames long.
TEST_F(SiegeBattleFieldTest, TheGatesOverTheDrawbridgeUnderTheTrebuchet)
{
    ASSERT_TRUE(BattleHarness::MountUnits(TestSupport::BinDir() + "/Data/")) << "build the content target";
    g_battleRules.trebuchetDamage = 20; // as the shipped rules
    CScriptedSide::NextTurnScript() = [](CScriptedSide&) {};
    setup.silent = 0;
    CFakeBattleView view;
    view.onFrame = [](CFakeBattleView& v) {
        if (v.log.empty() || v.log.back() != "frame")
            v.log.push_back("frame");
    };

    struct Hit {
        int32_t bridge, gates;
        std::vector<std::string> gatesEvents;
        std::string bridgeLook; // "hidden" while raised
    };
    const std::vector<std::string> damaged{"1542", "1028", "frame", "1542"}, none;
    struct Case {
        const char* name;
        uint8_t gate; // the castle's
        uint8_t fortified;
        bool lowered;
        std::vector<Hit> hits;
        std::string resumed; // the gates' look in the battle stored after the hits and resumed
        std::string bridgeResumed;
    };
    const Case cases[] = {
        {"plain", 50, 0, false, {{10, 30, damaged, "hidden"}, {0, 10, {"hidden"}, "257"}, {0, 0, none, "257"}},
         "hidden", "257"},
        {"fortified", 50, 1, false,
         {{25, 30, damaged, "hidden"}, {5, 10, damaged, "hidden"}, {0, 0, {"hidden"}, "257"}}, "hidden", "257"},
        {"fortified, stored standing", 50, 1, false, {{25, 30, damaged, "hidden"}, {5, 10, damaged, "hidden"}},
         "1542", "hidden"},
        {"plain, stored whole", 50, 0, false, {}, "257", "hidden"},
        // Lowered, the hit shows on the drawbridge's own planks.
        {"plain, lowered", 50, 0, true,
         {{10, 30, none, "1542"}, {0, 10, {"hidden"}, "1542"}, {0, 0, none, "1542"}}, "hidden", "1542"},
        {"plain, lowered, stored damaged", 50, 0, true, {{10, 30, none, "1542"}}, "hidden", "1542"},
        // The castle's damaged gates fall under the first hit, the drawbridge standing.
        {"plain, gates 10", 10, 0, false, {{10, 0, damaged, "hidden"}, {0, 0, {"hidden"}, "257"}}, "hidden", "257"},
        {"fortified, gates 10, stored standing", 10, 1, false, {{25, 0, damaged, "hidden"}}, "1542", "hidden"},
        {"plain, gates 0, stored whole", 0, 0, false, {}, "257", "hidden"},
        {"plain, gates 0, stored standing", 0, 0, false, {{10, 0, damaged, "hidden"}}, "1542", "hidden"},
        {"plain, gates 0", 0, 0, false, {{10, 0, damaged, "hidden"}, {0, 0, {"hidden"}, "257"}}, "hidden", "257"},
        {"plain, gates 0, lowered", 0, 0, true, {{10, 0, none, "1542"}}, "hidden", "1542"},
    };
    int32_t hitFrames = -1; // of a hit that plays on the gates, whatever they have left
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        castle.fortifiedWalls = c.fortified;
        castle.gate = c.gate;
        view.Bind();
        view.log.clear();
        StartBattle(setup);
        RunDeployment();
        CSiegeBattleField* field = Field();
        CBattleObject* gates = field->GetObject(4);
        ASSERT_EQ(gates->TypeId(), kTypeGates);
        EXPECT_EQ(field->GetBridge()->strength, c.fortified ? 45 : 30);
        EXPECT_EQ(gates->strength, c.gate);
        EXPECT_EQ(Events(view, gates->viewKey, 0), (std::vector<std::string>{"257"})) << "placed, nothing more";
        EXPECT_EQ(view.CountLog("frame"), 0) << "a wait before the deployment";
        if (c.lowered) {
            field->LowerBridge();
            EXPECT_EQ(Look(view, gates->viewKey), "hidden");
            EXPECT_EQ(Look(view, field->GetBridge()->viewKey), "257");
        }
        for (size_t h = 0; h < c.hits.size(); ++h) {
            SCOPED_TRACE("hit " + std::to_string(h + 1));
            const size_t from = view.log.size();
            const int32_t framesBefore = view.frames;
            field->TrebuchetShot(g_attackerHero, 61);
            EXPECT_EQ(field->GetBridge()->strength, c.hits[h].bridge);
            EXPECT_EQ(gates->strength, c.hits[h].gates);
            EXPECT_EQ(Events(view, gates->viewKey, from), c.hits[h].gatesEvents);
            if (c.hits[h].gatesEvents == damaged) {
                if (hitFrames < 0)
                    hitFrames = view.frames - framesBefore;
                EXPECT_EQ(view.frames - framesBefore, hitFrames) << "the shot's frames, against the first hit's";
            }
            const bool down = c.lowered || c.hits[h].bridge == 0;
            EXPECT_EQ(CellTypeAt(61), down ? kCellFree : kCellBlocked);
            EXPECT_EQ(Look(view, gates->viewKey), down ? "hidden" : "1542");
            EXPECT_EQ(Look(view, field->GetBridge()->viewKey), c.hits[h].bridgeLook);
        }

        WholeBattle whole;
        const std::vector<uint8_t> bytes = TestSupport::Serialized(whole);
        ASSERT_TRUE(whole.ok);
        EndBattle();
        view.Bind();
        StartBattle(setup);
        ASSERT_TRUE(Load(bytes));
        view.log.clear();
        SetBattleRoundLimit(1);
        ResumeBattle();
        EXPECT_EQ(Look(view, Field()->GetObject(4)->viewKey), c.resumed);
        EXPECT_EQ(Look(view, Field()->GetBridge()->viewKey), c.bridgeResumed);
        EndBattle();
    }
}

// A castle stormed twice in one round: the second siege takes in the gates the first left (10,
// the drawbridge broken by then) under a drawbridge whole again, with no hit and no wait before
// its deployment; the gates stand shut in the drawbridge's look, and the hit that brings them
// down leaves the drawbridge's damaged look over a blocked cell.
TEST_F(SiegeBattleFieldTest, ACastleStormedAgainTakesInTheGatesTheFirstSiegeLeft)
{
    ASSERT_TRUE(BattleHarness::MountUnits(TestSupport::BinDir() + "/Data/")) << "build the content target";
    g_battleRules.trebuchetDamage = 20;
    CScriptedSide::NextTurnScript() = [](CScriptedSide&) {};
    setup.silent = 0;
    castle.fortifiedWalls = 0;
    castle.gate = uint8_t(CCastle::FullGateStrength());
    CFakeBattleView view;
    view.onFrame = [](CFakeBattleView& v) {
        if (v.log.empty() || v.log.back() != "frame")
            v.log.push_back("frame");
    };
    StartBattle(setup);
    RunDeployment();
    for (int shot = 0; shot < 2; ++shot)
        Field()->TrebuchetShot(g_attackerHero, 61);
    ASSERT_EQ(Field()->GetBridge()->strength, 0);
    ASSERT_EQ(Field()->GetObject(4)->strength, 10);
    defender.army.GetAt(0)->count = 0;
    defender.army.GetAt(1)->count = 0;
    RunBattle();
    ASSERT_EQ(g_battleEndState, kBattleFinished);
    EXPECT_EQ(castle.gate, 10);
    EndBattle();
    defender.army.GetAt(0)->count = 10;
    defender.army.GetAt(1)->count = 6;

    view.Bind();
    view.log.clear();
    StartBattle(setup);
    RunDeployment();
    CSiegeBattleField* field = Field();
    CBattleObject* gates = field->GetObject(4);
    EXPECT_EQ(gates->strength, 10);
    EXPECT_EQ(field->GetBridge()->strength, 30);
    EXPECT_EQ(CellTypeAt(61), kCellBlocked);
    EXPECT_EQ(Events(view, gates->viewKey, 0), (std::vector<std::string>{"257"}));
    EXPECT_EQ(view.CountLog("frame"), 0) << "a wait before the deployment";
    const size_t from = view.log.size();
    field->TrebuchetShot(g_attackerHero, 61);
    EXPECT_EQ(gates->strength, 0);
    EXPECT_EQ(Events(view, gates->viewKey, from), (std::vector<std::string>{"1542", "1028", "frame", "1542"}));
    EXPECT_EQ(CellTypeAt(61), kCellBlocked);
    EndBattle();
}
