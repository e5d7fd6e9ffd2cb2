#pragma once
// The game-event hooks: one global slot per event, each holding at most one delegate that a
// screen binds. The logic fires them; an unbound slot is skipped. Binding replaces (and
// deletes) the previous delegate; CGameSession::EndGame releases all of them but
// g_onGameEnd and g_onClearSelection.

#include <cstdint>

#include "core/Delegate.h"
#include "core/Point.h"

class CArmy;
class CPlayer;
class CProvince;
class CResourceSet;
struct BattleSetup;

extern CDelegate<>* g_onPumpFrame;                                  // run one engine frame
extern CDelegate<CPlayer*>* g_onCustomizePlayer;                    // a human player's set-up
extern CDelegate<int32_t>* g_onSetMapMode;                          // 0 map, 2 computer player
extern CDelegate<>* g_onRedrawMapMarks;
extern CDelegate<>* g_onRedrawOrderIcons;
extern CDelegate<uint8_t, uint8_t, uint8_t>* g_onProvinceSelected;  // index, centre, 1
extern CDelegate<uint8_t>* g_onProvinceChanged;                     // province index
extern CDelegate<const uint32_t*>* g_onSessionStateChanged;         // the two state words
extern CDelegate<CResourceSet*>* g_onTreasuryChanged;               // the current treasury
extern CDelegate<CArmy*>* g_onPlayerArmyChanged;                    // the current army
extern CDelegate<uint16_t>* g_onMoveActionChanged;                  // tap action code
extern CDelegate<uint16_t>* g_onOperationActionChanged;             // operation action code
extern CDelegate<uint16_t>* g_onCastleActionChanged;                // castle action code
extern CDelegate<CProvince*>* g_onProvinceInfoChanged;
extern CDelegate<>* g_onMovePointsChanged;
extern CDelegate<BattleSetup*, uint8_t>* g_onBattleRequested;       // set-up, quick
extern CDelegate<BattleSetup*, uint8_t>* g_onResumeBattleRequested; // never fired
extern CDelegate<int32_t, void*>* g_onUIRequest;                    // request id, record
extern CDelegate<uint8_t, CPlayer*>* g_onGameEnd;                   // victory flag, player
extern CDelegate<>* g_onAutosave;
extern CDelegate<uint8_t, const Point*, const Point*>* g_onArmyMoved; // flag colour, from, to
extern CDelegate<>* g_onClearSelection;                             // never fired
extern CDelegate<>* g_onControllerNotice;                           // never fired

template <typename... Args>
void ReleaseHook(CDelegate<Args...>*& slot)
{
    ReleaseDelegate(slot);
}

void FirePumpFrame();
void FireRedrawMapMarks();
void FireRedrawOrderIcons();
void FireMovePointsChanged();
void FireGameEnd(CDelegate<uint8_t, CPlayer*>*& slot, uint8_t victory, CPlayer* player);

// The session state words: bit 2 of the first is clear while the pause loop runs, bit 16
// set while a human player's turn waits for input.
extern uint32_t g_sessionState[2];
void SetSessionStateBits(uint32_t mask);
void ClearSessionStateBits(uint32_t mask);
