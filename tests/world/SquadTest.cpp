// Squads and the battle-object base: damage to the front unit, strength events posted
// into the battle hooks, type tests, and the battle state that owns a missile.

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/KeptGlobal.h"
#include "world/BattleEvent.h"
#include "world/Missile.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

struct Recorder {
    std::vector<uint16_t> codes;
    std::vector<void*> hidden;
    int32_t OnAnimate(const BattleEvent& event)
    {
        EXPECT_EQ(event.mode, 1);
        EXPECT_EQ(event.startFrame, 0);
        EXPECT_TRUE(Coord::IsUnset(event.from.RawX()) && Coord::IsUnset(event.to.RawY()));
        codes.push_back(event.code);
        return 0;
    }
    int32_t OnShown(void* key, uint8_t visible)
    {
        EXPECT_EQ(visible, 0);
        hidden.push_back(key);
        return 0;
    }
};

// Battle hooks bound to a recorder for the length of a test.
class SquadTest : public ::testing::Test {
    TestSupport::KeptGlobal<uint8_t> m_silent{g_battleSilent};

protected:
    void SetUp() override
    {
        m_type.internalName = "Pikeman";
        m_type.hitPoints = 12;
        BindEventDelegate(g_onBattleObjectAnimate, &m_recorder, &Recorder::OnAnimate);
        BindEventDelegate(g_onBattleObjectShown, &m_recorder, &Recorder::OnShown);
        g_battleSilent = 0;
    }
    void TearDown() override
    {
        ReleaseDelegate(g_onBattleObjectAnimate);
        ReleaseDelegate(g_onBattleObjectShown);
    }

    CUnitType m_type;
    Recorder m_recorder;
    int m_viewKey = 0;
};

class ArrowMissile : public CMissile {
public:
    CMissile* Clone() const override
    {
        ArrowMissile* copy = new ArrowMissile;
        copy->CopyFrom(*this);
        return copy;
    }
};

} // namespace

TEST_F(SquadTest, TakeDamageLeavesAHurtFrontUnit)
{
    struct Case {
        int32_t count, hp, front, damage;
        int32_t countAfter, frontAfter;
    };
    const Case cases[] = {
        {10, 12, 5, 30, 7, 11},   // 113 - 30 = 83: 6 whole and a front unit of 11
        {3, 10, 10, 10, 2, 10},   // rest 0: the front unit is whole
        {3, 10, 4, 24, 0, 0},     // exactly the total
        {3, 10, 4, 23, 1, 1},     // one less than the total
        {3, 10, 4, 500, 0, 0},    // far more than the total
        {1, 10, 4, 0, 1, 4},
        {0, 10, 10, 5, 1, 5},     // the front of an empty squad counts alone
        {300000000, 200, 200, 200, 299999999, 200}, // totals beyond 32 bits
    };
    for (const Case& c : cases) {
        m_type.hitPoints = uint8_t(c.hp);
        CSquad squad;
        ASSERT_TRUE(squad.SetUnitType(&m_type));
        squad.count = c.count;
        squad.strength = c.front;
        squad.TakeDamage(c.damage);
        EXPECT_EQ(squad.count, c.countAfter) << c.count << "x" << c.hp << " takes " << c.damage;
        EXPECT_EQ(squad.strength, c.frontAfter) << c.count << "x" << c.hp << " takes " << c.damage;
    }
    EXPECT_TRUE(m_recorder.codes.empty()); // damage to squads posts nothing

    m_type.hitPoints = 0;
    CSquad none;
    none.SetUnitType(&m_type);
    none.count = 4;
    none.TakeDamage(10);
    EXPECT_EQ(none.count, 4);
}

TEST_F(SquadTest, UnitsTypeAndTotals)
{
    CSquad squad;
    EXPECT_FALSE(squad.SetUnitType(nullptr)); // never a squad without a type
    EXPECT_EQ(squad.GetUnitType(), nullptr);
    ASSERT_TRUE(squad.SetUnitType(&m_type));
    EXPECT_STREQ(squad.name.GetText(), "Pikeman");
    EXPECT_EQ(squad.strength, 12);
    EXPECT_EQ(squad.count, 0);

    squad.count = 5;
    squad.strength = 3;
    EXPECT_EQ(squad.GetTotalHp(), 4 * 12 + 3);
    squad.AddUnits(-20);
    EXPECT_EQ(squad.count, 0);
    EXPECT_EQ(squad.strength, 12); // adding heals the front unit
    EXPECT_EQ(squad.GetTotalHp(), 12);

    squad.count = INT32_MAX - 1;
    squad.AddUnits(5);
    EXPECT_EQ(squad.count, INT32_MAX);
    EXPECT_EQ(squad.GetTotalHp(), INT32_MAX);
}

