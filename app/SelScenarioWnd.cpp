/*
 * Builds the mission chooser from its UI description and keeps its selection state. The
 * constructor creates the frames and child widgets while the UIReader position is saved. BuildList
 * fills the left frame with as many radio buttons as fit. Init, given the preview world, restores
 * the preferences' mission and sets up the scroll arrows. Missions are addressed by one running
 * index that CSrenarionMgr splits into scenario and mission: m_first is the index on the top
 * button, m_highlighted the last one selected and m_accepted the one Ok confirmed.
 */
#include "app/SelScenarioWnd.h"

#include <initializer_list>
#include <new>

#include "core/CheckedFormat.h"
#include "core/PreferencesMgr.h"
#include "dialogs/DialogKit.h"
#include "dialogs/MissionPreview.h"
#include "dialogs/TextPagesWnd.h"
#include "gamewidgets/MiniMap.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Map.h"
#include "world/ScenarioMgr.h"

using Map::CSrenarionMgr;

namespace {

// Rectangles hold 12-bit coordinates: the list never reaches past them.
constexpr int32_t kMaxCoord = 2047;

} // namespace

CSelScenarioWnd::CSelScenarioWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true), m_path(path)
{
    // The reader position is saved around all the lookups below and restored at the end, because
    // each Enter moves it.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_frameRight = new (std::nothrow) CFrameWnd(this, "FrameRight", true);
            m_frameLeft = new (std::nothrow) CFrameWnd(this, "FrameLeft", true);
        }
        // Frames without a fill of their own: a repaint inside starts from the chooser's.
        for (CFrameWnd* frame : {m_frameRight, m_frameLeft})
            if (frame) {
                frame->SetFullClient(true, true);
                frame->SetFlag(kTransparent, true);
            }
        if (m_frameRight) {
            m_frameRight->SetFlag(kRaiseOnClick, false);
            // Children of the right frame are looked up under its own node, so the reader moves
            // there before they are created.
            if (UIReader.Enter(path + "/FrameRight")) {
                m_rtMission = new (std::nothrow) CRichTextWnd(m_frameRight, "RtMission", true);
                m_miniMap = new (std::nothrow) CMiniMap(m_frameRight, "MiniMap");
                m_rtDifficulty = new (std::nothrow) CRichTextWnd(m_frameRight, "RtDifficulty", true);
                m_rtProvinces = new (std::nothrow) CRichTextWnd(m_frameRight, "RtProvinces", true);
                m_rtPlayers = new (std::nothrow) CRichTextWnd(m_frameRight, "RtPlayers", true);
                m_btnAuthor = new (std::nothrow) CTextBtn(m_frameRight, "BtnAuthor", true);
                m_rtDescr = new (std::nothrow) CRichTextView(m_frameRight, "RtDescr", true);
                m_btnDescr = new (std::nothrow) CTextBtn(m_frameRight, "BtnDescr", true);
            }
        }
        if (m_rtMission)
            m_rtMission->SetVAlign(1, true);
        if (m_rtDescr)
            m_rtDescr->SetVAlign(1, true);
        // Read from the UI description's visibility before any mission is shown; while it is set,
        // SelectMission keeps the description button shown.
        m_descrVisible = m_btnDescr && m_btnDescr->IsVisible() ? 1 : 0;
        // The reader was moved into the right frame's node, so it returns to the chooser's node
        // for Ok and Cancel.
        if (UIReader.Enter(path)) {
            m_btnOk = new (std::nothrow) CTextBtn(this, "BtnOk", true);
            m_btnCancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        }
        if (m_frameLeft && UIReader.Enter(path + "/FrameLeft")) {
            m_btnUp = new (std::nothrow) CTextBtn(m_frameLeft, "BtnUp", true);
            m_btnDn = new (std::nothrow) CTextBtn(m_frameLeft, "BtnDn", true);
            BuildList();
        }
        UIReader.PopPos();
    }
    // The arrows act on pen down and the other buttons on click; each binding is skipped for a
    // widget that failed to load.
    if (m_btnUp)
        BindEventDelegate(m_btnUp->penDownDelegate, this, &CSelScenarioWnd::OnUp);
    if (m_btnDn)
        BindEventDelegate(m_btnDn->penDownDelegate, this, &CSelScenarioWnd::OnDown);
    if (m_btnOk)
        BindEventDelegate(m_btnOk->clickDelegate, this, &CSelScenarioWnd::OnOk);
    if (m_btnCancel)
        BindEventDelegate(m_btnCancel->clickDelegate, this, &CSelScenarioWnd::OnCancel);
    if (m_btnDescr)
        BindEventDelegate(m_btnDescr->clickDelegate, this, &CSelScenarioWnd::OnDescription);
    if (m_btnAuthor)
        BindEventDelegate(m_btnAuthor->clickDelegate, this, &CSelScenarioWnd::OnAuthor);
}

