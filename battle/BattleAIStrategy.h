#pragma once
// The battle AI's decisions for a side the computer commands: where its squads stand at
// deployment and what each squad does in a turn (attack a squad, or move to a cell). Two
// strategies live while a battle runs, the siege one first; every request goes through the
// list. The orders carry the decisions out.

#include <cstdint>

#include "core/GrowArray.h"

class CArmy;
class CBattleSide;
class CSquad;
struct BattleSideSetup;

// Indices into the enemy army, most threatening first; -1 where nothing remained.
using AICandidateList = CGrowArray<int32_t>;

class CBattleAIStrategy {
public:
    CBattleAIStrategy() = default;
    // Strategies are deleted through the list's base pointers.
    virtual ~CBattleAIStrategy() = default;
    CBattleAIStrategy(const CBattleAIStrategy&) = delete;
    CBattleAIStrategy& operator=(const CBattleAIStrategy&) = delete;

    virtual bool Applies(CBattleSide* side) = 0;
    virtual void Deploy(CBattleSide* side) = 0;
    virtual void PlanTurn(CBattleSide* side) = 0;
    virtual void ChooseAction(CBattleSide* side, CSquad* squad) = 0;
    // On the current map: the reachable neighbour nearest the start, else the first
    // enterable free or moat neighbour, else kNoCell.
    virtual uint8_t ApproachCell(const CSquad* squad);
};

class CGeneralAIStrategy : public CBattleAIStrategy {
public:
    bool Applies(CBattleSide* side) override;
    void Deploy(CBattleSide* side) override;
    void PlanTurn(CBattleSide* side) override;
    void ChooseAction(CBattleSide* side, CSquad* squad) override;

    virtual void ChooseTarget(CBattleSide* side, CSquad* squad, const AICandidateList& list, uint8_t flag);
    virtual int32_t RangedRatio(const CArmy* a, const CArmy* b);
    // Force sums and threat scores stay 16-bit but stop at 32767 instead of wrapping.
    virtual int16_t RangedForce(const CArmy* army);
    virtual int16_t TotalForce(const CArmy* army);
    virtual int16_t ThreatScore(const CArmy* army, const CSquad* squad);
    // Where a squad guarding the given one stands best against the enemy's reach; the
    // current cell when nothing is better. Leaves the shared map as it found it.
    virtual uint8_t BestApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy, const CArmy* own);
    virtual bool IsCornerCell(const CSquad* squad);
    // Both stay within the column's inner rows; with no enterable cell the squad's own.
    virtual uint8_t CornerExitCell(const CSquad* squad);
    virtual uint8_t RangedDeployCell(const CSquad* squad, const BattleSideSetup& setup);

    static int32_t AttackValue(const CSquad* squad);
    static bool HasRangedSquad(const CArmy* army);
    void RankEnemies(const CArmy* enemy, const CArmy* own, AICandidateList& list);
    bool IsCovered(const BattleSideSetup& setup, const CSquad* enemy);
    CSquad* NearestRangedAlly(const CArmy* own, const CSquad* squad);
    CSquad* ReachableCandidate(const BattleSideSetup& setup, const CSquad* squad, const AICandidateList& list);
    CSquad* AdjacentEnemy(const BattleSideSetup& setup, const CSquad* squad);
    CSquad* ResolveTarget(const BattleSideSetup& setup, const CSquad* squad, CSquad* enemy,
                          const AICandidateList& list);

protected:
    // Where a squad guarding the given one stands, on the current map.
    virtual uint8_t GuardCell(const CSquad* guarded, const CArmy* own);
    // Both versions' search over the enemies' maps: the guard cell that some enemy reaches in
    // fewer turns than the current cell (or as few, when asked); kNoCell when none.
    uint8_t SearchApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy, const CArmy* own,
                               bool orAsFewTurns);
    // Both strategies' threat formula over the army's highest attack and speed: weights 60
    // and 30, or 90 and 10.
    static int16_t WeightedThreat(const CArmy* army, const CSquad* squad, bool attackWeighs90);
    // Threat scores summed over each army's alive ranged squads.
    void RangedThreats(const CArmy* a, const CArmy* b, int32_t& sa, int32_t& sb);
    // The squad's map from its cell, occupied cells blocking, limit 0 = none.
    static bool BuildMap(const CSquad* squad, uint16_t limit = 0);
    // Deployment moves: no animation, the view told of the old and the new place.
    static void MoveAtDeployment(CBattleSide* side, CSquad* squad, uint8_t cell);
    static void Attack(CSquad* squad, CSquad* target);
    static void MoveTo(CSquad* squad, uint8_t cell);
    static CSquad* Candidate(const CArmy* army, const AICandidateList& list, int32_t i);
};

extern CGrowArray<CBattleAIStrategy*> g_battleAIStrategies;

void InitBattleAI();
void DoneBattleAI();
void AIDeploy(CBattleSide* side);
bool AIPlanTurn(CBattleSide* side);
// Clears the squad's action, then asks each strategy that applies until one gives one.
bool AIChooseAction(CBattleSide* side, CSquad* squad);

// Small helpers shared by the AI's parts.
namespace BattleAI {
bool IsAlive(const CSquad* squad);
bool IsRanged(const CSquad* squad);
uint16_t MovePoints(const CSquad* squad); // 0 for a squad without a battle state
uint16_t MoveSpeed(const CSquad* squad);
// The two cells are grid neighbours (false unless the first is an inner cell).
bool AreNeighbours(uint8_t a, uint8_t b);
// The army's last alive squad next to the cell, or null.
CSquad* AliveNeighbour(const CArmy* army, uint8_t cell);
// On the shared path finder's current map (distance 255 and nothing reachable without one).
uint16_t Distance(uint8_t cell);
bool IsReachable(uint8_t cell);
int16_t Saturate16(int64_t value);
} // namespace BattleAI
