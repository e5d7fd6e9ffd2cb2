#pragma once
// The hero's skills: the free points of the levels earned are spent on battle, builder and
// stealth; a skill never drops below its value at opening, and none passes the hero's cap.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CRichTextWnd;
class CTextBtn;
class CValueScroller;
struct SkillsRequest;

class CSkillsWnd : public CFrameWnd, public CRequestDialog {
public:
    CSkillsWnd(CWindow* parent, const CString& path);
    ~CSkillsWnd() override;

    void Fill(SkillsRequest* request);
    virtual void OnSkillChanged(CValueScroller* scroller);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CRichTextWnd* GetHero() const { return m_hero; }
    CRichTextWnd* GetLevel() const { return m_level; }
    CRichTextWnd* GetExp() const { return m_exp; }
    CValueScroller* GetBattle() const { return m_battle; }
    CValueScroller* GetBuilder() const { return m_builder; }
    CValueScroller* GetStealth() const { return m_stealth; }
    CRichTextWnd* GetPointsLeft() const { return m_pointsLeft; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }
    int32_t GetFreePoints() const { return m_free; }

private:
    // The maximum a skill may reach with `free` points still to spend.
    static int32_t Ceiling(int32_t value, int32_t free);

    SkillsRequest* m_request = nullptr;
    int32_t m_free = 0;
    CRichTextWnd* m_hero = nullptr;
    CRichTextWnd* m_level = nullptr;
    CRichTextWnd* m_exp = nullptr;
    CRichTextWnd* m_battleCaption = nullptr;
    CValueScroller* m_battle = nullptr;
    CRichTextWnd* m_builderCaption = nullptr;
    CValueScroller* m_builder = nullptr;
    CRichTextWnd* m_stealthCaption = nullptr;
    CValueScroller* m_stealth = nullptr;
    CRichTextWnd* m_pointsLeft = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