CSelScenarioWnd::~CSelScenarioWnd()
{
    // Empties the pointer array before Teardown runs.
    m_buttons.SetSize(0);
    Teardown();
}

void CSelScenarioWnd::BuildList()
{
    // The node's placement values are read raw: visibility and anchor (the buttons load
    // them), then left, top, right edge and row step.
    if (!m_frameLeft || !UIReader.Select(m_path + "/FrameLeft/MissionBtn")) {
        for (CTextBtn* arrow : {m_btnUp, m_btnDn})
            if (arrow)
                arrow->Show(false, false);
        return;
    }
    UIReader.NextValue();
    UIReader.NextValue();
    // Read as signed 16-bit values, so a stored negative step stays negative and is refused below.
    const int32_t left = int16_t(UIReader.NextValue());
    const int32_t top = int16_t(UIReader.NextValue());
    const int32_t right = int16_t(UIReader.NextValue());
    int32_t step = int16_t(UIReader.NextValue());
    // A zero step would divide by zero in the row count below.
    if (step == 0)
        step = 1;
    const int32_t downHeight = m_btnDn && m_btnDn->GetWindowRect().IsSet() ? m_btnDn->GetWindowRect().Height() : 0;
    const int32_t height = m_frameLeft->GetWindowRect().IsSet() ? m_frameLeft->GetWindowRect().Height() : 0;
    // Rows fit between the top offset and the Down button at the frame's bottom. Example: height
    // 200, top 10, a Down button 20 high and step 30 give n = 170 / 30 = 5 rows, the last spanning
    // 130 to 159.
    int32_t n = (height - top - downHeight) / step;
    // Example: top 2000, step 30 and n 5 would end at 2150, so n drops to 47 / 30 = 1.
    if (step > 0 && top + n * step > kMaxCoord)
        n = (kMaxCoord - top) / step;
    // With no row, or with an upward step, no button is created and the arrows stay hidden.
    if (n <= 0 || step < 0) {
        for (CTextBtn* arrow : {m_btnUp, m_btnDn})
            if (arrow)
                arrow->Show(false, false);
        return;
    }
    for (int32_t k = 0; k < n; ++k) {
        auto* button = new (std::nothrow) CRichTextBtn(m_frameLeft, "MissionBtn", true);
        if (!button)
            break;
        // A button the array cannot hold is deleted and the list stops short.
        if (m_buttons.Append(button) < 0) {
            delete button;
            break;
        }
        // Each row is step high and the rows touch without overlapping: a row's bottom is one
        // pixel above the next row's top.
        button->SetRect(Rect(left, top + k * step, right, top + (k + 1) * step - 1), false);
        button->mode = CClickable::kRadio;
        BindEventDelegate(button->clickDelegate, this, &CSelScenarioWnd::OnMissionBtn);
    }
}

