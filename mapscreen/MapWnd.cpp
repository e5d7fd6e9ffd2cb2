#include "mapscreen/MapWnd.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "core/DeviceMgr.h"
#include "core/GrowArray.h"
#include "core/PreferencesMgr.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/MenuWnd.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadStrip.h"
#include "mapscreen/MapView.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

CMapWnd::CMapWnd(CWindow* parent, const CString& path) : CPanelWnd(parent, path, true)
{
    SetFlag(kTransparent, false);
    // Typed characters stop at the first window that takes them: without this the map
    // screen's own keys never arrive.
    SetFlag2(kAcceptsKeys, true);
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path))
            m_menu = new (std::nothrow) CMenuWnd(this, "MainMenu");
        UIReader.PopPos();
    }
    CreatePanels();
    if (m_provinceDetails != nullptr)
        m_provinceRect = m_provinceDetails->GetRequestedRect();
    if (m_armyDetails != nullptr)
        m_armyRect = m_armyDetails->GetRequestedRect();
    if (m_castleDetails != nullptr)
        m_castleRect = m_castleDetails->GetRequestedRect();
    CreateMapFrame();
    PlaceFreshPanels();
    for (int32_t mode : {kModeMap, kModeDomain, kModeAIInfo, kModeRecruit})
        ShowGroup(mode, false);
    m_mode = kModeMap;
    BindEventDelegate(m_tapTimer.Handler, this, &CMapWnd::OnTapTimer);
    BindEventDelegate(m_actionTimer.Handler, this, &CMapWnd::OnActionTimer);
}

CMapWnd::~CMapWnd()
{
    CMessageWnd::ClearPlacementHook(this);
    // The hide handler needs the map view: it runs while the window is still whole.
    Teardown();
    CGameSession::EndGame();
    HotKeySignal.Disconnect(m_hotKey);
    // The session keeps the game-end hook past EndGame; only this window's own goes.
    if (dynamic_cast<CEventDelegate<CMapWnd, void, uint8_t, CPlayer*>*>(g_onGameEnd) != nullptr)
        ReleaseDelegate(g_onGameEnd);
    ReleaseEventHooks();
}

void CMapWnd::SetNewGameOptions(const NewGameOptions& options)
{
    m_options.scenario = options.scenario;
    m_options.mission = options.mission;
    m_options.difficulty = options.difficulty;
    m_options.reserved = options.reserved;
    m_options.humans = options.humans;
}

void CMapWnd::OnShow()
{
    CPanelWnd::OnShow();
    CMessageWnd::SetPlacementHook(this, &CMapWnd::MessageBoxPlacement);
    // The game runs only inside the modal run the application gives the window.
    if (!IsModal())
        return;
    CWindowWatch watch(this);
    SetMode(kModeAIInfo, false);
    if (m_mapFrame != nullptr) {
        m_mapFrame->SetMapPalette(true);
        m_mapFrame->Show(true, false);
    }
    if (m_resumed) {
        CGameSession::RunTurns();
    } else {
        Invalidate(UnsetRect, true);
        Prefs.LastMissionA = m_options.scenario;
        Prefs.LastMissionB = m_options.mission;
        CGameSession::TurnLoop();
    }
    if (!watch.IsAlive())
        return;
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);
    OnTurnLoopEnded();
    EndModal();
}

void CMapWnd::OnHide()
{
    CPanelWnd::OnHide();
    CMessageWnd::ClearPlacementHook(this);
    // The application shows the screen again when it is back at the front end.
    if (CWindow* screen = CWindowMgr::GetScreenWnd(); screen != nullptr && screen->IsVisible())
        screen->Show(false, false);
    if (m_mapFrame != nullptr) {
        m_mapFrame->PauseBlink(true);
        m_mapFrame->Show(false, false);
    }
    // The castle panel points into the world that EndGame frees; a later paint must not read it.
    if (m_castleView != nullptr)
        m_castleView->ClearCastle();
    CGameSession::EndGame();
    if (m_mapFrame != nullptr) {
        m_mapFrame->UnloadMap();
        m_mapFrame->SetMapPalette(false);
    }
}

