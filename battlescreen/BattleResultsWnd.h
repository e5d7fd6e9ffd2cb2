#pragma once
// How a battle ended for a human player: won or lost, the squads each side lost and the
// experience gained. Filled once, run modally, closed by a pen-up anywhere; it writes nothing
// back (its result stays 0).

#include "core/Sound.h"
#include "ui/FrameWnd.h"

class CLabelWnd;
class CSquadStrip;
struct BattleResultRequest;

class CBattleResultsWnd : public CFrameWnd {
public:
    CBattleResultsWnd(CWindow* parent, const CString& path);
    ~CBattleResultsWnd() override;

    void Fill(const BattleResultRequest& request);
    void OnPenUp(Point p) override;
    // Plays the result's sound.
    void OnShow() override;

    CLabelWnd* GetOwnerCaption() const { return m_ownerCaption; }
    CSquadStrip* GetOwnerLost() const { return m_ownerLost; }
    CLabelWnd* GetEnemyCaption() const { return m_enemyCaption; }
    CSquadStrip* GetEnemyLost() const { return m_enemyLost; }
    CLabelWnd* GetExpLabel() const { return m_exp; }
    CLabelWnd* GetExpValue() const { return m_expValue; }
    const CString& GetSoundPath() const { return m_soundPath; }

private:
    CLabelWnd* m_ownerCaption = nullptr;
    CSquadStrip* m_ownerLost = nullptr;
    CLabelWnd* m_enemyCaption = nullptr;
    CSquadStrip* m_enemyLost = nullptr;
    CLabelWnd* m_exp = nullptr;
    CLabelWnd* m_expValue = nullptr;
    CSound m_sound;
    CString m_soundPath;
};
