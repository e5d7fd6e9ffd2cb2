// The computer sides: what the factory makes, the turn's sequence (engines, planning,
// orders, at most one second pass, guarding), the Auto command and its forwarding, retreat,
// and kind 2 playing the same battle as kind 1 without any show.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/battle/BattleAIFixture.h"
#include "tests/battle/FakeBattleView.h"

using namespace BattleTest;

namespace {

// Forwards to a strategy of the list and notes, at each planning, what the probe reports.
class CPlanProbe : public CBattleAIStrategy {
public:
    // Takes ownership of the wrapped strategy, so deleting the probe deletes it too; the log is
    // held by reference and must outlive the probe.
    CPlanProbe(CBattleAIStrategy* real, std::vector<std::string>& log, std::function<std::string()> probe)
        : m_real(real), m_log(log), m_probe(std::move(probe))
    {
    }
    bool Applies(CBattleSide* side) override { return m_real->Applies(side); }
    void Deploy(CBattleSide* side) override { m_real->Deploy(side); }
    // The probe runs before the wrapped planning, so each entry shows the field as it stands after
    // anything done earlier in the turn but before this plan.
    void PlanTurn(CBattleSide* side) override
    {
        m_log.push_back("plan " + m_probe());
        m_real->PlanTurn(side);
    }
    void ChooseAction(CBattleSide* side, CSquad* squad) override { m_real->ChooseAction(side, squad); }

private:
    std::unique_ptr<CBattleAIStrategy> m_real;
    std::vector<std::string>& m_log;
    std::function<std::string()> m_probe;
};

// Sums the strength of every wall object on the field; with no field, or an open field without
// walls, it stays 0, so "walls hit" reads false.
int32_t WallStrengths()
{
    int32_t sum = 0;
    for (uint16_t i = 0; g_battleField && i < g_battleField->GetObjectCount(); ++i)
        if (g_battleField->GetObject(i)->IsKindOf(kTypeWall))
            sum += g_battleField->GetObject(i)->strength;
    return sum;
}

// Dead squads add their count of 0, so the total drops only when units are actually lost.
int32_t Units(const CArmy* army)
{
    int32_t n = 0;
    for (int32_t i = 0; i < army->GetCount(); ++i)
        n += army->GetAt(i)->count;
    return n;
}

} // namespace

class BattleAISideTest : public AIFixture {
protected:
    // Replaces one side by a scripted one of the given kind (over the same set-up).
    void ReplaceSide(bool attackerSide, int32_t kind)
    {
        // A reference to the global pointer, so the new side really replaces the battle's side and
        // not a copy.
        CBattleSide*& slot = attackerSide ? g_attackerSide : g_defenderSide;
        // Copied before the delete, because the set-up belongs to the side being destroyed.
        const BattleSideSetup s = slot->GetSetup();
        delete slot;
        slot = new CScriptedSide(kind);
        // Initialised with the same set-up, so the scripted side keeps the replaced side's heroes
        // and army.
        slot->Init(s);
    }

    // Builds the battle on the open field, or on the siege field before the castle.
    void BuildOn(bool siege)
    {
        // Reset on every call because the looped tests reuse the fixture's set-up, and a siege
        // from an earlier case would otherwise carry over.
        setup.fieldKind = kOpenField;
        setup.castle = nullptr;
        if (siege)
            UseSiege();
        Build();
    }

    // Probes the general strategy's planning (it plans in every battle).
    void Probe(std::function<std::string()> probe)
    {
        // Wraps whatever strategy sits in slot 1 and logs into the fixture's log; the probe now
        // owns the strategy it wrapped.
        g_battleAIStrategies[1] = new CPlanProbe(g_battleAIStrategies[1], log, std::move(probe));
    }

    std::vector<std::string> log;
};

TEST_F(BattleAISideTest, TheFactoryMakesBothComputerKinds)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    setup.attackerControl = kSideComputer;
    Build();
    ASSERT_NE(dynamic_cast<CBattleAISide*>(g_attackerSide), nullptr);
    // Kind 1 gives the plain computer side; only the defender, left at the fixture's kind 2, is
    // the derived kind.
    EXPECT_EQ(dynamic_cast<CBattleAISide2*>(g_attackerSide), nullptr);
    EXPECT_EQ(g_attackerSide->GetControllerKind(), kSideComputer);
    ASSERT_NE(dynamic_cast<CBattleAISide2*>(g_defenderSide), nullptr);
    EXPECT_EQ(g_defenderSide->GetControllerKind(), kSideQuickComputer);
    for (bool a : {true, false}) {
        CBattleAIController* c = AISide(a)->controller;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->side, AISide(a));
        EXPECT_EQ(c->setup, &AISide(a)->GetSetup());
        // A freshly built controller starts with an empty order list.
        EXPECT_EQ(c->orders->orders.GetSize(), 0);
        EXPECT_EQ(AISide(a)->Reserved7(), 0);
    }
    // Starting cells are set by building alone, without deployment.
    EXPECT_EQ(A(0)->cell, 13); // placed at the start
    EXPECT_EQ(D(0)->cell, 20);
}