bool CMapWnd::MessageBoxPlacement(CWindow* owner, int32_t height, Rect& centreIn, Rect& cover)
{
    auto* map = static_cast<CMapWnd*>(owner);
    if (map == nullptr || !map->IsVisible())
        return false;
    auto shown = [](const CWindow* panel) {
        return panel != nullptr && panel->IsVisible() && panel->GetWindowRect().IsSet();
    };
    // A top panel standing as a column at the right (landscape), however short the bottom
    // panels leave it; across the top (portrait) a centred box keeps clear of it by itself.
    const CWindow* column = nullptr;
    for (const CWindow* panel : {map->m_mapTop, map->m_domainTop, map->m_recruitTop}) {
        if (!shown(panel))
            continue;
        const Rect& r = panel->GetWindowRect();
        if (r.GetLeft() > 0)
            column = panel;
    }
    if (column == nullptr)
        return false;
    Rect side = column->GetWindowRect();
    // Bottom panels lying over the column's foot: it shows down to the highest of them.
    for (const CWindow* panel : {map->m_infoPanel, map->m_campArmy, map->m_domainInfo, map->m_aiInfo, map->m_recruitAction}) {
        if (!shown(panel))
            continue;
        const Rect& r = panel->GetWindowRect();
        if (r.GetTop() > side.GetTop() && r.GetLeft() <= side.GetRight() && r.GetRight() >= side.GetLeft())
            side.SetBottom(std::min(side.GetBottom(), r.GetTop() - 1));
    }
    if (side.GetLeft() <= 0)
        return false;
    centreIn = Rect(0, side.GetTop(), side.GetLeft() - 1, side.GetBottom());
    cover = side;
    // A box taller than the column ends on a bottom panel at the foot of the row it would
    // cut, and at the panel's foot where less than a row of it would show: the stubs of a
    // row's buttons under a box read as a fault.
    constexpr int32_t kPanelRow = 20;
    if (height > side.Height()) {
        int32_t foot = side.GetTop() + height - 1;
        const Point origin = map->ClientToScreen(Rect(0, 0, 0, 0)).TopLeft();
        for (const CWindow* panel : {map->m_infoPanel, map->m_campArmy, map->m_domainInfo, map->m_aiInfo, map->m_recruitAction}) {
            if (!shown(panel))
                continue;
            const Rect& r = panel->GetWindowRect();
            if (foot < r.GetTop() || foot >= r.GetBottom())
                continue;
            for (const CWindow* row = panel->GetFirstChild(); row != nullptr; row = row->GetNextSibling()) {
                if (!shown(row))
                    continue;
                const Rect at = panel->ClientToScreen(row->GetWindowRect()).OffsetNeg(origin);
                if (at.GetTop() <= foot && foot < at.GetBottom())
                    foot = at.GetBottom();
            }
            if (r.GetBottom() - foot < kPanelRow)
                foot = r.GetBottom();
        }
        cover.SetBottom(foot);
    }
    return true;
}

