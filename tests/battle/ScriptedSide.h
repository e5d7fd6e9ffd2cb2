/*
 * Stands in for the battle's sides: each appends a line for every call it receives to one static
 * log, prefixed A for the attacker and D for the defender. It plays each turn through the script
 * it copied at Init or, with none, through Fight. Fight fires a siege's engines, lets each squad
 * with units act in army order while the battle runs, then ends all squad turns. Sides made after
 * Install are scripted for controller kinds 0 to 2. Uninstall restores the makers the first
 * Install saved.
 */
#pragma once
// A battle side for tests: records every call it gets into a shared log and plays its turns
// from a script, by default a plain fighter (shoot when it can, else walk up and strike; a
// siege's engines fire first), so that whole battles run to their end without the AI.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSide.h"
#include "battle/BattleSideFactory.h"
#include "battle/SiegeBattleField.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"

class CScriptedSide : public CBattleSide {
public:
    using Script = std::function<void(CScriptedSide&)>;

    explicit CScriptedSide(int32_t kind) : m_kind(kind) {}

    // The log every scripted side writes to, and the scripts the next sides are made with.
    static std::vector<std::string>& Log()
    {
        // One log for every side and test; entries pile up until a caller clears it.
        static std::vector<std::string> log;
        return log;
    }
    static Script& NextTurnScript()
    {
        // Each side copies this at Init, so a change made after a side's Init does not reach that
        // side.
        static Script script;
        return script;
    }
    static CBattleSide* Make(int32_t kind) { return new CScriptedSide(kind); }
    // Every controller kind makes scripted sides until Uninstall puts the program's makers
    // back.
    static void Install()
    {
        for (int32_t kind = 0; kind < 3; ++kind) {
            // The Installed check stops a second Install from saving Make over the program's
            // makers, which Uninstall would then put back.
            BattleSideMaker old = SetBattleSideMaker(kind, &CScriptedSide::Make);
            if (!Installed())
                Saved()[kind] = old;
        }
        Installed() = true;
    }
    static void Uninstall()
    {
        // Without a prior Install the saved makers are still null, so nothing is restored.
        if (!Installed())
            return;
        for (int32_t kind = 0; kind < 3; ++kind)
            SetBattleSideMaker(kind, Saved()[kind]);
        Installed() = false;
    }
    static BattleSideMaker* Saved()
    {
        static BattleSideMaker saved[3] = {nullptr, nullptr, nullptr};
        return saved;
    }
    static bool& Installed()
    {
        static bool installed = false;
        return installed;
    }

    int32_t GetControllerKind() const override { return m_kind; }
    int32_t Init(const BattleSideSetup& sideSetup) override
    {
        // The setup is taken before the squads are placed, and the script is copied last; the call
        // returns 0 in every case.
        TakeSetup(sideSetup);
        PlaceSquadsAtStart();
        turnScript = NextTurnScript();
        Record("Init");
        return 0;
    }
    void OnCellTap(uint8_t cell) override { Record("Tap " + std::to_string(cell)); }
    void OnCellDoubleTap(uint8_t cell) override { Record("DoubleTap " + std::to_string(cell)); }
    void OnKey(uint16_t key) override { Record("Key " + std::to_string(key)); }
    void Deploy() override
    {
        Record("Deploy");
        if (deployScript)
            deployScript(*this);
    }
    int32_t Reserved7() override { return 0; }
    void PrepareTurn() override { Record("PrepareTurn"); }
    void BeginTurn() override
    {
        Record("BeginTurn " + std::to_string(g_battleRound));
        // A script replaces Fight entirely; one that also wants the plain turn calls Fight itself.
        if (turnScript)
            turnScript(*this);
        else
            Fight();
    }
    void EndTurn() override { Record("EndTurn"); }
    void OnCommand(uint32_t command) override { Record("Command " + std::to_string(command)); }
    void OnSpecialInput(int32_t code) override { Record("Special " + std::to_string(code)); }
    void RefreshState() override { Record("Refresh"); }
    bool CanRetreat() override { return true; }
    bool IsAutoPlaying() const override { return autoPlaying; }

    // The plain fighter's turn.
    void Fight()
    {
        FireEngines();
        CArmy* army = setup.ownArmy;
        // Checking that the battle still runs before each squad stops the turn as soon as an
        // action ends the battle.
        for (int32_t i = 0; i < army->GetCount() && IsBattleRunning(); ++i) {
            CSquad* squad = army->GetAt(i);
            if (squad->count > 0)
                Act(squad);
        }
        EndAllSquadTurns();
    }

