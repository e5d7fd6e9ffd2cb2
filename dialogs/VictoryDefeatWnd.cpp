/*
 * Drives the end-of-game window. The constructor builds the message, the page selector, the exit
 * button and the statistics pages from the UI description. Fill loads the sound, the mission's
 * text and the player's statistics. SetStatisticsMode is the one switch between the message state
 * and the statistics state: OnShow resets it to the message each time the window appears, a tap on
 * the window or the message turns statistics on, and each selector change picks the page shown.
 */
#include "dialogs/VictoryDefeatWnd.h"

#include <new>

#include "core/ResourceMgr.h"
#include "strategy/GameSession.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Player.h"

CVictoryDefeatWnd::CVictoryDefeatWnd(CWindow* parent, const CString& path) : CFullScreenWnd(parent, path, false)
{
    // PopPos follows any successful PushPos whether or not Enter found the node; widgets are made
    // only inside the node, so each member may stay null and every later use tests it.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_message = new (std::nothrow) CRichTextView(this, "RtMessage", true);
            m_selector = new (std::nothrow) CValueScroller(this, "ScrStat", true);
            m_exit = new (std::nothrow) CTextBtn(this, "BtnExit", true);
            m_pages.Create(this);
        }
        UIReader.PopPos();
    }
    const bool saved = SetNotify(false);
    Load(false);
    SetNotify(saved);
    SetStatisticsMode(false);
    if (m_message)
        BindEventDelegate(m_message->penDownDelegate, this, &CVictoryDefeatWnd::OnMessagePenDown);
    if (m_exit)
        BindEventDelegate(m_exit->clickDelegate, this, &CVictoryDefeatWnd::OnExit);
    if (m_selector)
        BindEventDelegate(m_selector->valueChangedDelegate, this, &CVictoryDefeatWnd::OnPageChanged);
}

CVictoryDefeatWnd::~CVictoryDefeatWnd()
{
    Teardown();
    m_sound.Stop();
}

void CVictoryDefeatWnd::Fill(uint8_t victory, const CPlayer& player)
{
    // The selector spans pages 1 to 4 and starts on 1; ShowPage(0) is what the message-only state
    // passes.
    if (m_selector) {
        m_selector->SetMin(1, false);
        m_selector->SetMax(4, false);
        m_selector->SetValue(1, true, false);
    }
    SetTitleText(player.name, true);
    // The texts are the mission's own: without its folder current none is loaded, never a
    // namesake elsewhere.
    const bool pushed = CResourceMgr::PushCurrentDir();
    const bool inMission = pushed && CResourceMgr::SetCurrentDir(MissionPath);
    if (m_message)
        m_message->SetAlign(1, 1, true);
    m_sound.Load(victory ? "/Sounds/game_victory" : "/Sounds/game_lose");
    if (m_message && inMission)
        m_message->LoadText(victory ? "victory" : "defeat");
    // Only a successful push is popped, so a failed push leaves the resource manager's directory
    // stack as it was.
    if (pushed)
        CResourceMgr::PopCurrentDir();
    StatsFacts facts;
    CStatsPages::FromPlayer(player, facts);
    m_pages.Fill(facts);
}

void CVictoryDefeatWnd::SetStatisticsMode(bool on)
{
    m_statistics = on ? 1 : 0;
    if (m_message)
        m_message->Show(!on, true);
    if (m_exit)
        m_exit->Show(on, true);
    if (m_selector) {
        if (on)
            m_selector->SetValue(1, true, false);
        m_selector->Show(on, true);
    }
    ShowPage(on ? 1 : 0);
}

void CVictoryDefeatWnd::ShowPage(int32_t n) { m_pages.Show(n); }

void CVictoryDefeatWnd::OnShow()
{
    SetStatisticsMode(false);
    CFullScreenWnd::OnShow();
    m_sound.Play();
}

void CVictoryDefeatWnd::OnPenDown(Point)
{
    if (!m_statistics)
        SetStatisticsMode(true);
}

int CVictoryDefeatWnd::OnMessagePenDown(CWindow*, Point)
{
    if (!m_statistics)
        SetStatisticsMode(true);
    return 0;
}

int CVictoryDefeatWnd::OnExit(CWindow*, Point)
{
    EndModal();
    return 0;
}

int CVictoryDefeatWnd::OnPageChanged(CValueScroller* selector)
{
    ShowPage(selector ? selector->GetValue() : 0);
    return 0;
}
