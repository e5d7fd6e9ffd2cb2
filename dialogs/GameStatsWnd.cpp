/*
 * Builds the statistics window from its UI description; Fill then sets the page selector to 1..4
 * and hands the entry's facts to the pages object, which shows one page at a time. OnShow and
 * every selector change both go to ShowPage, and the exit button ends the modal run.
 */
#include "dialogs/GameStatsWnd.h"

#include <new>

#include "ui/UIReader.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/HallOfFame.h"

CGameStatsWnd::CGameStatsWnd(CWindow* parent, const CString& path) : CFullScreenWnd(parent, path, false)
{
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_selector = new (std::nothrow) CValueScroller(this, "ScrStat", true);
            m_exit = new (std::nothrow) CTextBtn(this, "BtnExit", true);
            m_pages.Create(this);
        }
        UIReader.PopPos();
    }
    // Load runs with notifications off, and the earlier notify state is restored afterwards; the
    // delegates are bound only after this.
    const bool saved = SetNotify(false);
    Load(false);
    SetNotify(saved);
    if (m_exit)
        BindEventDelegate(m_exit->clickDelegate, this, &CGameStatsWnd::OnExit);
    if (m_selector)
        BindEventDelegate(m_selector->valueChangedDelegate, this, &CGameStatsWnd::OnPageChanged);
}

CGameStatsWnd::~CGameStatsWnd() { Teardown(); }

void CGameStatsWnd::Fill(const CHofEntry& entry)
{
    if (m_selector) {
        m_selector->SetMin(1, false);
        m_selector->SetMax(4, false);
        m_selector->SetValue(1, true, false);
    }
    SetTitleText(entry.name, true);
    StatsFacts facts;
    CStatsPages::FromEntry(entry, facts);
    m_pages.Fill(facts);
}

void CGameStatsWnd::ShowPage(int32_t n) { m_pages.Show(n); }

void CGameStatsWnd::OnShow()
{
    CFullScreenWnd::OnShow();
    if (m_selector)
        m_selector->Show(true, true);
    if (m_exit)
        m_exit->Show(true, true);
    ShowPage(1);
}

int CGameStatsWnd::OnExit(CWindow*, Point)
{
    EndModal();
    return 0;
}

int CGameStatsWnd::OnPageChanged(CValueScroller* selector)
{
    // With no selector, page 0 is requested.
    ShowPage(selector ? selector->GetValue() : 0);
    return 0;
}
