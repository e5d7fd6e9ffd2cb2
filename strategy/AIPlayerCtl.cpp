/*
 * Runs a computer player's turn on top of the base controller. Each overridden step calls the
 * CPlayerCtl version first and then adds the computer's part, with CMapAI::Turn making the
 * strategic moves. Income is scaled by the session's Difficulty, and pending level-ups all go into
 * one randomly chosen skill. Diplomacy proposals are always refused. An attack on the map is kept
 * on screen for a short while by running frames through FirePumpFrame.
 */
#include "strategy/AIPlayerCtl.h"

#include "core/TimeMgr.h"
#include "strategy/GameSession.h"
#include "strategy/MapAI.h"
#include "strategy/SessionHooks.h"
#include "world/GameRandom.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"

bool CAIPlayerCtl::PrepareTurn()
{
    CPlayerCtl::PrepareTurn();
    // The capital is selected before the AI runs, the same selection AttackProvince restores after
    // each attack.
    CGameSession::SelectProvinceIndex(Player().capital, 0);
    CMapAI::Turn();
    return true;
}

bool CAIPlayerCtl::PlayTurn()
{
    CPlayerCtl::PlayTurn();
    CMapAI::Turn();
    return true;
}

void CAIPlayerCtl::ApplyLevel()
{
    CPlayerCtl::ApplyLevel();
    CHero& hero = Player().hero;
    // Read after the base ApplyLevel has run, so n is whatever that call leaves pending.
    const int32_t n = hero.GetPendingLevelUps();
    // Skills are bytes.
    uint8_t* skills[3] = {&hero.battle, &hero.builder, &hero.stealth};
    // GameRandom() % 3 picks battle, builder or stealth, and all n levels go into that single
    // skill.
    uint8_t& skill = *skills[GameRandom() % 3];
    skill = uint8_t(skill + n);
}

void CAIPlayerCtl::CollectTaxes()
{
    CResourceSet income = TotalIncome();
    CMapRules::ApplyTaxBand(CMapRules::GetTaxBand(Player().taxRate), Player().hero);
    // Multiplier and divisor for difficulties 0 to 3. At 0, income of 100 becomes 75; at 1 it is
    // unchanged; at 2 it becomes about 133; at 3 about 166. A Difficulty of 4 or more leaves
    // income unscaled.
    static const int32_t kFactor[4][2] = {{3, 4}, {1, 1}, {4, 3}, {5, 3}};
    if (Difficulty < 4) {
        // Multiplying before dividing keeps small sums from dropping to zero; at difficulty 0, 1
        // becomes 3 and then 0 rather than 0 at once.
        income.Multiply(kFactor[Difficulty][0]);
        income.Divide(kFactor[Difficulty][1]);
    }
    Player().AddIncome(income);
}

bool CAIPlayerCtl::OnDiplomacyProposal(int32_t proposal, CPlayer* proposer)
{
    (void)proposal;
    (void)proposer;
    return false;
}

void CAIPlayerCtl::OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other)
{
    (void)response;
    (void)proposal;
    (void)other;
}

void CAIPlayerCtl::OnDiplomacyDeclined(int32_t response, CPlayer* other)
{
    (void)response;
    (void)other;
}

void CAIPlayerCtl::AttackProvince(CProvince* province, uint8_t quick, uint8_t resume)
{
    (void)quick;
    if (!province || !Player().army.IsAlive())
        return;
    CGameSession::SelectProvinceIndex(province->index, 0);
    FirePumpFrame();
    // Taken after a frame has run, so the measured time covers the attack itself.
    const uint32_t t0 = GetTicks();
    const uint8_t automatic = (province->owner && province->owner->human) ? 0 : 1;
    CPlayerCtl::AttackProvince(province, automatic, resume);
    // A short attack stays visible for a quarter second; only frames move the clock, so the
    // pause is never entered without them.
    if (TicksSince(t0) < TicksPerSecond / 2 && g_onPumpFrame) {
        // One frame runs first, and the quarter second counts from there; leaving the game ends
        // the wait early.
        FirePumpFrame();
        const uint32_t t1 = GetTicks();
        while (g_onPumpFrame && TicksSince(t1) < TicksPerSecond / 4 && !IsLeavingGame())
            FirePumpFrame();
    }
    // The attack may have ended this player's game: the record is read again.
    CGameSession::SelectProvinceIndex(Player().capital, 0);
}

void CAIPlayerCtl::OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province,
                                   const CArmy& attackerLosses, const CArmy& defenderLosses, int32_t experience)
{
    (void)defenderWon;
    (void)attacker;
    (void)province;
    (void)attackerLosses;
    (void)defenderLosses;
    // Only the experience is used, and the hero gains it whether or not the defence held.
    if (experience != 0)
        Player().hero.AddExperience(experience);
}