void CMapWnd::DestroyDialogs()
{
    // The castle information window first: its member would dangle after the sweep.
    DestroyRequestDialogs();
    // Then whatever else the window opened besides its own map user interface.
    CWindow* keep[] = {m_menu,      m_mapFrame,   m_mapTop,  m_campArmy,   m_infoPanel,
                       m_domainTop, m_domainInfo, m_aiInfo,  m_recruitTop, m_recruitAction};
    CGrowArray<CWindow*> doomed;
    for (CWindow* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        if (std::find(std::begin(keep), std::end(keep), c) == std::end(keep))
            doomed.Append(&c, 1);
    for (int32_t i = 0; i < doomed.GetSize(); ++i) {
        CWindowMgr::RemoveModal(doomed[i]);
        delete doomed[i];
    }
}

CFrameWnd* CMapWnd::MakePanel(CFrameWnd*& panel, const char* name, bool entered)
{
    if (panel == nullptr) {
        panel = new (std::nothrow) CFrameWnd(this, name, entered);
        // Hidden until its mode shows it: the widgets made in a shown panel would each queue
        // a paint, more than the window manager's queue holds, and the map view's own paint
        // after a rebuild would be lost.
        if (panel != nullptr)
            panel->Show(false, false);
    }
    return panel;
}

void CMapWnd::CreatePanels()
{
    if (!UIReader.PushPos())
        return;
    const bool entered = UIReader.Enter(GetPath());
    auto enterPanel = [&](CWindow* panel, const char* name) {
        return panel != nullptr && entered && UIReader.PushPos() && (UIReader.Enter(name) || (UIReader.PopPos(), false));
    };
    auto bind = [this](CWindow* button, void (CMapWnd::*handler)(CWindow*, Point)) {
        if (button != nullptr)
            BindEventDelegate(button->clickDelegate, this, handler);
    };

    // Map mode.
    if (m_mapTop == nullptr && MakePanel(m_mapTop, "MapTopPanel", entered) != nullptr && enterPanel(m_mapTop, "MapTopPanel")) {
        m_mapMenuIcon = new (std::nothrow) CImageWnd(m_mapTop, "IcoMenu", true);
        m_treasury = new (std::nothrow) CIconValueList(m_mapTop, "ResTreasury", true);
        m_btnRecruit = new (std::nothrow) CTextBtn(m_mapTop, "BtnRecruit", true);
        m_btnTurn = new (std::nothrow) CTextBtn(m_mapTop, "BtnTurn", true);
        m_btnDomain = new (std::nothrow) CTextBtn(m_mapTop, "BtnDomain", true);
        UIReader.PopPos();
    }
    if (m_campArmy == nullptr && MakePanel(m_campArmy, "MapCampArmy", entered) != nullptr &&
        enterPanel(m_campArmy, "MapCampArmy")) {
        m_styleIcon = new (std::nothrow) CImageWnd(m_campArmy, "StyleIcon", true);
        m_campArmyCtrl = new (std::nothrow) CSquadStrip(m_campArmy, "ArmyCtrl", true);
        m_btnAction = new (std::nothrow) CTextBtn(m_campArmy, "BtnAction", true);
        m_lblTurns = new (std::nothrow) CLabelWnd(m_campArmy, "LblTurns", true);
        UIReader.PopPos();
    }
    if (m_infoPanel == nullptr && MakePanel(m_infoPanel, "MapInfoPanel", entered) != nullptr &&
        enterPanel(m_infoPanel, "MapInfoPanel")) {
        m_infoPanelHeight = int16_t(m_infoPanel->GetRequestedRect().Height());
        m_provinceDetails = new (std::nothrow) CPanelWnd(m_infoPanel, "ProvinceDetails", true);
        if (m_provinceDetails != nullptr && UIReader.PushPos()) {
            if (UIReader.Enter("ProvinceDetails")) {
                m_rtProvince = new (std::nothrow) CRichTextWnd(m_provinceDetails, "RtProvince", true);
                // Its preset is the format the game's province fills in: blank until then.
                if (m_rtProvince != nullptr)
                    m_rtProvince->SetText(CString(), false);
                m_resProvince = new (std::nothrow) CIconValueList(m_provinceDetails, "ResProvince", true);
                // An income takes the single pictures of the kinds, as a price does.
                if (m_resProvince != nullptr)
                    m_resProvince->flags &= uint8_t(~CIconValueList::kPlural);
                m_btnProvArmy = new (std::nothrow) CTextBtn(m_provinceDetails, "BtnProvArmy", true);
                m_btnCampArmy = new (std::nothrow) CTextBtn(m_provinceDetails, "BtnCampArmy", true);
                if (m_btnProvArmy != nullptr)
                    m_btnProvArmy->mode = CClickable::kToggle;
                if (m_btnCampArmy != nullptr) {
                    m_btnCampArmy->mode = CClickable::kToggle;
                    m_btnCampArmy->SetChecked(true, false);
                }
            }
            UIReader.PopPos();
        }
        UIReader.PopPos();
    }
    // Domain mode.
    if (m_domainTop == nullptr && MakePanel(m_domainTop, "DomainTopPanel", entered) != nullptr &&
        enterPanel(m_domainTop, "DomainTopPanel")) {
        m_domainMenuIcon = new (std::nothrow) CImageWnd(m_domainTop, "IcoMenu", true);
        m_rtDomains = new (std::nothrow) CRichTextWnd(m_domainTop, "RtDomains", true);
        m_btnReturn = new (std::nothrow) CTextBtn(m_domainTop, "BtnReturn", true);
        UIReader.PopPos();
    }
    if (m_domainInfo == nullptr && MakePanel(m_domainInfo, "DomainInfoPanel", entered) != nullptr &&
        enterPanel(m_domainInfo, "DomainInfoPanel")) {
        m_domainPlayer = new (std::nothrow) CRichTextWnd(m_domainInfo, "RtPlayer", true);
        m_provCasl = new (std::nothrow) CRichTextWnd(m_domainInfo, "RtProvCasl", true);
        UIReader.PopPos();
    }
    // AI-info mode.
    if (m_aiInfo == nullptr && MakePanel(m_aiInfo, "AIInfoPanel", entered) != nullptr && enterPanel(m_aiInfo, "AIInfoPanel")) {
        m_aiPlayer = new (std::nothrow) CRichTextWnd(m_aiInfo, "RtPlayer", true);
        if (m_aiPlayer != nullptr)
            m_aiPlayer->SetText(CString(), false);
        UIReader.PopPos();
    }
    // Recruit mode.
    if (m_recruitTop == nullptr && MakePanel(m_recruitTop, "RecruitTopPanel", entered) != nullptr &&
        enterPanel(m_recruitTop, "RecruitTopPanel")) {
        CreateRecruitPanels(m_recruitTop);
        UIReader.PopPos();
    }
    if (m_recruitAction == nullptr && MakePanel(m_recruitAction, "RecruitActionPanel", entered) != nullptr &&
        enterPanel(m_recruitAction, "RecruitActionPanel")) {
        CreateRecruitPanels(m_recruitAction);
        UIReader.PopPos();
    }
    CreateEventWidgets(entered);
    UIReader.PopPos();

    bind(m_btnRecruit, &CMapWnd::OnRecruitMode);
    bind(m_btnDomain, &CMapWnd::OnDomainMode);
    bind(m_btnReturn, &CMapWnd::OnMapMode);
    bind(m_recruitTurn, &CMapWnd::OnMapMode);
    bind(m_btnAction, &CMapWnd::OnAction);
    bind(m_btnProvArmy, &CMapWnd::OnLayoutInfoPanel);
    bind(m_btnCampArmy, &CMapWnd::OnLayoutInfoPanel);
    bind(m_mapMenuIcon, &CMapWnd::OnMenuIcon);
    bind(m_domainMenuIcon, &CMapWnd::OnMenuIcon);
}

void CMapWnd::DestroyPanels()
{
    ForgetRecruitWidgets();
    for (CFrameWnd** panel : {&m_mapTop, &m_campArmy, &m_infoPanel, &m_domainTop, &m_domainInfo, &m_aiInfo, &m_recruitTop,
                              &m_recruitAction}) {
        delete *panel;
        *panel = nullptr;
    }
    m_mapMenuIcon = m_domainMenuIcon = nullptr;
    m_treasury = nullptr;
    m_btnRecruit = m_btnTurn = m_btnAction = m_btnProvArmy = m_btnCampArmy = m_btnReturn = m_recruitTurn = nullptr;
    m_btnDomain = nullptr;
    m_styleIcon = nullptr;
    m_campArmyCtrl = nullptr;
    m_lblTurns = nullptr;
    m_provinceDetails = m_armyDetails = m_castleDetails = nullptr;
    m_rtProvince = m_rtDomains = m_domainPlayer = m_provCasl = m_aiPlayer = m_recruitProvince = nullptr;
    m_resProvince = nullptr;
    ForgetEventWidgets();
}

void CMapWnd::DestroyMapFrame()
{
    delete m_mapFrame;
    m_mapFrame = nullptr;
}

void CMapWnd::ShowGroup(int32_t mode, bool show)
{
    auto showPanel = [](CWindow* panel, bool on) {
        if (panel != nullptr)
            panel->Show(on, false);
    };
    switch (mode) {
    case kModeMap:
        showPanel(m_mapTop, show);
        showPanel(m_infoPanel, show);
        showPanel(m_campArmy, show && (m_btnCampArmy == nullptr || m_btnCampArmy->IsDown()));
        if (m_mapFrame != nullptr)
            m_mapFrame->ShowOrderIcons(show);
        break;
    case kModeDomain:
        showPanel(m_domainTop, show);
        showPanel(m_domainInfo, show);
        break;
    case kModeAIInfo: showPanel(m_aiInfo, show); break;
    case kModeRecruit:
        showPanel(m_recruitTop, show);
        showPanel(m_recruitAction, show);
        break;
    default: break;
    }
}

void CMapWnd::LeaveMode(int32_t mode)
{
    if (mode == kModeRecruit)
        LeaveRecruitMode();
    if (m_mapFrame == nullptr)
        return;
    if (mode == kModeMap) {
        m_mapFrame->dragScrolling = 1;
        m_mapFrame->Select(-1);
    } else if (mode == kModeDomain) {
        for (int32_t i = 0; i < CMapRenderer::kMaxProvinces; ++i)
            m_mapFrame->SetProvinceState(-1, i, false);
    }
}

void CMapWnd::EnterMode(int32_t mode)
{
    if (m_mapFrame == nullptr)
        return;
    switch (mode) {
    case kModeMap:
        LayoutInfoPanel();
        m_mapFrame->SetHalfScale(false, false);
        OnProvinceSelected(SelectedProvince, 1, 0);
        break;
    case kModeDomain:
        m_mapFrame->SetHalfScale(true, false);
        m_domainPlayerId = 255;
        if (const CPlayer* player = GetCurrentPlayer())
            ShowDomain(player->id, false);
        break;
    case kModeAIInfo:
        m_mapFrame->SetHalfScale(true, false);
        // The caption follows the player whose turn it is, not the last army that changed.
        ShowMovingPlayer();
        break;
    case kModeRecruit: EnterRecruitMode(); break;
    default: break;
    }
}

void CMapWnd::SetMode(int32_t mode, bool force)
{
    if (!force && mode == m_mode) {
        // Another player's turn in the same mode: the caption names the new one.
        if (mode == kModeAIInfo)
            ShowMovingPlayer();
        return;
    }
    LeaveMode(m_mode);
    ShowGroup(m_mode, false);
    m_mode = mode;
    ShowGroup(m_mode, true);
    LayoutMapFrame(false);
    EnterMode(m_mode);
    if (m_mapFrame != nullptr)
        m_mapFrame->Invalidate(m_mapFrame->GetClientRect(), false);
}

Rect CMapWnd::MapFrameRect(int32_t mode, CWindow** column) const
{
    Rect r = GetClientRect();
    r.MoveToOrigin();
    auto top = [&](const CWindow* panel, bool onlyVisible) {
        if (panel == nullptr || (onlyVisible && !panel->IsVisible()))
            return;
        const Rect& p = panel->GetWindowRect();
        if (panel->GetAnchor() == kAnchorFullWidth)
            r.SetTop(p.GetBottom() + 1);
        else if (panel->GetAnchor() == kAnchorRightFullHeight || panel->GetAnchor() == kAnchorRight)
            r.SetRight(p.GetLeft() - 1);
    };
    auto bottom = [&](const CWindow* panel, bool onlyVisible) {
        if (panel == nullptr || (onlyVisible && !panel->IsVisible()))
            return;
        if (panel->GetAnchor() == kAnchorBottomFullWidth)
            r.SetBottom(panel->GetWindowRect().GetTop() - 1);
    };
    *column = nullptr;
    switch (mode) {
    case kModeMap:
        *column = m_mapTop;
        top(m_mapTop, true);
        bottom(m_infoPanel, true);
        if (m_campArmy != nullptr && m_campArmy->IsVisible() &&
            (m_campArmy->GetAnchor() == kAnchorBottomFullWidth || m_campArmy->GetAnchor() == kAnchorBottom))
            r.SetBottom(std::min(r.GetBottom(), m_campArmy->GetWindowRect().GetTop() - 1));
        break;
    case kModeDomain:
        *column = m_domainTop;
        top(m_domainTop, false);
        bottom(m_domainInfo, false);
        break;
    case kModeAIInfo: bottom(m_aiInfo, false); break;
    case kModeRecruit:
        *column = m_recruitTop;
        top(m_recruitTop, false);
        bottom(m_recruitAction, false);
        break;
    default: break;
    }
    return r;
}

// A column at the right (landscape) ends where the view ends, above the bottom panels: at
// full height it would lie under them, and once raised by a tap cover their controls.
void CMapWnd::FitColumn(CWindow* column, const Rect& view)
{
    if (column == nullptr || column->GetAnchor() != kAnchorRight)
        return;
    Rect c = column->GetRequestedRect();
    if (view.GetBottom() >= c.GetTop() && c.GetBottom() != view.GetBottom()) {
        c.SetBottom(view.GetBottom());
        column->SetRect(c, column->IsVisible());
    }
}

void CMapWnd::LayoutMapFrame(bool keep)
{
    if (m_mapFrame == nullptr)
        return;
    CWindow* column = nullptr;
    const Rect r = MapFrameRect(m_mode, &column);
    FitColumn(column, r);
    m_mapFrame->keepFlag = keep ? 1 : 0;
    m_mapFrame->SetRect(r, true);
    m_mapFrame->keepFlag = 0;
    if (m_mode == kModeMap && SelectedProvince != 255)
        m_mapFrame->CenterOnProvince(SelectedProvince, keep);
}

bool CMapWnd::InfoPanelLaidOut() const
{
    if (m_infoPanel == nullptr || m_campArmy == nullptr)
        return false;
    return m_btnProvArmy == nullptr || m_btnProvArmy->IsVisible() || m_btnProvArmy->GetAnchor() != 0;
}

void CMapWnd::ArrangeInfoPanel()
{
    int32_t h = m_provinceRect.IsSet() ? m_provinceRect.Height() : 0;
    const bool sections = m_btnProvArmy == nullptr || !m_btnProvArmy->IsVisible() || m_btnProvArmy->IsDown();
    // The garrison's rule goes with it: in the short panel it would lie past the foot.
    if (m_garrisonRule != nullptr)
        m_garrisonRule->Show(sections && m_armyDetails != nullptr && m_armyRect.IsSet(), false);
    for (auto [section, rect] : {std::pair{m_armyDetails, m_armyRect}, std::pair{m_castleDetails, m_castleRect}}) {
        if (section == nullptr)
            continue;
        if (sections && rect.IsSet()) {
            Rect moved = rect;
            moved.Offset(0, h);
            h += rect.Height();
            section->SetRect(moved, false);
            section->Show(true, false);
        } else {
            section->Show(false, false);
        }
    }
    Rect r = m_infoPanel->GetRequestedRect();
    int32_t top = 0;
    if (m_btnCampArmy == nullptr || !m_btnCampArmy->IsVisible() || m_btnCampArmy->IsDown()) {
        m_campArmy->Show(true, false);
        top = -m_campArmy->GetRequestedRect().Height();
    }
    const int32_t height = std::max<int32_t>(m_infoPanelHeight, h + m_infoPanel->GetClientInsets().GetTop() +
                                                                     m_infoPanel->GetClientInsets().GetBottom());
    r.Set(r.GetLeft(), top, r.GetRight(), top + height - 1);
    m_infoPanel->SetRect(r, false);
}

void CMapWnd::LayoutInfoPanel()
{
    if (!InfoPanelLaidOut())
        return;
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);
    m_infoPanel->Show(false, false);
    m_campArmy->Show(false, false);
    ArrangeInfoPanel();
    m_infoPanel->Show(true, false);
    LayoutMapFrame(true);
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(false);
}