void CSelScenarioWnd::Init(CMap* world)
{
    m_world = world;
    m_scenario = Prefs.LastMissionA;
    m_mission = Prefs.LastMissionB;
    // A stored mission outside the current scenarios resets to the first mission of the first
    // scenario.
    if (m_scenario < 0 || m_scenario >= CSrenarionMgr::GetScenarioCount() || m_mission < 0 ||
        m_mission >= CSrenarionMgr::GetMissionCount(m_scenario)) {
        m_scenario = 0;
        m_mission = 0;
    }
    m_total = CSrenarionMgr::GetTotalMissions();
    // The difficulty line always shows the translated "Average".
    ShowPresetWith(m_rtDifficulty, 0, {CUIMgr::Translate("Average")});
    const int16_t n = ButtonCount();
    for (int16_t k = 0; k < n; ++k) {
        CRichTextBtn* button = m_buttons[k];
        // Button k shows mission k because the list starts at the top; buttons past the last
        // mission are hidden.
        if (k < m_total) {
            int16_t scenario = 0, mission = 0;
            CSrenarionMgr::SplitMissionIndex(k, scenario, mission);
            button->SetCaption(CSrenarionMgr::GetMissionTitle(scenario, mission), true);
            if (!button->IsVisible())
                button->Show(true, false);
        } else {
            button->Show(false, true);
        }
    }
    m_first = 0;
    // The arrows appear only when there are buttons and more missions than buttons; Up starts
    // disabled because the list is at the top.
    const bool more = n > 0 && n < m_total;
    if (m_btnUp) {
        m_btnUp->Enable(false, false);
        m_btnUp->Show(more, false);
    }
    if (m_btnDn) {
        m_btnDn->Enable(more, false);
        m_btnDn->Show(more, false);
    }
    // The accepted mission starts as the preferences' one, and selecting it loads it into the
    // world.
    m_accepted = CSrenarionMgr::JoinMissionIndex(m_scenario, m_mission);
    SelectMission(m_accepted);
    RefreshList();
}

void CSelScenarioWnd::SelectMission(int16_t index)
{
    m_highlighted = index;
    // Only the button whose row shows index is checked; when index is scrolled out of view, none
    // is.
    for (int16_t k = 0; k < ButtonCount(); ++k)
        m_buttons[k]->SetCheckedUnpressed(m_first + k == index, true);
    int16_t scenario = 0, mission = 0;
    bool loaded = false;
    if (CSrenarionMgr::SplitMissionIndex(index, scenario, mission)) {
        m_scenario = scenario;
        m_mission = mission;
        const CString path = CSrenarionMgr::GetMissionPath(scenario, mission);
        // Without a world nothing loads, and the selection falls back below.
        loaded = m_world && m_world->LoadFromResource(path + "/mission");
        if (loaded) {
            if (m_miniMap)
                m_miniMap->SetImage(MissionPreviewName(path), true);
            if (m_rtMission)
                m_rtMission->SetText(CSrenarionMgr::GetMissionTitle(scenario, mission), true);
            // The counts are passed as their low byte, so they show as 0 to 255.
            ShowPresetWith(m_rtProvinces, 0, {int32_t(uint8_t(m_world->GetProvinceCount()))});
            ShowPresetWith(m_rtPlayers, 0, {int32_t(uint8_t(m_world->GetPlayerCount()))});
            if (m_rtDescr) {
                m_rtDescr->LoadText(CSrenarionMgr::GetShortDescrPath(scenario, mission));
                // The description button shows when the short text has more than one page, or when
                // the UI description made it visible.
                if (m_btnDescr)
                    m_btnDescr->Show(m_rtDescr->GetPageCount() > 1 || m_descrVisible, true);
            }
            if (m_btnAuthor)
                m_btnAuthor->Show(CSrenarionMgr::HasAuthor(scenario, mission) ||
                                      CSrenarionMgr::HasAuthorNotes(scenario, mission),
                                  true);
        }
    }
    // A mission that cannot be split or loaded falls back to the accepted one. That call has index
    // equal to m_accepted, so the recursion ends there even if it fails too.
    if (!loaded && index != m_accepted)
        SelectMission(m_accepted);
}

void CSelScenarioWnd::RefreshList()
{
    for (int16_t k = 0; k < ButtonCount(); ++k) {
        int16_t scenario = 0, mission = 0;
        // Indexes past the last mission end the loop; those buttons keep their earlier state, and
        // Init hid them.
        if (!CSrenarionMgr::SplitMissionIndex(int16_t(m_first + k), scenario, mission))
            break;
        // Compared with m_scenario and m_mission, which SelectMission sets, so the check mark
        // follows its mission as the rows scroll.
        m_buttons[k]->SetCheckedUnpressed(scenario == m_scenario && mission == m_mission, false);
        m_buttons[k]->SetCaption(CSrenarionMgr::GetMissionTitle(scenario, mission), true);
    }
}

