/*
 * Shows hall-of-fame results one mission at a time. The constructor builds the mission and page
 * selectors, the buttons and a stack of row widgets from the UI description. OnShow reloads the
 * tables and sets the mission selector, and its change handler looks up the mission's path, titles
 * the selector and refills the rows. EntryIndex maps a row of the current page to an index in the
 * mission's table; ShowPage uses it to fill the rows and ShowDetails to open the statistics window
 * modally. ClearResults removes the mission's results after a yes and rebuilds the view.
 */
#include "dialogs/HallOfFameWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/Point.h"
#include "core/ResourceTag.h"
#include "core/TextReader.h"
#include "dialogs/DialogKit.h"
#include "dialogs/GameStatsWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/HallOfFame.h"
#include "world/ScenarioMgr.h"

namespace {

// The description path of the statistics window that a row's details button opens.
const char kStatsPath[] = "/Map/MapWnd/VictoryWnd";

// The first line of the mission's "mission" text; "Error" when it has none.
CString MissionTitle(const CString& path)
{
    if (!path.IsEmpty()) {
        CTextReader reader;
        CString line;
        // Both the open and the first NextLine must succeed, so a mission file with no line also
        // falls back to the translated "Error".
        if (reader.Open(path + "/mission", kTagText, CTextReader::kAllFilters) && reader.NextLine(line))
            return line;
    }
    return CUIMgr::Translate("Error");
}

const char* LevelKey(int32_t difficulty)
{
    // Difficulty 1 and any value outside 0..3 give "Normal"; the caller translates the key.
    switch (difficulty) {
    case 0: return "Easy";
    case 2: return "Hard";
    case 3: return "Expert";
    default: return "Normal";
    }
}

} // namespace

CHallOfFameWnd::CHallOfFameWnd(CWindow* parent, const CString& path) : CFullScreenWnd(parent, path, true)
{
    SetClientInsets(Rect(0, 0, 0, 0), false);
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_missions = MakeWidget<CValueScroller>(this, "ScrDifficulty");
            // This flag is set because OnMissionChanged puts the mission's title into this
            // selector with SetText.
            if (m_missions)
                m_missions->flags |= CValueScroller::kOwnText;
            m_pages = MakeWidget<CValueScroller>(this, "ScrPage");
            m_return = MakeWidget<CTextBtn>(this, "BtnReturn");
            m_clear = MakeWidget<CTextBtn>(this, "BtnClearResults");
            CreateRows();
        }
        UIReader.PopPos();
    }
    // Every details button goes to the same ShowDetails, which finds its row by comparing the
    // sender with each row's button.
    for (int32_t i = 0; i < m_rows.GetSize(); ++i) {
        HofRow& row = *m_rows[i];
        if (row.details)
            BindEventDelegate(row.details->clickDelegate, this, &CHallOfFameWnd::ShowDetails);
        for (CRichTextView* view : {row.name, row.level})
            if (view)
                view->SetAlign(2, 1, false);
    }
    if (m_missions)
        BindEventDelegate(m_missions->valueChangedDelegate, this, &CHallOfFameWnd::OnMissionChanged);
    if (m_return)
        BindEventDelegate(m_return->clickDelegate, this, &CHallOfFameWnd::OnReturn);
    if (m_clear)
        BindEventDelegate(m_clear->clickDelegate, this, &CHallOfFameWnd::ClearResults);
    if (m_pages)
        BindEventDelegate(m_pages->valueChangedDelegate, this, &CHallOfFameWnd::ShowPage);
}

CHallOfFameWnd::~CHallOfFameWnd()
{
    // After Teardown, the HofRow records are freed here; their widgets are the window's children
    // and are not deleted here.
    Teardown();
    for (int32_t i = 0; i < m_rows.GetSize(); ++i)
        delete m_rows[i];
    m_rows.SetSize(0);
}

