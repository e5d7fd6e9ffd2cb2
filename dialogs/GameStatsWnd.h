#pragma once
// The end-of-game statistics of one hall-of-fame result on four pages, chosen with a page
// selector; the exit button closes it. The victory window's description serves it too.

#include <cstdint>

#include "dialogs/StatsPages.h"
#include "ui/FullScreenWnd.h"

class CHofEntry;
class CTextBtn;
class CValueScroller;

class CGameStatsWnd : public CFullScreenWnd {
public:
    CGameStatsWnd(CWindow* parent, const CString& path);
    ~CGameStatsWnd() override;

    // The pages from the entry; the title is the entry's player name as it stands.
    void Fill(const CHofEntry& entry);
    void ShowPage(int32_t n);
    // The selector and the exit button are shown whatever the description says (there is
    // no other way out), then page 1.
    void OnShow() override;
    int OnExit(CWindow* button, Point p);
    int OnPageChanged(CValueScroller* selector);

    CValueScroller* GetSelector() const { return m_selector; }
    CTextBtn* GetExit() const { return m_exit; }
    CStatsPages& GetPages() { return m_pages; }

private:
    CValueScroller* m_selector = nullptr;
    CTextBtn* m_exit = nullptr;
    CStatsPages m_pages;
};
