/*
 * The skill point dialog: Fill sets each scroller's floor to the skill at opening and its ceiling
 * from the free points. Each scroller change recomputes the free points from the three values
 * rather than counting them up or down, and refreshes all three ceilings. OK writes the three
 * values back into the request before answering.
 */
#include "dialogs/SkillsWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Hero.h"

namespace {

// A scroller that failed to load reads as 0.
int32_t ValueOf(const CValueScroller* s) { return s ? s->GetValue() : 0; }

} // namespace

CSkillsWnd::CSkillsWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_hero = new (std::nothrow) CRichTextWnd(this, "RtHero", entered);
    m_level = new (std::nothrow) CRichTextWnd(this, "RtLevel", entered);
    m_exp = new (std::nothrow) CRichTextWnd(this, "RtExp", entered);
    m_battleCaption = new (std::nothrow) CRichTextWnd(this, "RtBattle", entered);
    m_battle = new (std::nothrow) CValueScroller(this, "ScrBattle", entered);
    m_builderCaption = new (std::nothrow) CRichTextWnd(this, "RtBuilder", entered);
    m_builder = new (std::nothrow) CValueScroller(this, "ScrBuilder", entered);
    m_stealthCaption = new (std::nothrow) CRichTextWnd(this, "RtStealth", entered);
    m_stealth = new (std::nothrow) CValueScroller(this, "ScrStealth", entered);
    m_pointsLeft = new (std::nothrow) CRichTextWnd(this, "RtPtLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CSkillsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CSkillsWnd::OnCancel);
    for (CValueScroller* s : {m_battle, m_builder, m_stealth})
        if (s)
            BindEventDelegate(s->valueChangedDelegate, this, &CSkillsWnd::OnSkillChanged);
}

CSkillsWnd::~CSkillsWnd() { Teardown(); }

int32_t CSkillsWnd::Ceiling(int32_t value, int32_t free)
{
    // The controller drops an answer past the cap, so the scrollers stop there; a skill
    // already above it (an old save) keeps its value.
    const int64_t reach = int64_t(value) + free;
    // With a cap of 10: value 7 with 2 free gives 9; 5 free reach 12, cut to 10; a value of 12
    // keeps 12, and a negative free amount also leaves the ceiling at the value.
    const int64_t capped = reach < CHero::kMaxSkill ? reach : CHero::kMaxSkill;
    return int32_t(capped > value ? capped : value);
}

void CSkillsWnd::Fill(SkillsRequest* request)
{
    m_request = request;
    if (!request)
        return;
    // A request without a hero shows 0 as the next level's experience.
    const int32_t next = request->hero ? request->hero->GetNextLevelExperience() : 0;
    ShowPresetWith(m_hero, 0, {request->name});
    ShowPresetWith(m_level, 0, {int32_t(request->level)});
    ShowPresetWith(m_exp, 0, {request->experience, next});
    CValueScroller* scrollers[3] = {m_battle, m_builder, m_stealth};
    const int32_t skills[3] = {request->battle, request->builder, request->stealth};
    for (int i = 0; i < 3; ++i)
        if (scrollers[i])
            scrollers[i]->SetMin(skills[i], true);
    m_free = request->points;
    // OK is enabled only with points to spend, so a hero with none can only cancel.
    if (m_ok)
        m_ok->Enable(m_free > 0, true);
    for (int i = 0; i < 3; ++i)
        if (scrollers[i])
            scrollers[i]->SetMax(Ceiling(scrollers[i]->GetValue(), m_free), true);
    // The values are set after both bounds, so each starts at its opening skill.
    for (int i = 0; i < 3; ++i)
        if (scrollers[i])
            scrollers[i]->SetValue(skills[i], true, true);
}

void CSkillsWnd::OnSkillChanged(CValueScroller*)
{
    if (!m_request)
        return;
    const int64_t spent = int64_t(ValueOf(m_battle)) + ValueOf(m_builder) + ValueOf(m_stealth);
    const int64_t opening = int64_t(m_request->battle) + m_request->builder + m_request->stealth;
    // Example: opening skills 3 + 2 + 1 = 6 with 4 points; raising battle to 5 makes spent 8, so
    // free = 4 + 6 - 8 = 2.
    m_free = int32_t(m_request->points + opening - spent);
    // Every ceiling is redone, not only the changed one's, since all three draw from the same
    // pool.
    for (CValueScroller* s : {m_battle, m_builder, m_stealth})
        if (s)
            s->SetMax(Ceiling(s->GetValue(), m_free), true);
    ShowPresetWith(m_pointsLeft, 0, {m_free});
}

void CSkillsWnd::OnOk(CWindow*, Point)
{
    if (m_request) {
        // The scroller values are narrowed to the request's 8-bit fields.
        m_request->battle = uint8_t(ValueOf(m_battle));
        m_request->builder = uint8_t(ValueOf(m_builder));
        m_request->stealth = uint8_t(ValueOf(m_stealth));
    }
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

// Cancel writes nothing back, so the request keeps its skills as they were.
void CSkillsWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
