// Conquest: march toward the chosen province, scout it, weigh the army against its defence,
// gather troops or fall back when too weak, and otherwise attack.

#include "strategy/MapAI.h"
#include "strategy/MapAIContext.h"
#include "world/MapRules.h"

using namespace CMapAI;

// Fails without an owned target; its owner becomes the target player.
bool CPlanExecutor1::Run()
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    CProvince* target = m_plan.targetProvince;
    if (!player || !ctl || !target || !target->owner)
        return false;
    m_plan.targetPlayer = target->owner;

    // Out of reach, the next step toward it becomes the target; an owned step only moves the army.
    if (!IsReachable(target)) {
        target = NextStepToward(target);
        m_plan.targetProvince = target;
        if (!target)
            return false;
        if (target->owner == player) {
            ctl->MoveArmyTowards(target);
            return true;
        }
    }

    // Only an unscouted target, on 40 of 101 rolls; the loop makes up to attempts + 1 tries.
    if (target->owner && !ctl->IsScouted(*target) && Roll() > 60) {
        const CResourceSet scoutCost = CMapRules::GetScoutCost(*target);
        if (player->treasury.AllAbove(scoutCost)) {
            const int32_t n = player->treasury.AffordableCount(scoutCost);
            const int32_t attempts = n < 4 ? n : 3;
            // Attempts past what the treasury pays cost what is left.
            bool scouted = false;
            for (int32_t i = 0; i <= attempts && !scouted; ++i)
                scouted = ctl->Scout(target);
            // A failed scout always approaches and gives up on difficulty 0, else on rolls above
            // 50; an unaffordable scout does so on 15 of 101 rolls.
            if (!scouted && (Difficulty == 0 || Roll() > 50)) {
                ApproachTarget(target);
                return false;
            }
        } else if (Roll() < 15) {
            ApproachTarget(target);
            return false;
        }
    }

    // A full castle with any resource below the attack cost is skipped on half the rolls.
    if (target->owner && target->castled && target->castle.condition == 100 &&
        player->treasury.AnyBelow(CMapRules::Battle().attackCost) && Roll() < 50)
        return false;

    const uint32_t d = ProvinceDefence(*target);
    uint32_t a = uint32_t(ArmyForce(player->army));
    // Difficulty 2 (3/2) against defence 200 wants 300; a discount of 20 leaves 240.
    const int64_t wanted = int64_t(WantedForce(d)) * (100 - int64_t(m_plan.forceDiscount)) / 100;
    // On 80 % of rolls a short army gathers troops below half the defence, else closes in, and is
    // measured again; then, always on Expert and otherwise on 60 of 101 rolls, a still short army
    // gathers and gives up, and the rest attack anyway.
    if (Roll() < 80 && int64_t(a) < wanted) {
        if (a < d / 2)
            GatherReinforcements();
        else
            ApproachTarget(target);
        a = uint32_t(ArmyForce(player->army));
    }
    if ((Roll() < 60 || Difficulty == 3) && int64_t(a) < wanted) {
        GatherReinforcements();
        return false;
    }

    if (player->armyLocation == player->capital)
        SplitArmyAtCapital();
    else
        GarrisonFromArmy(uint8_t(5 + (Difficulty == 0 ? GameRandom() % 4 : GameRandom() % 9)));

    CPlayer* defender = m_plan.targetPlayer;
    // The computer defender is weakened for a fair fight against an army that is not
    // overwhelming.
    if (!defender->human && a / 2 < d && d < a) {
        for (int32_t i = 0; i < target->garrison.GetCount(); ++i) {
            CSquad& squad = *target->garrison.GetAt(i);
            squad.count = squad.count > 0 ? int32_t(int64_t(squad.count) * 2 / 3) : 0;
        }
    }
    const CArmy before(player->army);
    const bool computerCapital = !defender->human && target->index == defender->capital;
    ctl->AttackProvince(target, defender->human ? 0 : 1, 0);

    // The attack may have ended the game of either player: the records are read again.
    if (computerCapital && target->owner == player) {
        static const int64_t kKeep[4] = {0, 35, 43, 60};
        const int64_t keep = kKeep[DifficultyIndex()];
        for (int32_t i = 0; i < player->army.GetCount() && i < before.GetCount(); ++i) {
            CSquad& squad = *player->army.GetAt(i);
            const int64_t least = int64_t(before.GetAt(i)->count) * keep / 100;
            if (squad.count < least)
                squad.count = int32_t(least);
        }
    }
    CompleteTakenCastle(*target);
    return true;
}
