// The objects of a siege field: strengths from their descriptions, type tests, what a wall,
// the drawbridge, a catapult and the trebuchet do when hit, and the tower cells.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleUiHooks.h"
#include "battle/Catapult.h"
#include "battle/Gates.h"
#include "battle/Obstacle.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "core/Core.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/world/WorldFixture.h"
#include "world/Hero.h"
#include "world/Missile.h"

namespace {

// "post" / "hide" entries with the drawable's key, the code and whether it was waited for.
struct Seen {
    // "post" for an animation event, "hide" for a shown event; a hide always records code 0.
    std::string what;
    void* key;
    uint16_t code;
    bool waited;
    // The defaulted comparison checks all four fields, so expected lists must also match which
    // posts were waited for.
    bool operator==(const Seen&) const = default;
};

// Google Test prints mismatched Seen values with this.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{" << s.what << " " << s.key << " " << s.code << (s.waited ? " waited" : "") << "}";
}

// The events of the current check; cleared by BindRecorder and before each drawbridge step.
std::vector<Seen> g_seen;
int g_frames = 0;

void BindRecorder()
{
    g_seen.clear();
    g_frames = 0;
    BindBattleAnimWait();
    BindFuncDelegate(g_onBattleObjectAnimate,
                     +[](const BattleEvent& e) { g_seen.push_back({"post", e.viewKey, e.code, false}); });
    // Any shown event, visible or not, is recorded as "hide".
    BindFuncDelegate(g_onBattleObjectShown, +[](void* key, uint8_t) { g_seen.push_back({"hide", key, 0, false}); });
    // The view plays each animation within a frame; a wait marks the last post as waited.
    BindFuncDelegate(FrameDelegate, +[] {
        ++g_frames;
        // Only the latest post is marked, so the list shows which animation a wait followed. A
        // wait with nothing recorded marks nothing.
        if (!g_seen.empty())
            g_seen.back().waited = true;
        // Emptying the queue plays every queued animation, so a wait finds nothing left to wait
        // for.
        g_battleAnimQueue.SetSize(0);
    });
}

// Each test installs its own grid as g_battleGrid and starts a fresh recorder. The battle rules
// and command flags are held by keeper members for the length of the test.
class FieldObjectTest : public WorldTest::PackFixture {
    BattleTest::KeptBattleRules m_keptRules;
    TestSupport::KeptGlobal<BattleCommandFlags> m_keptCommands{g_battleCommandFlags}; // the drawbridge writes them

protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        g_battleGrid = &grid;
        BindRecorder();
    }
    void TearDown() override
    {
        // Hooks and delegates are released, and the global grid and hero pointers are nulled,
        // because both point at objects that die with the test (the trebuchet test's hero is a
        // local).
        ReleaseBattleHooks();
        ReleaseDelegate(FrameDelegate);
        ReleaseDelegate(g_onBattleAnimWait);
        g_battleGrid = nullptr;
        g_attackerHero = nullptr;
        PackFixture::TearDown();
    }

    CBattleGrid grid;
    // Only their addresses are used, as two distinct view keys.
    int gatesKey = 0;
    int bridgeKey = 0;
};

std::string Descr(int value)
{
    // Builds a description text: a comment line, then the value, with CRLF line ends. For example,
    // 70 gives "// strength\r\n70\r\n".
    std::string text = "// strength\r\n";
    return text.append(std::to_string(value)).append("\r\n");
}

} // namespace

