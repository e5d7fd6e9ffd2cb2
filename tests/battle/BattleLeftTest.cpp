// A battle left (retreat, the quit command, the program quitting) at each point where the
// engine acts for a side: from the command on nothing more happens in it. Both armies, the
// field's objects and the castle stay as they were when the command came, no animation is
// started after it, and the battle returns within a frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleAISide.h"
#include "battle/BattleAIStrategy.h"
#include "battle/BattleInput.h"
#include "battle/Catapult.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "battle/Trebuchet.h"
#include "tests/battle/HumanSideFixture.h"
#include "world/Army.h"
#include "world/Missile.h"

using namespace BattleTest;

namespace {

enum class When {
    ComputerTrebuchet,  // the computer's trebuchet stone in the air
    ComputerSwings,     // the computer's trebuchet or a castle catapult swinging, its stone not thrown yet
    ComputerAims,       // a computer squad aiming, its arrows not shot yet
    ComputerCatapult,   // a castle catapult's stone in the air, the computer's turn
    ComputerPlans,      // a pause of the computer's first planning pass
    ComputerPlansAgain, // a pause of its second planning pass
    ComputerVolley,     // an arrow of the computer's volley in the air
    ComputerMelee,      // a blow of the computer's melee exchange
    ComputerWalks,      // a step of a computer squad's walk
    ComputerOrderEnds,  // the last look of an order (its target hurt or dying): the next order waits
    PersonAuto,         // an arrow or a blow of the person's Auto play
    PersonTrebuchet,    // the person's automatic trebuchet shot
    PersonCatapult,     // the person's automatic catapult shot
};

enum class How { Retreat, Leave, QuitProgram };

// Counts the planning passes of each turn (the general strategy plans in every battle).
class CPassCounter : public CBattleAIStrategy {
public:
    explicit CPassCounter(CBattleAIStrategy* real) : m_real(real) {}
    ~CPassCounter() override { delete m_real; }
    bool Applies(CBattleSide* side) override { return m_real->Applies(side); }
    void Deploy(CBattleSide* side) override { m_real->Deploy(side); }
    void PlanTurn(CBattleSide* side) override
    {
        const int32_t turn = g_battleRound * 4 + g_battlePhase;
        passes = turn == m_turn ? passes + 1 : 1;
        m_turn = turn;
        m_real->PlanTurn(side);
    }
    void ChooseAction(CBattleSide* side, CSquad* squad) override { m_real->ChooseAction(side, squad); }

