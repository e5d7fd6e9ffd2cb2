/*
 * Defines every hook slot as empty, so each fire is skipped until a screen binds it, along with
 * the small helpers that fire hooks or change the session state words. The state setters change
 * only the first word and then report both words through g_onSessionStateChanged.
 */
#include "strategy/SessionHooks.h"

CDelegate<>* g_onPumpFrame = nullptr;
CDelegate<CPlayer*>* g_onCustomizePlayer = nullptr;
CDelegate<int32_t>* g_onSetMapMode = nullptr;
CDelegate<>* g_onRedrawMapMarks = nullptr;
CDelegate<>* g_onRedrawOrderIcons = nullptr;
CDelegate<uint8_t, uint8_t, uint8_t>* g_onProvinceSelected = nullptr;
CDelegate<uint8_t>* g_onProvinceChanged = nullptr;
CDelegate<const uint32_t*>* g_onSessionStateChanged = nullptr;
CDelegate<CResourceSet*>* g_onTreasuryChanged = nullptr;
CDelegate<CArmy*>* g_onPlayerArmyChanged = nullptr;
CDelegate<uint16_t>* g_onMoveActionChanged = nullptr;
CDelegate<uint16_t>* g_onOperationActionChanged = nullptr;
CDelegate<uint16_t>* g_onCastleActionChanged = nullptr;
CDelegate<CProvince*>* g_onProvinceInfoChanged = nullptr;
CDelegate<>* g_onMovePointsChanged = nullptr;
CDelegate<BattleSetup*, uint8_t>* g_onBattleRequested = nullptr;
CDelegate<BattleSetup*, uint8_t>* g_onResumeBattleRequested = nullptr;
CDelegate<int32_t, void*>* g_onUIRequest = nullptr;
CDelegate<uint8_t, CPlayer*>* g_onGameEnd = nullptr;
CDelegate<>* g_onAutosave = nullptr;
CDelegate<uint8_t, const Point*, const Point*>* g_onArmyMoved = nullptr;
CDelegate<>* g_onClearSelection = nullptr;
CDelegate<>* g_onControllerNotice = nullptr;

// Both words start at zero.
uint32_t g_sessionState[2] = {0, 0};

void FirePumpFrame()
{
    InvokeDelegate(g_onPumpFrame);
}

void FireRedrawMapMarks()
{
    InvokeDelegate(g_onRedrawMapMarks);
}

void FireRedrawOrderIcons()
{
    InvokeDelegate(g_onRedrawOrderIcons);
}

void FireMovePointsChanged()
{
    InvokeDelegate(g_onMovePointsChanged);
}

// The caller names the slot, so any slot of this signature can carry the game's end.
void FireGameEnd(CDelegate<uint8_t, CPlayer*>*& slot, uint8_t victory, CPlayer* player)
{
    InvokeDelegate(slot, victory, player);
}

void SetSessionStateBits(uint32_t mask)
{
    g_sessionState[0] |= mask;
    // The hook fires even when the mask changes no bit.
    InvokeDelegate(g_onSessionStateChanged, static_cast<const uint32_t*>(g_sessionState));
}

void ClearSessionStateBits(uint32_t mask)
{
    g_sessionState[0] &= ~mask;
    InvokeDelegate(g_onSessionStateChanged, static_cast<const uint32_t*>(g_sessionState));
}