// Panels fresh from the description stand as loaded: MapInfoPanel at the foot where the army
// strip goes, its lower sections shown, the landscape column at its loaded height. Placed for
// the loaded button states while still hidden, the first switch to map mode finds them where
// its layout puts them, instead of moving and repainting them twice in one frame (a resumed
// game's first turn overflowed the window messages that way).
void CMapWnd::PlaceFreshPanels()
{
    if (!InfoPanelLaidOut())
        return;
    // A screen rebuilt after a battle is on the screen already: out of it while the panels are
    // shown and moved, none of their paints fills the message ring.
    const bool shown = IsVisible();
    SetFlag(kVisible, false);
    ShowGroup(kModeMap, true);
    ArrangeInfoPanel();
    CWindow* column = nullptr;
    const Rect view = MapFrameRect(kModeMap, &column);
    FitColumn(column, view);
    ShowGroup(kModeMap, false);
    SetFlag(kVisible, shown);
}

void CMapWnd::OnLayoutInfoPanel(CWindow*, Point) { LayoutInfoPanel(); }
void CMapWnd::OnRecruitMode(CWindow*, Point) { SetMode(kModeRecruit, false); }
void CMapWnd::OnDomainMode(CWindow*, Point) { SetMode(kModeDomain, false); }
void CMapWnd::OnMapMode(CWindow*, Point) { SetMode(kModeMap, false); }

