#include "strategy/HumanPlayerCtl.h"

#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "world/Player.h"

void CHumanPlayerCtl::OnSelectProvince(uint8_t index)
{
    FireRedrawOrderIcons();
    if (index != SelectedProvince)
        CGameSession::SelectProvinceIndex(index, 0);
}

bool CHumanPlayerCtl::PrepareTurn()
{
    CPlayerCtl::PrepareTurn();
    endTurnRequested = 1; // the turn ends at once
    return true;
}

bool CHumanPlayerCtl::PlayTurn()
{
    CPlayerCtl::PlayTurn();
    FireMovePointsChanged();
    endTurnRequested = 1;
    return true;
}

bool CHumanPlayerCtl::OnDiplomacyProposal(int32_t proposal, CPlayer* proposer)
{
    (void)proposal;
    (void)proposer;
    return false;
}

void CHumanPlayerCtl::OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other)
{
    (void)response;
    (void)proposal;
    (void)other;
}

void CHumanPlayerCtl::OnDiplomacyDeclined(int32_t response, CPlayer* other)
{
    (void)response;
    (void)other;
}

void CHumanPlayerCtl::OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province,
                                      const CArmy& attackerLosses, const CArmy& defenderLosses, int32_t experience)
{
    (void)defenderWon;
    (void)attacker;
    (void)province;
    (void)attackerLosses;
    (void)defenderLosses;
    pendingExperience += experience;
}
