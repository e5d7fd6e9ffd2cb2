/*
 * Builds the skill dialog's widgets from its UI node, then keeps three working values (battle,
 * builder, stealth) and the points left in step with three value scrollers. Fill copies the hero's
 * skills in and sets each scroller's bounds and value. Every value change then comes back through
 * OnSkillChanged, which recomputes the points left, each scroller's maximum, the points text and
 * whether Ok is enabled. Ok writes the scrollers' values into the borrowed hero and closes with
 * kResultOk; Cancel only closes, so the hero keeps its skills.
 */
#include "dialogs/CustSkillsWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Hero.h"
#include "world/Player.h"

CCustSkillsWnd::CCustSkillsWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // Widgets are made only when the reader can push its position and enter this dialog's node;
    // otherwise every member stays null, and each later bind checks for that.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_nameCaption = new (std::nothrow) CLabelWnd(this, "LblName", true);
            m_heroLabel = new (std::nothrow) CLabelWnd(this, "LblHero", true);
            m_skillsCaption = new (std::nothrow) CLabelWnd(this, "LblSkills", true);
            m_rtBattle = new (std::nothrow) CRichTextWnd(this, "RtBattle", true);
            m_scrBattle = new (std::nothrow) CValueScroller(this, "ScrBattle", true);
            m_rtBuilder = new (std::nothrow) CRichTextWnd(this, "RtBuilder", true);
            m_scrBuilder = new (std::nothrow) CValueScroller(this, "ScrBuilder", true);
            m_rtStealth = new (std::nothrow) CRichTextWnd(this, "RtStealth", true);
            m_scrStealth = new (std::nothrow) CValueScroller(this, "ScrStealth", true);
            m_ptLeft = new (std::nothrow) CRichTextWnd(this, "RtPtLeft", true);
            m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
            m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        }
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CCustSkillsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CCustSkillsWnd::OnCancel);
    // All three scrollers share one handler, which tells them apart by comparing pointers.
    for (CValueScroller* s : {m_scrBattle, m_scrBuilder, m_scrStealth})
        if (s)
            BindEventDelegate(s->valueChangedDelegate, this, &CCustSkillsWnd::OnSkillChanged);
}

CCustSkillsWnd::~CCustSkillsWnd() { Teardown(); }

void CCustSkillsWnd::ShowOwner(bool repaint)
{
    // With no label or no hero nothing changes; a hero without an owner gets an empty text.
    if (m_heroLabel && m_hero)
        m_heroLabel->SetText(m_hero->owner ? m_hero->owner->name : CString(), repaint);
}

void CCustSkillsWnd::Fill(CHero* hero)
{
    m_hero = hero;
    // A null hero still clears m_hero, so a later Ok writes nothing, while the scrollers keep
    // whatever they showed before.
    if (!hero)
        return;
    ShowOwner(true);
    m_battle = hero->battle;
    m_builder = hero->builder;
    m_stealth = hero->stealth;
    for (CValueScroller* s : {m_scrBattle, m_scrBuilder, m_scrStealth})
        if (s)
            s->SetMin(kLowest, false);
    // Example: a hero with 2, 2 and 1 leaves 6 - 5 = 1 point.
    m_left = kTotal - m_battle - m_builder - m_stealth;
    // A hero with more than six points (a mission's own) opens at its values; the maxima never
    // fall below them, so that setting them moves no value.
    const int32_t maxima[3] = {m_battle + m_left, m_builder + m_left, m_stealth + m_left};
    const int32_t values[3] = {m_battle, m_builder, m_stealth};
    CValueScroller* scrollers[3] = {m_scrBattle, m_scrBuilder, m_scrStealth};
    // Example: 2, 2, 1 with 1 left gives maxima 3, 3, 2. A mission hero with 4, 3, 2 has -3 left,
    // so its maxima 1, 0, -1 are raised to 4, 3, 2.
    for (int i = 0; i < 3; ++i)
        if (scrollers[i])
            scrollers[i]->SetMax(maxima[i] > values[i] ? maxima[i] : values[i], true);
    // Each value notifies, so the points left, the maxima and Ok follow as after a change.
    for (int i = 0; i < 3; ++i)
        if (scrollers[i])
            scrollers[i]->SetValue(values[i], true, true);
}

int CCustSkillsWnd::OnSkillChanged(CValueScroller* scroller)
{
    // A null scroller, or one that is not among the three, changes no value; the totals are still
    // recomputed from the stored values.
    if (scroller && scroller == m_scrBattle)
        m_battle = scroller->GetValue();
    else if (scroller && scroller == m_scrBuilder)
        m_builder = scroller->GetValue();
    else if (scroller && scroller == m_scrStealth)
        m_stealth = scroller->GetValue();
    // Example: raising battle from 2 to 3 with 2, 2, 1 leaves 0. Each maximum then equals its
    // value, so no skill can rise until another falls.
    m_left = kTotal - m_battle - m_builder - m_stealth;
    const int32_t values[3] = {m_battle, m_builder, m_stealth};
    CValueScroller* scrollers[3] = {m_scrBattle, m_scrBuilder, m_scrStealth};
    for (int i = 0; i < 3; ++i)
        if (scrollers[i]) {
            const int32_t max = values[i] + m_left;
            // While the points left are negative, value + left would fall below the value, so the
            // value itself becomes the maximum.
            scrollers[i]->SetMax(max > values[i] ? max : values[i], true);
        }
    ShowPresetWith(m_ptLeft, 0, {m_left});
    if (m_ok)
        m_ok->Enable(m_left == 0, true);
    return 0;
}

int CCustSkillsWnd::OnOk(CWindow*, Point)
{
    if (m_hero) {
        if (m_scrBattle)
            m_hero->battle = uint8_t(m_scrBattle->GetValue());
        if (m_scrBuilder)
            m_hero->builder = uint8_t(m_scrBuilder->GetValue());
        if (m_scrStealth)
            m_hero->stealth = uint8_t(m_scrStealth->GetValue());
        // Refreshes the owner label from the hero just written.
        ShowOwner(true);
    }
    // Closes with kResultOk even when no hero was filled.
    CloseWith(kResultOk);
    return 0;
}

int CCustSkillsWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}
