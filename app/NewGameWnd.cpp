/*
 * Builds the new-game dialog from its UI node, keeps the chosen scenario and mission, and shows
 * their title, preview and player ranges. A fresh world is created on each show and deleted on
 * each hide and in the destructor. The scenario selection window is given that world through Init
 * and must release it before the world is deleted. The province colour rule is bound to this
 * window so the mini-map colours provinces by owner, and it is released in the destructor.
 * Scroller handlers set the scrollers' texts and decide which rows are visible.
 */
#include "app/NewGameWnd.h"

#include <initializer_list>
#include <new>

#include "app/SelScenarioWnd.h"
#include "core/PreferencesMgr.h"
#include "dialogs/MissionPreview.h"
#include "gamewidgets/MiniMap.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/ScenarioMgr.h"

using Map::CSrenarionMgr;

namespace {

using ColourRule = CMiniMapColourRule<CNewGameWnd>;

} // namespace

CNewGameWnd::CNewGameWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        // Children are created only when the node can be entered; otherwise every pointer stays
        // null, and each later use checks for that.
        if (UIReader.Enter(path)) {
            m_miniMap = new (std::nothrow) CMiniMap(this, "MiniMap");
            m_lblMission = new (std::nothrow) CLabelWnd(this, "LblMission", true);
            m_missionName = new (std::nothrow) CRichTextView(this, "RtMissionName", true);
            m_lblDifficulty = new (std::nothrow) CLabelWnd(this, "LblDifficulty", true);
            m_lblHumans = new (std::nothrow) CLabelWnd(this, "LblHumans", true);
            m_lblMode = new (std::nothrow) CLabelWnd(this, "LblMPMode", true);
            m_btnSelMiss = new (std::nothrow) CTextBtn(this, "BtnSelMiss", true);
            m_btnStart = new (std::nothrow) CButton(this, "BtnStart", true);
            m_btnMenu = new (std::nothrow) CButton(this, "BtnMenu", true);
            m_scrDiff = new (std::nothrow) CValueScroller(this, "ScrDiff", true);
            m_scrHumans = new (std::nothrow) CValueScroller(this, "ScrHumans", true);
            m_scrMode = new (std::nothrow) CValueScroller(this, "ScrMPMode", true);
            m_selection = new (std::nothrow) CSelScenarioWnd(this, path + "/SelScenarioWnd");
        }
        UIReader.PopPos();
    }
    // Without a mission nothing can be chosen, nor started.
    const bool missions = CSrenarionMgr::GetTotalMissions() >= 1;
    if (m_btnSelMiss)
        m_btnSelMiss->Enable(missions, false);
    if (m_btnStart)
        m_btnStart->Enable(missions, false);
    ColourRule::Bind(this, &CNewGameWnd::ProvinceColour);
    // The difficulty and mode scrollers are flagged kOwnText because their handlers set their
    // text: a translated difficulty name and the mode name.
    for (CValueScroller* s : {m_scrDiff, m_scrMode})
        if (s)
            s->flags |= CValueScroller::kOwnText;
    // The last scenario and mission kept in the preferences are the starting choice until
    // UpdateFromSelection reads the selection window.
    m_scenario = Prefs.LastMissionA;
    m_mission = Prefs.LastMissionB;
    if (m_btnStart)
        BindEventDelegate(m_btnStart->clickDelegate, this, &CNewGameWnd::OnStart);
    if (m_btnMenu)
        BindEventDelegate(m_btnMenu->clickDelegate, this, &CNewGameWnd::OnMenu);
    if (m_btnSelMiss)
        BindEventDelegate(m_btnSelMiss->clickDelegate, this, &CNewGameWnd::OnSelectMission);
    if (m_scrDiff)
        BindEventDelegate(m_scrDiff->valueChangedDelegate, this, &CNewGameWnd::OnDifficultyChanged);
    if (m_scrHumans)
        BindEventDelegate(m_scrHumans->valueChangedDelegate, this, &CNewGameWnd::OnHumansChanged);
    if (m_scrMode)
        BindEventDelegate(m_scrMode->valueChangedDelegate, this, &CNewGameWnd::OnModeChanged);
    // The range 0..3 matches the four names in OnDifficultyChanged; the handler is called directly
    // so the name is set at construction.
    if (m_scrDiff) {
        m_scrDiff->SetMin(0, false);
        m_scrDiff->SetMax(3, false);
        m_scrDiff->SetValue(Prefs.LastDifficulty, false, true);
        OnDifficultyChanged(m_scrDiff);
    }
}

CNewGameWnd::~CNewGameWnd()
{
    ColourRule::ReleaseIfBoundTo(this);
    // DeleteWorld calls into the selection window, so it runs before Teardown.
    DeleteWorld();
    Teardown();
}

void CNewGameWnd::DeleteWorld()
{
    // The selection window holds the same world pointer from Init, so it releases it before the
    // map is deleted.
    if (m_selection)
        m_selection->ReleaseWorld();
    delete m_world;
    m_world = nullptr;
}

void CNewGameWnd::OnShow()
{
    CDialogWnd::OnShow();
    // Any earlier world is dropped first; if the allocation fails, m_world stays null, and both
    // the humans range and the province colours are skipped.
    DeleteWorld();
    m_world = new (std::nothrow) CMap;
    if (m_selection)
        m_selection->Init(m_world);
    UpdateFromSelection();
}