    int32_t passes = 0;

private:
    CBattleAIStrategy* m_real;
    int32_t m_turn = -1;
};

bool InTurnOf(bool computer)
{
    const CBattleSide* side = GetActiveSide();
    return (g_battlePhase == kPhaseAttackerTurn || g_battlePhase == kPhaseDefenderTurn) && side &&
           (side->GetControllerKind() != kSideHuman) == computer;
}

bool IsSquadMissile(void* key)
{
    for (const CArmy* army : {g_attackerArmy, g_defenderArmy})
        for (int32_t i = 0; army && i < army->GetCount(); ++i) {
            const SquadBattleState* state = army->GetAt(i)->GetBattleState();
            if (key && state && state->missile && state->missile->viewKey == key)
                return true;
        }
    return false;
}

bool IsSquad(void* key)
{
    for (const CArmy* army : {g_attackerArmy, g_defenderArmy})
        for (int32_t i = 0; army && i < army->GetCount(); ++i)
            if (key && army->GetAt(i)->viewKey == key)
                return true;
    return false;
}

bool IsTrebuchetMissile(void* key)
{
    const CSiegeBattleField* field = GetSiegeField();
    return key && field && field->GetTrebuchet() && field->GetTrebuchet()->missile.viewKey == key;
}

bool IsEngine(void* key)
{
    const CSiegeBattleField* field = GetSiegeField();
    if (!key || !field)
        return false;
    if (field->GetTrebuchet() && field->GetTrebuchet()->viewKey == key)
        return true;
    for (int32_t i = 0; i < field->GetCatapultListSize(); ++i)
        if (field->GetCatapultAt(i)->viewKey == key)
            return true;
    return false;
}

bool IsCatapultMissile(void* key)
{
    const CSiegeBattleField* field = GetSiegeField();
    for (int32_t i = 0; key && field && i < field->GetCatapultListSize(); ++i)
        if (field->GetCatapultAt(i)->missile.viewKey == key)
            return true;
    return false;
}

bool Between(uint16_t code, uint16_t base, int32_t span)
{
    return code >= base && code < base + span;
}

// Everything the battle can change: each squad's units, front hit points, cell and plan (action
// and target), each field object's strength, and the castle record.
std::vector<int32_t> Outcome(const CCastle& castle)
{
    std::vector<int32_t> out;
    for (const CArmy* army : {g_attackerArmy, g_defenderArmy})
        for (int32_t i = 0; army && i < army->GetCount(); ++i) {
            const CSquad* squad = army->GetAt(i);
            const SquadBattleState* state = squad->GetBattleState();
            out.insert(out.end(), {squad->count, squad->strength, squad->cell, state ? state->action : -1,
                                   state && state->targetSquad ? state->targetSquad->cell : -1});
        }
    for (uint16_t i = 0; g_battleField && i < g_battleField->GetObjectCount(); ++i)
        out.push_back(g_battleField->GetObject(i) ? g_battleField->GetObject(i)->strength : -1);
    out.insert(out.end(), {castle.gate, castle.catapults, castle.condition});
    out.insert(out.end(), castle.segments, castle.segments + CCastle::kSegments);
    return out;
}

} // namespace

enum class Armies {
    Mixed,      // pikemen, archers and swordsmen on both sides
    MeleeOnly,  // no archers: the squads close in and strike
    ForArchers, // the computer's archers against one archer and a strong squad: all shoot at the
                // archer, the first volley kills it, and its shooter is planned again
};

class BattleLeftTest : public HumanFixture {
protected:
    void SetUp() override
    {
        HumanFixture::SetUp();
        CScriptedSide::Uninstall(); // the program's own computer side, with its show
        s_test = this;
    }
    void TearDown() override
    {
        s_test = nullptr;
        HumanFixture::TearDown();
    }

    struct Row {
        const char* name;
        bool siege;
        bool personAttacks;
        When when;
        How how;
        Armies armies = Armies::Mixed;
    };

    bool Due() const
    {
        const LastShown last = LastAnimated();
        switch (m_row->when) {
        case When::ComputerTrebuchet: return InTurnOf(true) && IsTrebuchetMissile(last.key);
        case When::ComputerCatapult: return InTurnOf(true) && IsCatapultMissile(last.key);
        case When::ComputerSwings: return InTurnOf(true) && IsEngine(last.key);
        case When::ComputerAims: return InTurnOf(true) && IsSquad(last.key) && Between(last.code, kSquadAnimAim, 2);
        case When::ComputerPlans:
        case When::ComputerPlansAgain:
            return InTurnOf(true) && !g_battleAnimWaiting && m_counter &&
                   m_counter->passes == (m_row->when == When::ComputerPlans ? 1 : 2);
        case When::ComputerVolley: return InTurnOf(true) && IsSquadMissile(last.key);
        case When::ComputerMelee: return InTurnOf(true) && Striking();
        case When::ComputerWalks: return InTurnOf(true) && IsSquad(last.key) && Between(last.code, kSquadAnimWalk, 2);
        case When::ComputerOrderEnds:
            return InTurnOf(true) && IsSquad(last.key) &&
                   (Between(last.code, kSquadAnimHurt, 6) || Between(last.code, kSquadAnimDeath, 2));
        case When::PersonAuto:
            return InTurnOf(false) && (IsSquadMissile(last.key) || Striking());
        case When::PersonTrebuchet: return InTurnOf(false) && IsTrebuchetMissile(last.key);
        case When::PersonCatapult: return InTurnOf(false) && IsCatapultMissile(last.key);
        }
        return false;
    }