// Every row from the same six template nodes, each moved down by its row's offset: the first
// row starts below the selector, each next one at the bottom of the row before's details
// button. Rows stop where they would leave the coordinates' range.
void CHallOfFameWnd::CreateRows()
{
    const int32_t count = CHallOfFame::GetTableSize();
    int32_t offset = 0;
    // With a placed mission selector, the first row is moved by its top plus its height: top 40
    // and height 30 give an offset of 70.
    if (m_missions && m_missions->GetRequestedRect().IsSet())
        offset = m_missions->GetRequestedRect().GetTop() + m_missions->GetWindowRect().Height();
    for (int32_t i = 0; i < count; ++i) {
        auto* row = new (std::nothrow) HofRow;
        // A failed allocation or append ends the rows early; the rows made so far stay, and no
        // closing rule is made.
        if (!row || m_rows.Append(row) < 0) {
            delete row;
            return;
        }
        row->line = MakeWidget<CImageWnd>(this, "EHorzLine");
        row->name = MakeWidget<CRichTextView>(this, "EPlrName");
        row->level = MakeWidget<CRichTextView>(this, "EMapName");
        row->score = MakeWidget<CRichTextView>(this, "EScore");
        row->turns = MakeWidget<CRichTextView>(this, "ETurns");
        row->details = MakeWidget<CTextBtn>(this, "EBtnDetails");
        CWindow* widgets[] = {row->line, row->name, row->level, row->score, row->turns, row->details};
        // A row is kept only if every placed widget, once moved, ends within Coord::kMax;
        // otherwise its widgets and record are deleted, the array shrinks by one, and no closing
        // rule is made.
        bool fits = true;
        for (CWindow* w : widgets)
            if (w && w->GetRequestedRect().IsSet() && w->GetRequestedRect().GetBottom() + offset > Coord::kMax)
                fits = false;
        if (!fits) {
            for (CWindow* w : widgets)
                delete w;
            delete row;
            m_rows.SetSize(m_rows.GetSize() - 1);
            return;
        }
        for (CWindow* w : widgets) {
            if (!w || !w->GetRequestedRect().IsSet())
                continue;
            Rect r = w->GetRequestedRect();
            r.Offset(0, offset);
            w->SetRect(r, true);
        }
        // Without a placed details button the offset stays as it is, so the next row lands on the
        // same offset.
        if (row->details && row->details->GetRequestedRect().IsSet())
            offset = row->details->GetRequestedRect().GetBottom();
    }
    // The last row is closed by a rule as the others are by the next row's.
    if (m_rows.GetSize() == 0)
        return;
    m_closingLine = MakeWidget<CImageWnd>(this, "EHorzLine");
    // The closing rule gets the same range test; past Coord::kMax it is deleted and its pointer
    // cleared.
    if (m_closingLine && m_closingLine->GetRequestedRect().IsSet()) {
        Rect r = m_closingLine->GetRequestedRect();
        if (r.GetBottom() + offset > Coord::kMax) {
            delete m_closingLine;
            m_closingLine = nullptr;
            return;
        }
        r.Offset(0, offset);
        m_closingLine->SetRect(r, true);
    }
}

void CHallOfFameWnd::SetMission(int16_t index) { m_mission = index; }

void CHallOfFameWnd::OnShow()
{
    CFullScreenWnd::OnShow();
    CWindowWatch watch(this);
    // The tables are read on every show, so results saved since the last visit appear.
    CHallOfFame::LoadAll();
    if (m_pages) {
        m_pages->SetMin(1, false);
        m_pages->SetMax(1, false);
        // The page selector is pinned to 1..1, so it is hidden and every row comes from page 1.
        m_pages->Show(m_pages->GetMin() != m_pages->GetMax(), true);
    }
    if (!m_missions)
        return;
    const int16_t total = Map::CSrenarionMgr::GetTotalMissions();
    // A stored index outside 0..total-1 falls back to 0: with 5 missions, index 7 shows mission 0.
    if (m_mission < 0 || m_mission >= total)
        m_mission = 0;
    m_missions->SetMin(0, false);
    // With no missions the maximum is 0 rather than -1.
    m_missions->SetMax(total > 0 ? total - 1 : 0, false);
    m_missions->SetValue(m_mission, true, true);
}

int CHallOfFameWnd::OnMissionChanged(CValueScroller* selector)
{
    // The path is cleared first, so an index that fails the checks leaves the title at "Error".
    m_missionPath = CString();
    int16_t scenario = 0, mission = 0;
    const int32_t index = selector ? selector->GetValue() : 0;
    // Without any mission in the packs no path is looked up: the rows stay empty.
    if (index >= 0 && index < Map::CSrenarionMgr::GetTotalMissions() &&
        Map::CSrenarionMgr::SplitMissionIndex(int16_t(index), scenario, mission)) {
        // m_mission follows only a valid index, so a later OnShow opens this mission again.
        m_mission = int16_t(index);
        m_missionPath = Map::CSrenarionMgr::GetMissionPath(scenario, mission);
    }
    if (m_missions)
        m_missions->SetText(MissionTitle(m_missionPath), true);
    CWindowWatch watch(this);
    // The rows are refilled through the page selector's change handler when there is one, and
    // directly otherwise.
    if (m_pages)
        m_pages->SetValue(1, true, true);
    else
        ShowPage(nullptr);
    // The window can be gone after the rows are refilled; nothing is touched then.
    if (!watch.IsAlive())
        return 0;
    // Clear is shown only when the mission has at least one stored result.
    if (m_clear)
        m_clear->Show(!m_missionPath.IsEmpty() && CHallOfFame::GetMissionCount(m_missionPath) > 0, true);
    return 0;
}