TEST_F(FieldObjectTest, StrengthsFromDescriptionsAndTheirDefaults)
{
    // With only an unrelated file mounted, each object keeps a built-in default: 0 for the
    // structures, 4 for a catapult and 50 for the trebuchet.
    Mount({{"Objects/Other/x.trtd", "1\r\n"}});
    EXPECT_EQ(CWall().strength, 0);
    EXPECT_EQ(CFortWall().strength, 0);
    EXPECT_EQ(CGates().strength, 0);
    CGates gates;
    EXPECT_EQ(CBridge(&gates).strength, 0);
    EXPECT_EQ(CTower().strength, 0);
    EXPECT_EQ(CCatapult().strength, 4);
    EXPECT_EQ(CTrebuchet().strength, 50);
    EXPECT_EQ(CTrebuchet().fullStrength, 50);

    // Called before each new Mount, so the objects built after it read the newly mounted
    // descriptions.
    CResourceMgr::DoneGeneric();
    Mount({{"Objects/Battle/Wall/descr.trtd", Descr(300)},
           {"Objects/Battle/Gates/descr.trtd", Descr(70)},
           {"Objects/Battle/Bridge/descr.trtd", Descr(30)},
           {"Objects/Battle/Catapult/descr.trtd", Descr(300)},
           {"Objects/Battle/Catapult/missile.trtd", "2\r\n3\r\n"},
           {"Objects/Battle/Trebuchet/descr.trtd", Descr(300)}});
    // A description of 300 gives the wall and the catapult 44, while the gates, bridge and
    // trebuchet take their values as written.
    EXPECT_EQ(CWall().strength, 44);
    EXPECT_EQ(CFortWall().strength, 0); // its own description replaces the wall's
    EXPECT_EQ(CGates().strength, 70);
    EXPECT_EQ(CBridge(&gates).strength, 30);
    CCatapult catapult;
    EXPECT_EQ(catapult.strength, 44);
    // The two lines of the missile file set the catapult missile's play mode and speed, in that
    // order.
    EXPECT_EQ(catapult.missile.playMode, 2);
    EXPECT_EQ(catapult.missile.speed, 3);
    CTrebuchet trebuchet;
    EXPECT_EQ(trebuchet.strength, 300);
    // Without a missile file of its own, the trebuchet's missile speed is 1. A countdown of -1
    // means no repair is running.
    EXPECT_EQ(trebuchet.missile.speed, 1);
    EXPECT_EQ(trebuchet.repairCountdown, -1);

    CResourceMgr::DoneGeneric();
    // With its own description, the fort wall takes 60, independent of the wall's 40.
    Mount({{"Objects/Battle/Wall/descr.trtd", Descr(40)}, {"Objects/Battle/FortWall/descr.trtd", Descr(60)}});
    EXPECT_EQ(CFortWall().strength, 60);
    EXPECT_EQ(CFortWall().name, CString("FortWall"));
    EXPECT_EQ(CGates().passable, 1);
    EXPECT_EQ(CWall().passable, 0);
}

TEST_F(FieldObjectTest, TypeTests)
{
    CWall wall;
    CFortWall fort;
    CGates gates;
    CBridge bridge(&gates);
    CTower tower;
    CCatapult catapult;
    CTrebuchet trebuchet;
    CObstacle obstacle;
    CMissile missile;
    // Nine objects and their type ids in matching order; the loop checks all nine.
    const CBattleObjectBase* objects[] = {&wall, &fort, &gates, &bridge, &tower, &catapult, &trebuchet, &obstacle,
                                          &missile};
    const uint32_t ids[] = {kTypeWall,  kTypeFortWall, kTypeGates,    kTypeBridge, kTypeTower,
                            kTypeCatapult, kTypeTrebuchet, kTypeObstacle, kTypeMissile};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(objects[i]->TypeId(), ids[i]);
        // Every object but the missile is a battle object, and none is a squad.
        EXPECT_EQ(objects[i]->IsKindOf(kTypeBattleObject), objects[i] != &missile) << i;
        EXPECT_TRUE(objects[i]->IsKindOf(ids[i])) << i;
        EXPECT_FALSE(objects[i]->IsKindOf(kTypeSquad)) << i;
    }
    // A fort wall is a kind of wall, but a wall is not a fort wall.
    EXPECT_TRUE(fort.IsKindOf(kTypeWall));
    EXPECT_FALSE(wall.IsKindOf(kTypeFortWall));
    EXPECT_FALSE(gates.IsKindOf(kTypeWall));
    EXPECT_FALSE(missile.IsKindOf(kTypeWall));
}

TEST_F(FieldObjectTest, DestroyedWallOpensItsCellAndFillsTheMoatOnItsLeft)
{
    CWall wall;
    wall.viewKey = &gatesKey;
    wall.cell = 40;
    wall.strength = 10;
    // Cell 39 lies left of the wall's 40. The hits of 4 and 6 bring 10 to 0: the first posts the
    // damaged look, and the second posts destroyed, frees 39 and makes the wall passable.
    grid.SetType(39, kCellMoat);
    wall.Damage(4);
    wall.Damage(6);
    EXPECT_EQ(grid.GetType(39), kCellFree);
    EXPECT_EQ(wall.passable, 1);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"post", &gatesKey, kAnimDamagedLook, false},
                                         {"post", &gatesKey, kAnimDestroyed, false}}));

    CFortWall other;
    other.cell = 51;
    other.strength = 5;
    // A fort wall destroyed on 51 becomes passable but leaves the blocked cell 50 on its left as
    // it is.
    grid.SetType(50, kCellBlocked);
    other.Damage(9);
    EXPECT_EQ(grid.GetType(50), kCellBlocked);
    EXPECT_EQ(other.passable, 1);
}

