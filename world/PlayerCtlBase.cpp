/*
 * Keeps the one registered controller factory, which CreatePlayerCtl calls to make controllers,
 * and the level and castle-experience handling every controller inherits; both handlers do nothing
 * for a controller without a player.
 */
#include "world/PlayerCtlBase.h"

#include "world/MapRules.h"
#include "world/Player.h"

namespace {
PlayerCtlFactory g_playerCtlFactory = nullptr;
}

void SetPlayerCtlFactory(PlayerCtlFactory factory)
{
    g_playerCtlFactory = factory;
}

CPlayerCtlBase* CreatePlayerCtl(CPlayer* player, bool human)
{
    return g_playerCtlFactory ? g_playerCtlFactory(player, human) : nullptr;
}

void CPlayerCtlBase::ApplyLevel()
{
    if (m_player)
        m_player->hero.level = uint8_t(LevelFromExperience(m_player->hero.experience));
}

void CPlayerCtlBase::OnCastleBuilt(CProvince* province)
{
    (void)province;
    if (m_player)
        m_player->hero.AddExperience(CMapRules::GetConstructionExperience());
}
