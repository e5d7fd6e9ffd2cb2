/*
 * Builds two captions, two squad strips and two experience labels from the layout and disables
 * them all. Fill sets the title, the sound, the loss lists and the experience text from a result
 * request. OnShow plays the loaded sound, and a pen-up anywhere ends the modal run. Fill must come
 * before the window is shown, because the sound is loaded there.
 */
#include "battlescreen/BattleResultsWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"

CBattleResultsWnd::CBattleResultsWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // If the layout position cannot be pushed, every child stays null and each later use checks
    // for that.
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_ownerCaption = new (std::nothrow) CLabelWnd(this, "LblOwnerLost", true);
        m_ownerLost = new (std::nothrow) CSquadStrip(this, "OwnerLost", true);
        m_enemyCaption = new (std::nothrow) CLabelWnd(this, "LblEnemyLost", true);
        m_enemyLost = new (std::nothrow) CSquadStrip(this, "EnemyLost", true);
        m_exp = new (std::nothrow) CLabelWnd(this, "LblExp", true);
        m_expValue = new (std::nothrow) CLabelWnd(this, "LblExpVal", true);
        UIReader.PopPos();
    }
    // They take no input: a pen-up anywhere reaches the window.
    for (CWindow* w : {static_cast<CWindow*>(m_ownerCaption), static_cast<CWindow*>(m_ownerLost),
                       static_cast<CWindow*>(m_enemyCaption), static_cast<CWindow*>(m_enemyLost),
                       static_cast<CWindow*>(m_exp), static_cast<CWindow*>(m_expValue)})
        if (w)
            w->Enable(false, false);
}

CBattleResultsWnd::~CBattleResultsWnd()
{
    Teardown();
    m_sound.Stop();
}

void CBattleResultsWnd::Fill(const BattleResultRequest& request)
{
    const bool won = request.won != 0;
    // Stored as well as loaded, so GetSoundPath reports which of the two sounds was chosen.
    m_soundPath = won ? "/Sounds/battle_victory" : "/Sounds/battle_lose";
    m_sound.Load(m_soundPath);
    // After a loss both experience labels are hidden first.
    if (!won)
        for (CWindow* w : {static_cast<CWindow*>(m_exp), static_cast<CWindow*>(m_expValue)})
            if (w)
                w->Show(false, false);
    SetText(CUIMgr::Translate(won ? "YouWon" : "YouLost"), true);
    if (m_ownerLost)
        m_ownerLost->SetArmy(&request.ownLosses, false, true, false, false);
    if (m_enemyLost)
        m_enemyLost->SetArmy(&request.enemyLosses, true, true, false, false);
    // No experience replaces the value with a single message and hides the value label.
    if (request.experience == 0) {
        if (m_exp)
            m_exp->SetText(CUIMgr::Translate("NoExpGain"), true);
        if (m_expValue)
            m_expValue->Show(false, false);
    } else {
        if (m_exp)
            m_exp->SetText(CUIMgr::Translate("BattleExp"), true);
        if (m_expValue) {
            // Cast to long to match the "%ld" format.
            m_expValue->SetText(FormatChecked("%ld", {long(request.experience)}), false);
            m_expValue->Show(true, false);
        }
    }
}

void CBattleResultsWnd::OnPenUp(Point p)
{
    // The base handler may destroy the window, so EndModal runs only if the watch sees it still
    // alive.
    CWindowWatch watch(this);
    CFrameWnd::OnPenUp(p);
    if (watch.IsAlive())
        EndModal();
}

void CBattleResultsWnd::OnShow()
{
    // The base show runs first, then the sound starts.
    CFrameWnd::OnShow();
    m_sound.Play();
}