TEST_F(FieldObjectTest, DrawbridgeStates)
{
    CGates gates;
    gates.viewKey = &gatesKey;
    gates.strength = 50;
    CBridge bridge(&gates);
    bridge.viewKey = &bridgeKey;
    bridge.cell = 61;
    bridge.strength = 10;
    CBattleObject squad;
    void* const g = &gatesKey;
    void* const b = &bridgeKey;

    // Each step acts on the bridge, then checks whether it is lowered, the type of cell 61, and
    // only the events posted during that step.
    struct Step {
        const char* what;
        void (*act)(CBridge&, CBattleObject&);
        bool lowered;
        BattleCellType type;
        std::vector<Seen> seen;
    } steps[] = {
        {"reset", [](CBridge& x, CBattleObject&) { x.Reset(); }, false, kCellBlocked, {{"hide", b, 0, false}}},
        {"lower", [](CBridge& x, CBattleObject&) { x.Lower(); }, true, kCellFree,
         {{"hide", g, 0, false}, {"post", b, kAnimStand, true}}},
        {"lower again", [](CBridge& x, CBattleObject&) { x.Lower(); }, true, kCellFree, {}},
        {"raise under a squad",
         [](CBridge& x, CBattleObject& s) {
             // A squad standing on the bridge's cell stops the raise: the bridge stays lowered and
             // nothing is posted.
             g_battleGrid->SetObject(61, &s);
             x.Raise();
             g_battleGrid->SetObject(61, nullptr);
         },
         true, kCellFree, {}},
        {"raise", [](CBridge& x, CBattleObject&) { x.Raise(); }, false, kCellBlocked,
         {{"post", b, kAnimBridgeRaised, true}, {"post", g, kAnimStand, false}, {"hide", b, 0, false}}},
        {"damaged while up", [](CBridge& x, CBattleObject&) { x.Damage(4); }, false, kCellBlocked,
         {{"post", g, kAnimDamagedLook, false}}},
        {"toggle down shows the damaged planks", [](CBridge& x, CBattleObject&) { x.Toggle(); }, true, kCellFree,
         {{"hide", g, 0, false}, {"post", b, kAnimDamagedLook, true}}},
        {"damaged while down", [](CBridge& x, CBattleObject&) { x.Damage(1); }, true, kCellFree,
         {{"post", b, kAnimDamagedLook, false}}},
        {"toggle up shows the damaged gates", [](CBridge& x, CBattleObject&) { x.Toggle(); }, false, kCellBlocked,
         {{"post", b, kAnimBridgeRaised, true}, {"post", g, kAnimDamagedLook, false}, {"hide", b, 0, false}}},
        // Gates that fall under the standing drawbridge play their hit and stand shut in its
        // look: the cell stays blocked.
        {"the gates fall while up", [](CBridge& x, CBattleObject&) { x.gates->Damage(100); }, false, kCellBlocked,
         {{"post", g, kAnimHit, true}, {"post", g, kAnimDamagedLook, false}}},
        {"damaged again", [](CBridge& x, CBattleObject&) { x.Damage(1); }, false, kCellBlocked,
         {{"post", g, kAnimDamagedLook, false}}},
        // The field strikes the fallen gates with it: they take no damage but show the hit.
        {"the fallen gates struck while up",
         [](CBridge& x, CBattleObject&) {
             x.gates->Damage(20);
             EXPECT_EQ(x.gates->strength, 0);
         },
         false, kCellBlocked, {{"post", g, kAnimHit, true}, {"post", g, kAnimDamagedLook, false}}},
        {"toggled down and up", [](CBridge& x, CBattleObject&) { x.Toggle(), x.Toggle(); }, false, kCellBlocked,
         {{"hide", g, 0, false},
          {"post", b, kAnimDamagedLook, true},
          {"post", b, kAnimBridgeRaised, true},
          {"post", g, kAnimDamagedLook, false},
          {"hide", b, 0, false}}},
        {"destroyed while up",
         [](CBridge& x, CBattleObject&) {
             // A hit of 50 on the bridge at 10 destroys it. It falls lowered and the gates' code
             // becomes destroyed.
             x.Damage(50);
             EXPECT_EQ(x.gatesCode, kAnimDestroyed);
         },
         true, kCellFree, {{"hide", g, 0, false}, {"post", b, kAnimStand, true}}},
        {"cannot be raised again", [](CBridge& x, CBattleObject&) { x.Toggle(); }, true, kCellFree, {}},
        {"reset at strength 0", [](CBridge& x, CBattleObject&) { x.Reset(); }, false, kCellBlocked,
         {{"hide", b, 0, false}}},
        {"raise at strength 0 lowers", [](CBridge& x, CBattleObject&) { x.Raise(); }, true, kCellFree,
         {{"hide", g, 0, false}, {"post", b, kAnimStand, true}}},
    };
    for (Step& step : steps) {
        g_seen.clear();
        step.act(bridge, squad);
        EXPECT_EQ(bridge.IsLowered(), step.lowered) << step.what;
        EXPECT_EQ(grid.GetType(61), step.type) << step.what;
        EXPECT_EQ(g_seen, step.seen) << step.what;
    }
    // The last reset left the gates' code at stand.
    EXPECT_EQ(bridge.gatesCode, kAnimStand); // the last reset
}