    // A strike and its blow shown together: the frames of a melee exchange's first wait.
    bool Striking() const
    {
        const size_t n = view ? view->animated.size() : 0;
        return n >= 2 && IsSquad(view->animated[n - 2].key) && Between(view->animated[n - 2].code, kSquadAnimStrike, 6) &&
               Between(view->animated[n - 1].code, kSquadAnimBlow, 6);
    }

    struct LastShown {
        void* key = nullptr;
        uint16_t code = 0;
    };
    LastShown LastAnimated() const
    {
        if (!view || view->animated.empty())
            return {};
        return {view->animated.back().key, view->animated.back().code};
    }

    // Inside each frame: the command goes out the first time the row's point is reached.
    static void OnFrame(CFakeBattleView&)
    {
        BattleLeftTest* t = s_test;
        if (!t || t->m_fired || !t->Due())
            return;
        t->m_fired = true;
        t->m_atCommand = Outcome(t->castle);
        t->m_framesAtCommand = t->view->frames;
        t->m_animatedAtCommand = t->view->animated.size();
        switch (t->m_row->how) {
        case How::Retreat: BattleCommand(kBattleCmdRetreat); break;
        case How::Leave: BattleCommand(kBattleCmdQuit); break;
        case How::QuitProgram: CoreRequestQuit(); break;
        }
    }

    // The person starts at once, then plays by Auto where the row's point is in its own play,
    // else guards with every squad; the computer plays its own turns.
    void Play(const Row& row)
    {
        m_row = &row;
        m_fired = false;
        setup.silent = 0;
        setup.attackerControl = row.personAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = row.personAttacks ? kSideComputer : kSideHuman;
        setup.fieldKind = kOpenField;
        setup.castle = nullptr;
        if (row.siege)
            UseSiege();
        Start();
        m_counter = new CPassCounter(g_battleAIStrategies[1]);
        g_battleAIStrategies[1] = m_counter;
        view->onFrame = &OnFrame;
        const bool byAuto = row.when == When::PersonAuto || row.when == When::PersonTrebuchet ||
                            row.when == When::PersonCatapult;
        script.idle = [byAuto] {
            CBattleSide* side = GetActiveSide();
            if (!side || side->GetControllerKind() != kSideHuman)
                return;
            if (g_battlePhase == kPhaseDeployment)
                BattleCommand(kBattleCmdStart);
            else if (!byAuto)
                BattleCommand(kBattleCmdGuard);
            else if (!static_cast<CBattleHumanSide*>(side)->autoPlay)
                CHumanScript::PressToggle(kBattleCmdAuto, true);
        };
        RunDeployment();
        RunBattle();
        m_counter = nullptr;
    }

    const Row* m_row = nullptr;
    CPassCounter* m_counter = nullptr; // owned by the strategy list
    bool m_fired = false;
    std::vector<int32_t> m_atCommand;
    int32_t m_framesAtCommand = 0;
    size_t m_animatedAtCommand = 0;
    static BattleLeftTest* s_test;
};

BattleLeftTest* BattleLeftTest::s_test = nullptr;