    // First enemy squad with units in army order.
    CSquad* FirstEnemy() const
    {
        // Returns nullptr when every enemy squad is empty.
        for (int32_t i = 0; i < setup.enemyArmy->GetCount(); ++i)
            if (setup.enemyArmy->GetAt(i)->count > 0)
                return setup.enemyArmy->GetAt(i);
        return nullptr;
    }

    Script turnScript;
    Script deployScript;
    bool autoPlaying = false;

private:
    void Record(const std::string& what)
    {
        Log().push_back(std::string(IsAttacker() ? "A " : "D ") + what);
    }

    void FireEngines()
    {
        CSiegeBattleField* field = GetSiegeField();
        if (!field)
            return;
        if (IsAttacker()) {
            // The first standing wall, else the drawbridge.
            for (uint16_t i = 0; i < field->GetObjectCount(); ++i) {
                CBattleObject* object = field->GetObject(i);
                if (object->IsKindOf(kTypeWall) && object->strength > 0) {
                    field->TrebuchetShot(ownHero, object->cell);
                    return;
                }
            }
        } else {
            // Each catapult with strength left fires at most once. Its target is the first enemy
            // squad in army order that has units on a cell IsCatapultTarget accepts. Firing stops
            // once the battle is over.
            for (int32_t t = 0; t < field->GetCatapultListSize() && IsBattleRunning(); ++t) {
                CCatapult* catapult = field->GetCatapultAt(t);
                if (catapult->strength <= 0)
                    continue;
                for (int32_t i = 0; i < setup.enemyArmy->GetCount(); ++i) {
                    CSquad* enemy = setup.enemyArmy->GetAt(i);
                    if (enemy->count > 0 && IsCatapultTarget(enemy->cell)) {
                        field->CatapultShot(ownHero, catapult, enemy->cell);
                        break;
                    }
                }
            }
        }
    }

    CSquad* AdjacentEnemy(const CSquad* squad) const
    {
        for (uint8_t d = 0; d < 6; ++d) {
            // The six directions are tried in order, and only an enemy squad with units counts.
            // The first such squad in direction order is returned.
            CSquad* other = SquadAtCell(g_battleGrid->Neighbour(squad->cell, d));
            if (other && other->count > 0 && setup.enemyArmy->Contains(other))
                return other;
        }
        return nullptr;
    }

    void Act(CSquad* squad)
    {
        // A squad that can shoot only shoots, at the first enemy with units. It never walks or
        // strikes, even when there is no target.
        if (CanShoot(squad)) {
            if (CSquad* target = FirstEnemy())
                RangedAttack(squad, target);
            return;
        }
        if (!AdjacentEnemy(squad))
            Approach(squad);
        // Adjacency is checked again after the walk, so a squad that has just arrived strikes in
        // the same turn.
        if (CSquad* enemy = AdjacentEnemy(squad))
            Melee(squad, enemy);
    }

    // Walks towards the nearest free cell next to an enemy.
    void Approach(CSquad* squad)
    {
        CBattlePathFinder* finder = g_battlePathFinder;
        // Builds a path map from the squad's cell for its unit type; if it cannot be built, the
        // squad stays put.
        if (!finder->Build(squad->cell, squad->GetUnitType(), 0, true))
            return;
        // 255 marks that no cell is chosen. 240 is the starting bound, so only cells closer than
        // 240 count. The strict less-than keeps the first cell found on a tie, in enemy then
        // direction order.
        uint8_t best = 255;
        uint16_t bestDistance = 240;
        for (int32_t i = 0; i < setup.enemyArmy->GetCount(); ++i) {
            const CSquad* enemy = setup.enemyArmy->GetAt(i);
            if (enemy->count <= 0)
                continue;
            for (uint8_t d = 0; d < 6; ++d) {
                const uint8_t cell = g_battleGrid->Neighbour(enemy->cell, d);
                if (finder->IsReachable(cell) && finder->Distance(cell) < bestDistance) {
                    bestDistance = finder->Distance(cell);
                    best = cell;
                }
            }
        }
        if (best == 255)
            return;
        CBattlePath path;
        if (!finder->PathTo(best, path))
            return;
        const SquadBattleState* state = squad->GetBattleState();
        // The path is cut to the move points in the squad's battle state, or to 0 when it has
        // none. The squad moves only if some of the path is left.
        CutPathToMovePoints(path, state ? state->movePoints : 0, *finder);
        if (path.length > 0)
            MoveAlongPath(squad, path);
    }

    int32_t m_kind;
};