TEST_F(SquadTest, StrengthEventsAndTypeTests)
{
    CBattleObject object;
    object.viewKey = &m_viewKey;
    object.strength = 40;
    object.SetStrength(40); // equal: nothing
    object.SetStrength(50); // higher: nothing
    object.SetStrength(45);
    object.SetStrength(0);
    EXPECT_EQ(m_recorder.codes, (std::vector<uint16_t>{kAnimHit, kAnimDestroyed}));
    EXPECT_EQ(object.currentCode, kAnimDestroyed);

    m_recorder.codes.clear();
    object.Damage(5); // already destroyed: nothing
    object.strength = 3;
    object.Damage(0);  // still damaged
    object.Damage(-7); // a negative amount heals nothing
    EXPECT_EQ(object.strength, 3);
    object.Damage(5);
    EXPECT_EQ(object.strength, 0);
    EXPECT_EQ(m_recorder.codes, (std::vector<uint16_t>{kAnimHit, kAnimHit, kAnimDestroyed}));

    // Without a view key the code is kept but nothing is sent; a silent battle does neither.
    m_recorder.codes.clear();
    object.viewKey = nullptr;
    object.strength = 10;
    object.Damage(1);
    EXPECT_EQ(object.currentCode, kAnimHit);
    g_battleSilent = 1;
    object.Damage(9);
    EXPECT_EQ(object.currentCode, kAnimHit);
    EXPECT_TRUE(m_recorder.codes.empty());

    object.viewKey = &m_viewKey;
    HideBattleObject(&object);
    EXPECT_EQ(m_recorder.hidden, (std::vector<void*>{&m_viewKey}));

    // Unbound hooks are skipped.
    g_battleSilent = 0;
    ReleaseDelegate(g_onBattleObjectAnimate);
    object.strength = 4;
    object.Damage(1);
    EXPECT_EQ(object.currentCode, kAnimHit);

    CSquad squad;
    CMissile missile;
    struct Case {
        const CBattleObjectBase* object;
        uint32_t typeId;
        bool object2000, squad2001, missile2009;
    };
    const Case kinds[] = {
        {&object, kTypeBattleObject, true, false, false},
        {&squad, kTypeSquad, false, true, false}, // a squad is not a plain battle object
        {&missile, kTypeMissile, false, false, true},
    };
    for (const Case& k : kinds) {
        EXPECT_EQ(k.object->TypeId(), k.typeId);
        EXPECT_EQ(k.object->IsKindOf(kTypeBattleObject), k.object2000);
        EXPECT_EQ(k.object->IsKindOf(kTypeSquad), k.squad2001);
        EXPECT_EQ(k.object->IsKindOf(kTypeMissile), k.missile2009);
        EXPECT_EQ(k.object->Reserved3(), 0);
    }
}

TEST_F(SquadTest, BattleStateCopiesItsMissileNeverShares)
{
    CSquad shooter;
    shooter.SetUnitType(&m_type);
    ASSERT_TRUE(shooter.CreateBattleState());
    SquadBattleState* state = shooter.GetBattleState();
    EXPECT_EQ(state->action, 0);
    EXPECT_EQ(state->missile, nullptr);
    state->action = 2;
    state->targetCell = 17;
    state->facing = 3;
    state->movePoints = 260;
    state->stanceBonus = 35;
    state->further = 9;
    ArrowMissile* arrow = new ArrowMissile;
    arrow->name = "arrow";
    arrow->speed = 4;
    state->missile = arrow;

    SquadBattleState copy;
    copy.Assign(*state);
    EXPECT_EQ(copy.action, 2);
    EXPECT_EQ(copy.targetCell, 17);
    EXPECT_EQ(copy.movePoints, 260);
    EXPECT_EQ(copy.further, 9);
    ASSERT_NE(copy.missile, nullptr);
    EXPECT_NE(copy.missile, arrow);
    EXPECT_NE(dynamic_cast<ArrowMissile*>(copy.missile), nullptr); // cloned as its own kind
    EXPECT_STREQ(copy.missile->name.GetText(), "arrow");
    EXPECT_EQ(copy.missile->speed, 4);

    // An existing missile takes the values; a record without one drops it.
    CMissile* kept = copy.missile;
    arrow->speed = 6;
    copy.Assign(*state);
    EXPECT_EQ(copy.missile, kept);
    EXPECT_EQ(kept->speed, 6);
    SquadBattleState empty;
    copy.Assign(empty);
    EXPECT_EQ(copy.missile, nullptr);
    copy.Assign(copy);

    ASSERT_TRUE(shooter.CreateBattleState()); // the old record and its missile go
    EXPECT_EQ(shooter.GetBattleState()->missile, nullptr);
    shooter.FreeBattleState();
    EXPECT_EQ(shooter.GetBattleState(), nullptr);
}
