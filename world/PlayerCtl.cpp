#include "world/PlayerCtl.h"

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