TEST_F(BattleAISideTest, EnginesFireBeforeThePlanning)
{
    struct Case {
        bool siege;
        bool attackerTurn;
        bool wallsHit;
        bool enemyHit;
    };
    // Only a siege attacker's engines hurt the walls, and only a siege defender's hurt enemy
    // units; on the open field neither fires before planning.
    const Case cases[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.siege << " " << c.attackerTurn);
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, pike.get(), 20);
        AddSquad(defender, pike.get(), 20);
        BuildCastle();
        BuildOn(c.siege);
        // Run before the baselines are taken, so damage from field set-up is not counted as the
        // turn's engine fire.
        g_battleField->OnBeforeFirstRound();
        log.clear();
        const int32_t walls = WallStrengths();
        const int32_t units = Units(g_attackerArmy);
        Probe([&] {
            return std::to_string(WallStrengths() < walls) + " " + std::to_string(Units(g_attackerArmy) < units);
        });
        AISide(c.attackerTurn)->BeginTurn();
        ASSERT_FALSE(log.empty());
        // Only the first planning entry is checked, since engine fire must already be done by
        // then.
        EXPECT_EQ(log[0], "plan " + std::to_string(c.wallsHit) + " " + std::to_string(c.enemyHit));
        EndBattle();
    }
}

TEST_F(BattleAISideTest, ASecondPassOnlyWhileMovePointsRemainAndNeverAThird)
{
    struct Case {
        bool walledIn;
        int32_t plans;
    };
    // Archers in the open shoot and spend their points in one plan; a pikeman boxed in cannot
    // move, keeps its points and gets exactly one more plan.
    for (Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.walledIn);
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, c.walledIn ? pike.get() : archer.get(), 5);
        AddSquad(defender, pike.get(), 50);
        Build();
        // Six blockers fill every neighbour of cell 57, leaving the pikeman no way out.
        CSquad walls[6];
        if (c.walledIn) {
            Put(A(0), 57);
            for (uint8_t d = 0; d < 6; ++d)
                Put(&walls[d], g_battleGrid->Neighbour(57, d));
        }
        log.clear();
        Probe([] { return std::string(); });
        AISide(true)->BeginTurn();
        EXPECT_EQ(int32_t(log.size()), c.plans);
        EXPECT_EQ(State(A(0)).movePoints, 0);
        // Without an action the squad ends guarding; the archers shot instead.
        EXPECT_EQ(State(A(0)).stanceBonus, c.walledIn ? kGuardStanceBonus : 0);
        EXPECT_EQ(D(0)->count < 50, !c.walledIn);
        // The blockers are loop-local, so they are taken off the grid before they are destroyed.
        for (CSquad& w : walls)
            VacateSquadCell(&w);
        EndBattle();
    }
}

TEST_F(BattleAISideTest, TheAutoCommandIsOfferedOnlyAgainstAHuman)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    struct Case {
        int32_t kind;
        int32_t opponent;
        bool offered;  // shown and enabled at the turn's start
        bool hidden;   // hidden at its end
        bool forwards; // Auto and Retreat reach the opponent
    };
    // Only kind 1 against a human shows Auto; kind 1 always hides it at the turn's end, kind 2
    // never touches it; either kind forwards only when the opponent is human.
    const Case cases[] = {
        {kSideComputer, kSideHuman, true, true, true},
        {kSideComputer, kSideQuickComputer, false, true, false},
        {kSideQuickComputer, kSideHuman, false, false, true},
        {kSideQuickComputer, kSideComputer, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " against " << c.opponent);
        setup.attackerControl = c.kind;
        Build();
        ReplaceSide(false, c.opponent);
        CBattleAISide* side = AISide(true);
        // Cleared first, so the checks see only what OnTurnBegin sets.
        g_battleCommandFlags = BattleCommandFlags();
        side->OnTurnBegin();
        const uint32_t offered = c.offered ? kBattleCmdAuto : 0;
        EXPECT_EQ(g_battleCommandFlags.visible, offered);
        EXPECT_EQ(g_battleCommandFlags.enabled, offered);
        // Both bits are preset so the check shows which one OnTurnEnd clears; Quit must survive
        // it.
        g_battleCommandFlags.visible = kBattleCmdAuto | kBattleCmdQuit;
        side->OnTurnEnd();
        EXPECT_EQ(g_battleCommandFlags.visible, (c.hidden ? 0 : kBattleCmdAuto) | kBattleCmdQuit);

        CScriptedSide::Log().clear();
        for (uint32_t command : {kBattleCmdAuto, kBattleCmdRetreat, kBattleCmdPause, kBattleCmdGuard})
            side->OnCommand(command);
        // Only Auto and Retreat are forwarded, as logged by the scripted opponent; Pause and Guard
        // never reach it.
        const std::vector<std::string> forwarded = {"D Command 512", "D Command 256"};
        EXPECT_EQ(CScriptedSide::Log(), c.forwards ? forwarded : std::vector<std::string>());
        EndBattle();
    }
}