bool CHallOfFameWnd::EntryIndex(int32_t row, int32_t& k) const
{
    const int32_t page = m_pages ? m_pages->GetValue() : 1;
    // k counts across pages: with a table size of 10, row 3 on page 2 gives k = 13. k is set even
    // when false is returned, and ShowPage uses it for the empty row's number.
    k = CHallOfFame::GetTableSize() * (page - 1) + row;
    return !m_missionPath.IsEmpty() && k >= 0 && k < CHallOfFame::GetMissionCount(m_missionPath);
}

int CHallOfFameWnd::ShowPage(CValueScroller*)
{
    // One entry object is reused for every row; if its allocation fails, every row shows the empty
    // text.
    auto* entry = new (std::nothrow) CHofEntry;
    for (int32_t i = 0; i < m_rows.GetSize(); ++i) {
        HofRow& row = *m_rows[i];
        int32_t k = 0;
        const bool filled = EntryIndex(i, k) && entry && CHallOfFame::GetMissionEntry(m_missionPath, k, *entry);
        if (filled) {
            // The place is k + 1, so the top result reads "1. " before the name.
            ShowOnOneLine(row.name, FormatChecked("%ld. ", {k + 1}), entry->name, true);
            if (row.level)
                row.level->SetText(CUIMgr::Translate(LevelKey(entry->difficulty)), true);
            if (row.score)
                row.score->SetText(FormatChecked(CUIMgr::Translate("HOFScore").c_str(), {entry->score}), true);
            if (row.turns)
                row.turns->SetText(FormatChecked(CUIMgr::Translate("HOFTurns").c_str(), {entry->turn}), true);
        } else if (row.name) {
            row.name->SetText(FormatChecked(CUIMgr::Translate("NoHOFEntry").c_str(), {k + 1}), true);
        }
        // An empty row keeps only its name and rule; the details button and the other fields
        // appear only with an entry.
        for (CWindow* w : {static_cast<CWindow*>(row.details), static_cast<CWindow*>(row.level),
                           static_cast<CWindow*>(row.score), static_cast<CWindow*>(row.turns)})
            if (w)
                w->Show(filled, true);
    }
    delete entry;
    return 0;
}

int CHallOfFameWnd::ShowDetails(CWindow* button, Point)
{
    int32_t found = -1;
    // Searches from the last row down and stops at the first button that matches.
    for (int32_t i = m_rows.GetSize() - 1; i >= 0 && found < 0; --i)
        if (button && static_cast<CWindow*>(m_rows[i]->details) == button)
            found = i;
    int32_t k = 0;
    // The entry is looked up again from the current page, so a row that no longer holds a result
    // opens nothing.
    if (found < 0 || !EntryIndex(found, k))
        return 0;
    auto* entry = new (std::nothrow) CHofEntry;
    if (!entry || !CHallOfFame::GetMissionEntry(m_missionPath, k, *entry)) {
        delete entry;
        return 0;
    }
    // Animations stop for the modal statistics run and restart only if this window survived it.
    StopAnimations();
    CWindowWatch watch(this);
    auto* stats = new (std::nothrow) CGameStatsWnd(this, kStatsPath);
    if (stats) {
        // The result's player name stays the title, as after the game itself: without it the
        // pages would not say whose game they show.
        stats->Fill(*entry);
        stats->BringToFront(true);
        stats->DoModal();
        delete stats;
    }
    delete entry;
    if (!watch.IsAlive())
        return 0;
    // The whole window is repainted after the statistics window closes.
    Invalidate(UnsetRect, true);
    StartAnimations();
    return 0;
}

int CHallOfFameWnd::ClearResults(CWindow*, Point)
{
    CWindowWatch watch(this);
    auto* box = new (std::nothrow) CMessageWnd(this);
    if (!box)
        return 0;
    box->Show(CUIMgr::Translate("ResetHighScoresMsg"), "ResetHighScores", 3, "/Sounds/msg_qst", true);
    const uint16_t answer = box->GetModalResult();
    delete box;
    // Nothing is removed if the window died during the question, the answer is not yes, or no
    // mission path is set.
    if (!watch.IsAlive() || answer != CFrameWnd::kResultYes || m_missionPath.IsEmpty())
        return 0;
    // Remove, save, then reload, so the tables in memory match the saved ones before
    // OnMissionChanged rebuilds the rows and checks the Clear button again.
    CHallOfFame::RemoveMission(m_missionPath);
    CHallOfFame::SaveTables();
    CHallOfFame::LoadAll();
    OnMissionChanged(m_missions);
    return 0;
}

int CHallOfFameWnd::OnReturn(CWindow*, Point)
{
    EndModal();
    return 0;
}