TEST_F(FieldObjectTest, CatapultAndTowerReactions)
{
    CCatapult catapult;
    catapult.viewKey = &gatesKey;
    catapult.strength = 4;
    // A hit of 1 from 4 posts a waited hit, then a stand; the hit of 9 destroys the catapult with
    // a single post.
    catapult.Damage(1);
    catapult.Damage(9);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"post", &gatesKey, kAnimHit, true},
                                         {"post", &gatesKey, kAnimStand, false},
                                         {"post", &gatesKey, kAnimDestroyed, false}}));
    g_seen.clear();
    CTower tower;
    tower.viewKey = &bridgeKey;
    tower.strength = 3;
    // A tower posts its hit without a wait and no stand afterwards.
    tower.Damage(1);
    tower.Damage(5);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"post", &bridgeKey, kAnimHit, false},
                                         {"post", &bridgeKey, kAnimDestroyed, false}}));

    g_seen.clear();
    CObstacle rock; // strength 0: never damaged, nothing posted
    rock.viewKey = &gatesKey;
    rock.Damage(100);
    EXPECT_EQ(rock.strength, 0);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(FieldObjectTest, TrebuchetIsWholeAgainAtTheThirdRoundStartAfterACountdownOfTwo)
{
    g_battleRules.trebuchetRepairFactor = 3;
    CHero hero;
    hero.builder = 2;
    // With the repair factor at 3 and a builder of 2, a destroyed trebuchet gets a countdown of 2.
    g_attackerHero = &hero; // 27 / 10: two rounds

    CTrebuchet trebuchet;
    trebuchet.viewKey = &gatesKey;
    // 20 of 50 leaves 30. The next 30 brings it to 0, starts the countdown and posts destroyed
    // with a wait.
    trebuchet.Damage(20);
    EXPECT_EQ(trebuchet.strength, 30);
    trebuchet.Damage(30);
    EXPECT_EQ(trebuchet.strength, 0);
    EXPECT_EQ(trebuchet.repairCountdown, 2);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"post", &gatesKey, kAnimHit, true},
                                         {"post", &gatesKey, kAnimStand, false},
                                         {"post", &gatesKey, kAnimDestroyed, true}}));

    g_seen.clear();
    // The first round start takes the countdown to 1, and a hit while destroyed changes nothing.
    trebuchet.OnRoundStart();
    trebuchet.Damage(10); // destroyed: nothing posted, the countdown runs on
    EXPECT_EQ(trebuchet.repairCountdown, 1);
    trebuchet.OnRoundStart();
    EXPECT_EQ(trebuchet.strength, 0);
    EXPECT_TRUE(g_seen.empty());
    // At the third round start the trebuchet is back at full strength 50 with a countdown of -1,
    // and one stand is posted.
    trebuchet.OnRoundStart();
    EXPECT_EQ(trebuchet.strength, 50);
    EXPECT_EQ(trebuchet.repairCountdown, -1);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{"post", &gatesKey, kAnimStand, false}}));
    // Once whole, a further round start posts nothing.
    trebuchet.OnRoundStart();
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST(TowerCells, FromTheRulesListAndZeroPastIt)
{
    // The global tower list is saved here and restored at the end.
    CGrowArray<uint8_t> saved;
    saved.Assign(g_battleRules.towerCells);
    g_battleRules.towerCells.SetSize(0);
    g_battleRules.towerCells.Append(18);
    g_battleRules.towerCells.Append(106);
    // Indexes inside the list give its cells; indexes past its end or below zero give 0.
    EXPECT_EQ(GetTowerCell(0), 18);
    EXPECT_EQ(GetTowerCell(1), 106);
    EXPECT_EQ(GetTowerCell(2), 0);
    EXPECT_EQ(GetTowerCell(-1), 0);
    g_battleRules.towerCells.Assign(saved);
}