void CMapWnd::OnAction(CWindow*, Point) { m_actionTimer.SetFrequency(200); }

void CMapWnd::OnProvincePenDown(int16_t province)
{
    if (province < 0 || province > 254)
        return;
    switch (m_mode) {
    case kModeRecruit: MarkOwnProvince(province, true); break;
    case kModeMap:
    case kModeAIInfo: CGameSession::SelectProvince(uint8_t(province)); break;
    case kModeDomain:
        // A province without owner names nobody: the domain shown stays.
        if (const CProvince* p = g_world ? g_world->GetProvince(province) : nullptr; p != nullptr && p->owner != nullptr)
            ShowDomain(p->owner->id, true);
        break;
    default: break;
    }
}

void CMapWnd::OnProvinceDoubleTap(int16_t province)
{
    m_tapProvince = province;
    m_tapTimer.SetFrequency(200);
}

void CMapWnd::OnTapTimer(CTimerTask*)
{
    m_tapTimer.SetFrequency(0);
    if (m_tapProvince < 0 || m_tapProvince > 254)
        return;
    switch (m_mode) {
    case kModeMap: CGameSession::TapProvince(uint8_t(m_tapProvince)); break;
    case kModeAIInfo: break;
    default: OnProvincePenDown(m_tapProvince); break;
    }
}

void CMapWnd::OnActionTimer(CTimerTask*)
{
    m_actionTimer.SetFrequency(0);
    CGameSession::MapCommand(32);
}

void CMapWnd::OnTreasuryChanged(CResourceSet* set)
{
    if (set != nullptr && m_treasury != nullptr)
        SetResources(*m_treasury, *set, true);
    if (set != nullptr && m_mode == kModeRecruit)
        RefreshRecruitTreasury(*set);
}