TEST_F(BattleLeftTest, NothingHappensAfterTheCommand)
{
    const Row rows[] = {
        {"computer's trebuchet, retreat", true, false, When::ComputerTrebuchet, How::Retreat},
        {"computer's catapults, leave", true, true, When::ComputerCatapult, How::Leave},
        {"computer's catapults, retreat", true, true, When::ComputerCatapult, How::Retreat},
        {"computer's trebuchet swings, leave", true, false, When::ComputerSwings, How::Leave},
        {"castle catapult swings, quit program", true, true, When::ComputerSwings, How::QuitProgram},
        {"computer plans, quit program", false, true, When::ComputerPlans, How::QuitProgram},
        {"computer plans, retreat", true, true, When::ComputerPlans, How::Retreat},
        {"computer plans again, retreat", false, true, When::ComputerPlansAgain, How::Retreat, Armies::ForArchers},
        {"computer's volley, retreat", false, true, When::ComputerVolley, How::Retreat},
        {"computer aims, retreat", false, true, When::ComputerAims, How::Retreat},
        {"computer's volley, leave", false, false, When::ComputerVolley, How::Leave},
        {"computer's melee, retreat", false, false, When::ComputerMelee, How::Retreat, Armies::MeleeOnly},
        {"computer's melee, quit program", false, false, When::ComputerMelee, How::QuitProgram, Armies::MeleeOnly},
        {"computer walks, leave", false, true, When::ComputerWalks, How::Leave},
        {"an order ends, retreat", false, true, When::ComputerOrderEnds, How::Retreat},
        {"person's Auto play, retreat", false, true, When::PersonAuto, How::Retreat},
        {"person's Auto play, quit program", true, true, When::PersonAuto, How::QuitProgram},
        {"person's trebuchet, retreat", true, true, When::PersonTrebuchet, How::Retreat},
        {"person's catapults, leave", true, false, When::PersonCatapult, How::Leave},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        attacker.army.Clear();
        defender.army.Clear();
        BuildCastle();
        if (row.armies == Armies::ForArchers) {
            CPlayer& person = row.personAttacks ? attacker : defender;
            CPlayer& computer = row.personAttacks ? defender : attacker;
            AddSquad(person, archer.get(), 1);
            AddSquad(person, sword.get(), 50);
            for (int i = 0; i < 3; ++i)
                AddSquad(computer, archer.get(), 12);
        } else {
            for (CPlayer* p : {&attacker, &defender}) {
                AddSquad(*p, pike.get(), 20);
                if (row.armies == Armies::Mixed)
                    AddSquad(*p, archer.get(), 12);
                AddSquad(*p, sword.get(), 10);
            }
        }
        QuitFlag = 0;
        SetGameRandomSeed(4242);
        Play(row);
        EXPECT_TRUE(m_fired) << "the point was never reached";
        EXPECT_FALSE(view->frameLimitHit);
        EXPECT_FALSE(script.limitHit);
        EXPECT_EQ(Outcome(castle), m_atCommand);
        EXPECT_LE(view->frames - m_framesAtCommand, 1);
        std::vector<std::string> after;
        for (size_t i = m_animatedAtCommand; i < view->animated.size(); ++i)
            after.push_back(std::to_string(CFakeBattleView::KeyNumber(view->animated[i].key)) + " " +
                            std::to_string(view->animated[i].code));
        EXPECT_EQ(after, std::vector<std::string>()) << "animations started after the command";
        const BattleEndState expected =
            row.how == How::Retreat ? (row.personAttacks ? kBattleAttackerRetreated : kBattleDefenderRetreated)
                                    : kBattleAborted;
        EXPECT_EQ(g_battleEndState, expected);
        EndBattle();
        QuitFlag = 0;
    }
}

// A stone on the gate cell brings the raised drawbridge down, and the gates behind it are hit
// after its fall has played. Left during the fall, the gates keep their strength.
TEST_F(BattleLeftTest, AStoneLeftDuringTheDrawbridgesFallHitsNothingMore)
{
    AddSquad(attacker, pike.get(), 20);
    AddSquad(defender, pike.get(), 20);
    UseSiege();
    Start();
    g_battleField->OnBeforeFirstRound(); // raised, the gates at the castle's strength
    CBridge* bridge = GetSiegeField()->GetBridge();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->gates, nullptr);
    bridge->strength = 5;
    const int32_t gates = bridge->gates->strength;
    ASSERT_GT(gates, 10);
    view->context = bridge->viewKey;
    view->onFrame = [](CFakeBattleView& v) {
        if (!IsBattleAborted() && !v.animated.empty() && v.animated.back().key == v.context &&
            v.animated.back().code == kAnimStand)
            BattleCommand(kBattleCmdRetreat);
    };
    GetSiegeField()->DamageObjectsAt(g_battleRules.gateCell, 10);
    EXPECT_TRUE(IsBattleAborted()) << "the fall was never shown";
    EXPECT_EQ(bridge->strength, 0);
    EXPECT_EQ(bridge->gates->strength, gates);
}