int CSelScenarioWnd::OnMissionBtn(CWindow* button, Point)
{
    // The clicked row k maps to index m_first + k.
    for (int16_t k = int16_t(ButtonCount() - 1); k >= 0; --k)
        if (static_cast<CWindow*>(m_buttons[k]) == button) {
            SelectMission(int16_t(m_first + k));
            break;
        }
    return 0;
}

int CSelScenarioWnd::OnUp(CWindow*, Point)
{
    // Scrolls by one row. Down is re-enabled while missions remain below the last button. Example:
    // 12 missions, 5 buttons and m_first 6 give 5 < 6, so Down stays enabled.
    --m_first;
    if (m_first <= 0) {
        m_first = 0;
        if (m_btnUp)
            m_btnUp->Enable(false, true);
    }
    if (m_btnDn)
        m_btnDn->Enable(ButtonCount() < m_total - m_first, true);
    RefreshList();
    return 0;
}

int CSelScenarioWnd::OnDown(CWindow*, Point)
{
    ++m_first;
    // Example: 12 missions and 5 buttons give last 7, the top index that still fills every button.
    const int16_t last = int16_t(m_total - ButtonCount());
    if (m_first >= last) {
        // Never above the first mission, also when the list holds them all.
        m_first = last > 0 ? last : 0;
        if (m_btnDn)
            m_btnDn->Enable(false, true);
    }
    if (m_btnUp)
        m_btnUp->Enable(m_first > 0, true);
    RefreshList();
    return 0;
}

int CSelScenarioWnd::OnOk(CWindow*, Point)
{
    // Only Ok makes the highlighted mission the accepted one.
    m_accepted = m_highlighted;
    CloseWith(kResultOk);
    return 0;
}

int CSelScenarioWnd::OnCancel(CWindow*, Point)
{
    int16_t scenario = 0, mission = 0;
    // The world holds the highlighted mission, so the accepted one is loaded back before closing;
    // when the two match, nothing is reloaded.
    if (m_accepted != m_highlighted && CSrenarionMgr::SplitMissionIndex(m_accepted, scenario, mission)) {
        m_scenario = scenario;
        m_mission = mission;
        if (m_world)
            m_world->LoadFromResource(CSrenarionMgr::GetMissionPath(scenario, mission) + "/mission");
    }
    CloseWith(kResultCancel);
    return 0;
}

void CSelScenarioWnd::RunTextPages(const CString& text, bool isPath)
{
    // The text window is modal and is deleted when it returns.
    auto* pages = new (std::nothrow) CTextPagesWnd(this, "/Map/NewGameWnd/SelScenarioWnd/MissionDescrWnd");
    if (!pages)
        return;
    if (isPath)
        pages->LoadText(text);
    else
        pages->SetText(text);
    pages->DoModal();
    delete pages;
}

int CSelScenarioWnd::OnDescription(CWindow*, Point)
{
    RunTextPages(CSrenarionMgr::GetShortDescrPath(m_scenario, m_mission), true);
    return 0;
}

CString CSelScenarioWnd::AuthorText(int16_t scenario, int16_t mission)
{
    CString text;
    const bool notes = CSrenarionMgr::HasAuthorNotes(scenario, mission);
    if (CSrenarionMgr::HasAuthor(scenario, mission)) {
        // Each part is a translated format filled by FormatChecked. The two parts are separated by
        // two line breaks only when both exist, and a mission with neither gives an empty string.
        text += FormatChecked(CUIMgr::Translate("Author").c_str(),
                              {FormatArg(CSrenarionMgr::GetAuthor(scenario, mission))});
        if (notes)
            text += "{br}{br}";
    }
    if (notes)
        text += FormatChecked(CUIMgr::Translate("AuthorNotes").c_str(),
                              {FormatArg(CSrenarionMgr::GetAuthorNotes(scenario, mission))});
    return text;
}

int CSelScenarioWnd::OnAuthor(CWindow*, Point)
{
    RunTextPages(AuthorText(m_scenario, m_mission), false);
    return 0;
}

void CSelScenarioWnd::OnShow()
{
    CFrameWnd::OnShow();
    // Showing the chooser again reselects the accepted mission, which reloads it into the world
    // over whatever the last highlight left there.
    SelectMission(m_accepted);
}
