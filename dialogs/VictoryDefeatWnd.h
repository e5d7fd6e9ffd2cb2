#pragma once
// The window that ends a game for a human player, on the victory or the defeat description.
// First the mission's own victory or defeat text with its sound; the first tap switches to
// the four statistics pages, chosen with the page selector, and the exit button closes it.

#include <cstdint>

#include "core/Sound.h"
#include "dialogs/StatsPages.h"
#include "ui/FullScreenWnd.h"

class CPlayer;
class CRichTextView;
class CTextBtn;
class CValueScroller;

class CVictoryDefeatWnd : public CFullScreenWnd {
public:
    CVictoryDefeatWnd(CWindow* parent, const CString& path);
    ~CVictoryDefeatWnd() override;

    void Fill(uint8_t victory, const CPlayer& player);
    // Statistics on: selector, exit button and page 1; off: the message alone.
    void SetStatisticsMode(bool on);
    void ShowPage(int32_t n);
    // The message again, then the sound.
    void OnShow() override;
    // The first tap switches to the statistics; later ones do nothing.
    void OnPenDown(Point p) override;
    int OnMessagePenDown(CWindow* view, Point p);
    int OnExit(CWindow* button, Point p);
    int OnPageChanged(CValueScroller* selector);

    bool IsStatisticsMode() const { return m_statistics != 0; }
    CRichTextView* GetMessage() const { return m_message; }
    CValueScroller* GetSelector() const { return m_selector; }
    CTextBtn* GetExit() const { return m_exit; }
    CStatsPages& GetPages() { return m_pages; }
    const CSound& GetSound() const { return m_sound; }

private:
    CRichTextView* m_message = nullptr;
    CValueScroller* m_selector = nullptr;
    CTextBtn* m_exit = nullptr;
    uint8_t m_statistics = 0;
    CStatsPages m_pages;
    CSound m_sound;
};