void CNewGameWnd::OnHide()
{
    DeleteWorld();
    CDialogWnd::OnHide();
}

void CNewGameWnd::UpdateFromSelection()
{
    ColourRule::Bind(this, &CNewGameWnd::ProvinceColour);
    if (m_selection) {
        m_scenario = m_selection->GetScenario();
        m_mission = m_selection->GetMission();
    }
    // An empty path means the scenario and mission pair names no mission, and the preview then
    // gets an empty image name.
    const CString path = CSrenarionMgr::GetMissionPath(m_scenario, m_mission);
    if (m_missionName) {
        m_missionName->SetHAlign(1, true);
        m_missionName->SetText(CSrenarionMgr::GetMissionTitle(m_scenario, m_mission), true);
    }
    // No mission, no picture.
    if (m_miniMap)
        m_miniMap->SetImage(path.IsEmpty() ? CString() : MissionPreviewName(path), false);
    // The humans range runs from the world's GetMaxHumanPlayers up to CountSelectablePlayers and
    // starts at the lower bound.
    if (m_scrHumans && m_world) {
        const int32_t least = m_world->GetMaxHumanPlayers();
        m_scrHumans->SetMin(least, false);
        m_scrHumans->SetMax(m_world->CountSelectablePlayers(), false);
        m_scrHumans->SetValue(least, true, true);
    }
    // The mode range is 0..0, so only mode 0, shown as Hotseat, can be chosen.
    if (m_scrMode) {
        m_scrMode->SetMin(0, false);
        m_scrMode->SetMax(0, false);
        m_scrMode->SetValue(0, true, true);
    }
    // Called directly to set the mode's text after its value is reset.
    OnModeChanged(m_scrMode);
}

int CNewGameWnd::OnDifficultyChanged(CValueScroller*)
{
    static const char* const kKeys[4] = {"Easy", "Normal", "Hard", "Expert"};
    if (!m_scrDiff)
        return 0;
    const int32_t v = m_scrDiff->GetValue();
    // Values outside 0..3 get an empty text instead of reading past kKeys.
    m_scrDiff->SetText(v >= 0 && v <= 3 ? CUIMgr::Translate(kKeys[v]) : CString(), true);
    return 0;
}

int CNewGameWnd::OnHumansChanged(CValueScroller*)
{
    if (!m_scrHumans)
        return 0;
    const int32_t humans = m_scrHumans->GetValue();
    // The mode row is shown only with more than one human, and Show is called only when the
    // visibility must change.
    if (m_scrMode && m_scrMode->IsVisible() != (humans > 1)) {
        m_scrMode->Show(humans > 1, false);
        if (m_lblMode)
            m_lblMode->Show(humans > 1, false);
    }
    // With no computer player left there is no difficulty to play at.
    const bool difficulty = !(m_world && humans == m_world->GetPlayerCount());
    if (m_lblDifficulty)
        m_lblDifficulty->Show(difficulty, false);
    if (m_scrDiff)
        m_scrDiff->Show(difficulty, false);
    return 0;
}

int CNewGameWnd::OnModeChanged(CValueScroller*)
{
    if (m_scrMode)
        m_scrMode->SetText(m_scrMode->GetValue() == 0 ? CUIMgr::Translate("Hotseat") : CString(), true);
    return 0;
}

int CNewGameWnd::OnSelectMission(CWindow*, Point)
{
    if (!m_selection)
        return 0;
    // The modal run can delete this window; the watch tells whether members may still be used
    // afterwards.
    CWindowWatch self(this);
    const uint16_t result = m_selection->DoModal();
    if (!self.IsAlive())
        return 0;
    if (result == kResultOk) {
        UpdateFromSelection();
        Invalidate(UnsetRect, true);
    }
    return 0;
}

int CNewGameWnd::OnStart(CWindow*, Point)
{
    // The difficulty is kept in the preferences for the next dialog; the caller reads the other
    // choices through the getters after the Ok close.
    if (m_scrDiff)
        Prefs.LastDifficulty = int16_t(m_scrDiff->GetValue());
    CloseWith(kResultOk);
    return 0;
}

int CNewGameWnd::OnMenu(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}

int CNewGameWnd::ProvinceColour(uint8_t* province)
{
    // The argument is both input and output: it enters as a province index and leaves as a colour,
    // either the owner id or kNoOwnerColour. Example: with 4 players, owner 2 gives 2 and owner 9
    // gives 6. Out-of-range indices are left unchanged.
    if (!province || !m_world || *province >= m_world->GetProvinceCount())
        return 0;
    const uint8_t owner = m_world->GetProvince(*province)->ownerId;
    *province = owner < m_world->GetPlayerCount() ? owner : kNoOwnerColour;
    return 0;
}

int32_t CNewGameWnd::GetDifficulty() const
{
    const int32_t v = m_scrDiff ? m_scrDiff->GetValue() : 1;
    // Value 1, any unexpected value and a missing scroller all give Normal (1).
    return (v == 0 || v == 2 || v == 3) ? v : 1;
}

// The value is truncated to uint8_t, and it is 0 without a scroller.
uint8_t CNewGameWnd::GetHumans() const { return m_scrHumans ? uint8_t(m_scrHumans->GetValue()) : 0; }
