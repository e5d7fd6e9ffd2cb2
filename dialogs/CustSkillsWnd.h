#pragma once
// Shares the hero's six skill points among battle, builder and stealth while a custom player
// is set up: each skill keeps at least one point, and Ok is offered only with none left over.
// Skills can be lowered as well as raised. Cancel leaves the hero as it was.

#include <cstdint>

#include "ui/FrameWnd.h"

class CHero;
class CLabelWnd;
class CRichTextWnd;
class CTextBtn;
class CValueScroller;

class CCustSkillsWnd : public CFrameWnd {
public:
    static constexpr int32_t kTotal = 6;
    static constexpr int32_t kLowest = 1;

    CCustSkillsWnd(CWindow* parent, const CString& path);
    ~CCustSkillsWnd() override;

    void Fill(CHero* hero);

    int OnSkillChanged(CValueScroller* scroller);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    int32_t GetPointsLeft() const { return m_left; }
    CHero* GetHero() const { return m_hero; }
    CLabelWnd* GetHeroLabel() const { return m_heroLabel; }
    CValueScroller* GetBattle() const { return m_scrBattle; }
    CValueScroller* GetBuilder() const { return m_scrBuilder; }
    CValueScroller* GetStealth() const { return m_scrStealth; }
    CRichTextWnd* GetPointsText() const { return m_ptLeft; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    void ShowOwner(bool repaint);

    CLabelWnd* m_nameCaption = nullptr;
    CLabelWnd* m_heroLabel = nullptr;
    CLabelWnd* m_skillsCaption = nullptr;
    CRichTextWnd* m_rtBattle = nullptr;
    CValueScroller* m_scrBattle = nullptr;
    CRichTextWnd* m_rtBuilder = nullptr;
    CValueScroller* m_scrBuilder = nullptr;
    CRichTextWnd* m_rtStealth = nullptr;
    CValueScroller* m_scrStealth = nullptr;
    CRichTextWnd* m_ptLeft = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;

    CHero* m_hero = nullptr; // not owned
    int32_t m_battle = 0;
    int32_t m_builder = 0;
    int32_t m_stealth = 0;
    int32_t m_left = 0;
};
