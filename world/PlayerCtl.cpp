/*
 * Holds the one registered controller factory and the base controller's default reactions: the
 * hero's level follows its experience, and a built castle adds construction experience.
 */
#include "world/PlayerCtl.h"

#include "world/MapRules.h"
#include "world/Player.h"

namespace {
PlayerCtlFactory g_playerCtlFactory = nullptr;
}

void SetPlayerCtlFactory(PlayerCtlFactory factory)
{
    g_playerCtlFactory = factory;
}

CPlayerCtl* CreatePlayerCtl(CPlayer* player, bool human)
{
    return g_playerCtlFactory ? g_playerCtlFactory(player, human) : nullptr;
}

void CPlayerCtl::ApplyLevel()
{
    // A controller without a player does nothing.
    if (m_player)
        m_player->hero.level = uint8_t(LevelFromExperience(m_player->hero.experience));
}

void CPlayerCtl::OnCastleBuilt(CProvince* province)
{
    (void)province;
    if (m_player)
        m_player->hero.AddExperience(CMapRules::GetConstructionExperience());
}
