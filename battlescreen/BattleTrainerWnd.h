#pragma once
// The training battle's set-up window: siege or open field, the open field's obstacle
// variant or the siege's moat, fortified walls and catapults, who plays each side, and the
// two armies (edited in the recruit window). Start (result 1) writes the choices into the
// set-up; Cancel (result 2) leaves it as it was. Army edits go straight into the players'
// armies whatever the result.

#include <cstdint>

#include "ui/DialogWnd.h"

class CIconTextBtn;
class CLabelWnd;
class CMenuItemWnd;
class CPlayer;
class CValueScroller;
struct BattleSetup;

class CBattleTrainerWnd : public CDialogWnd {
public:
    enum Row { kBtlType, kOFSeed, kSiegeMoat, kSiegeWalls, kSiegeCatap, kAtkType, kDfdType, kRows };

    CBattleTrainerWnd(BattleSetup* setup, CWindow* parent, const CString& path);
    ~CBattleTrainerWnd() override;

    int OnBattleType(CValueScroller* scroller);
    int OnMoat(CValueScroller* scroller);
    int OnWalls(CValueScroller* scroller);
    int OnSideType(CValueScroller* scroller);
    int OnOwnArmy(CWindow* button, Point p);
    int OnEnemyArmy(CWindow* button, Point p);
    int OnStart(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    CLabelWnd* GetLabel(int row) const { return m_labels[row]; }
    CValueScroller* GetScroller(int row) const { return m_scrollers[row]; }
    CMenuItemWnd* GetOwnArmyButton() const { return m_ownArmy; }
    CMenuItemWnd* GetEnemyArmyButton() const { return m_enemyArmy; }
    CIconTextBtn* GetStartButton() const { return m_start; }
    CIconTextBtn* GetCancelButton() const { return m_cancel; }

private:
    // The recruit window over the player's army; confirmed counts become the squads'.
    void EditArmy(CPlayer* player);
    void SetWord(CValueScroller* scroller, const char* key);

    BattleSetup* m_setup;
    CLabelWnd* m_labels[kRows] = {};
    CValueScroller* m_scrollers[kRows] = {};
    CMenuItemWnd* m_ownArmy = nullptr;
    CMenuItemWnd* m_enemyArmy = nullptr;
    CIconTextBtn* m_cancel = nullptr;
    CIconTextBtn* m_start = nullptr;
};

// Runs the trainer window modally on "/Battle/BattleTrainerWnd" over the set-up, deletes it
// and returns its result (the battle's trainer-window runner).
int32_t RunBattleTrainerWnd(BattleSetup& setup, CWindow* parent);