TEST_F(BattleAISideTest, RetreatTable)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    struct Case {
        bool siege;
        uint8_t capital;
        bool computerAttacks; // else the computer defends
        int32_t opponent;
        bool canRetreat;
    };
    // A siege attack on a capital, or facing another computer side, rules retreat out; defending a
    // capital against a human still allows it.
    const Case cases[] = {
        {true, 1, true, kSideHuman, false}, // attacking a capital
        {true, 1, false, kSideHuman, true}, // defending it
        {true, 0, true, kSideHuman, true},
        {false, 0, true, kSideHuman, true},
        {false, 0, false, kSideHuman, true},
        {false, 0, true, kSideComputer, false},
        {true, 1, false, kSideQuickComputer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.siege << int(c.capital) << c.computerAttacks << c.opponent);
        BuildCastle();
        castle.capital = c.capital;
        BuildOn(c.siege);
        ReplaceSide(!c.computerAttacks, c.opponent);
        EXPECT_EQ(AISide(c.computerAttacks)->CanRetreat(), c.canRetreat);
        EndBattle();
    }
}

TEST_F(BattleAISideTest, KindTwoPlaysTheSameBattleWithoutAnyShow)
{
    AddSquad(attacker, pike.get(), 12);
    AddSquad(attacker, archer.get(), 8);
    AddSquad(attacker, sword.get(), 6);
    AddSquad(defender, sword.get(), 9);
    AddSquad(defender, archer.get(), 7);
    AddSquad(defender, pike.get(), 10);
    auto outcome = [&] {
        std::vector<int32_t> o = {g_battleEndState, g_battleRound, int32_t(GetGameRandomSeed())};
        for (CPlayer* p : {&attacker, &defender})
            for (int32_t i = 0; i < p->army.GetCount(); ++i)
                o.push_back(p->army.GetAt(i)->count);
        return o;
    };
    // Copies taken before any play, because each battle changes squad counts and every run must
    // start from the same armies.
    const CArmy attackers(attacker.army), defenders(defender.army);

    setup.silent = 1;
    // The silent run with seed 777 gives the reference outcome; the final seed is part of it, so a
    // differing number of draws shows up as a mismatch.
    SetGameRandomSeed(777);
    Play();
    const std::vector<int32_t> silent = outcome();
    EndBattle();
    EXPECT_EQ(silent[0], kBattleFinished);

    struct Case {
        int32_t kind;
        bool animates;
    };
    for (Case c : {Case{kSideComputer, true}, Case{kSideQuickComputer, false}}) {
        SCOPED_TRACE(c.kind);
        attacker.army.Assign(attackers);
        defender.army.Assign(defenders);
        setup.silent = 0;
        setup.attackerControl = c.kind;
        setup.defenderControl = c.kind;
        // The view's frame bound keeps a battle that never ends from hanging the test.
        CFakeBattleView view(200000);
        SetGameRandomSeed(777);
        StartBattle(setup);
        // Animations made while starting the battle are excluded, so only those of deployment and
        // play decide whether the kind animates.
        const size_t placed = view.animated.size();
        RunDeployment();
        RunBattle();
        EXPECT_EQ(outcome(), silent);
        EXPECT_FALSE(view.frameLimitHit);
        EXPECT_EQ(view.animated.size() > placed, c.animates);
        // No side may leave the Auto command visible once the battle is over.
        EXPECT_EQ(g_battleCommandFlags.visible & kBattleCmdAuto, 0u);
        EndBattle();
    }
}
