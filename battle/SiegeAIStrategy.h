#pragma once
// The battle AI over a castle: it knows the moat line, the walls and their breaches, the
// drawbridge and the castle's catapults. It decides before the general strategy, which then
// plans only the squads still without an action. Also the computer sides' engine shots.

#include <cstdint>

#include "battle/BattleAIStrategy.h"

class CArmy;
class CSquad;
struct BattleSideSetup;

class CSiegeAIStrategy : public CGeneralAIStrategy {
public:
    bool Applies(CBattleSide* side) override;
    void Deploy(CBattleSide* side) override;
    void ChooseTarget(CBattleSide* side, CSquad* squad, const AICandidateList& list, uint8_t flag) override;
    int32_t RangedRatio(const CArmy* a, const CArmy* b) override;
    int16_t ThreatScore(const CArmy* army, const CSquad* squad) override;
    uint8_t BestApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy, const CArmy* own) override;

    static bool IsInsideCastle(const CSquad* squad);
    static bool EnemyInsideCastle(const BattleSideSetup& setup);
    static bool HasBreach();
    // Draws on ties between equally weak walls though it reports only whether one stands.
    static bool StandingWallExists();
    uint8_t WeakestWallCell(const CSquad* squad);
    static bool AllyAdjacent(const CArmy* army, uint8_t cell, const CSquad* excluded);
    bool UncoveredEnemyAdjacent(const BattleSideSetup& setup, const CSquad* squad);
    // Stays within the column's inner rows; kNoCell when no cell suits.
    uint8_t SpreadCell(const CArmy* own, const CSquad* squad);
    uint8_t ProtectCell(const CSquad* guarded, const CArmy* own);

protected:
    uint8_t GuardCell(const CSquad* guarded, const CArmy* own) override { return ProtectCell(guarded, own); }
};

// The attacking computer side's trebuchet shot at the weakest wall or catapult.
void AITrebuchetShot(const BattleSideSetup& setup);
// The defending computer side's catapults, from the given tower on, each at the enemy squad
// in range it rates highest.
void AICatapultShots(const BattleSideSetup& setup, int32_t firstTower);
