// The map screen's dispatch of the logic's UI requests, the castle information window that
// stays open while the logic goes on, the new-turn message and the battles.

#include <new>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "battlescreen/MapBattleWnd.h"
#include "battlescreen/QuickBattle.h"
#include "core/CheckedFormat.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "dialogs/CastleInfoWnd.h"
#include "mapscreen/MapRequestTable.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "strategy/UiRequests.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Player.h"

void CMapWnd::OnGameEvent(int32_t id, void* record)
{
    // Once the game is being left its screen is hidden or about to be: a dialog would wait for
    // a tap nobody can give. The record keeps the answer its sender preset.
    if (IsLeavingGame()) {
        // An unanswered defence gives the province up: what the game settles from it is not kept.
        if (id == kUiReqDefence)
            KeepSaveThroughQuit();
        return;
    }
    RunRequest(id, record);
}

void CMapWnd::RunRequest(int32_t id, void* record)
{
    const MapRequestRow* row = MapRequestRowOf(id);
    if (row == nullptr || row->run == nullptr)
        return;
    const bool wasPaused = m_mapFrame == nullptr || m_mapFrame->IsBlinkPaused();
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);
    // A full position stack shows nothing.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(GetPath())) {
            // A castle confirmation runs above the castle information window, which has to
            // leave the modal stack meanwhile.
            const bool castleShown = row->aboveCastleInfo != 0 && m_castleInfo != nullptr && m_castleInfo->IsVisible();
            if (castleShown)
                CWindowMgr::RemoveModal(m_castleInfo);
            row->run(*this, *row, record);
            // A closed defence question reads as giving the province up, and the game would
            // go on to settle the attack, perhaps to the player's end.
            if (id == kUiReqDefence && IsLeavingGame())
                KeepSaveThroughQuit();
            if (castleShown && m_castleInfo != nullptr) {
                CWindowMgr::PushModal(m_castleInfo);
                if (id == kUiReqDemolishCastle && record != nullptr && static_cast<DemolishRequest*>(record)->confirmed)
                    m_castleInfo->Show(false, true);
                else
                    m_castleInfo->Refresh();
            }
        }
        UIReader.PopPos();
    }
    // The castle information window resumes the blinking when it hides; one that could not be
    // shown leaves it to this handler.
    const bool castleOpen = id == kUiReqCastleInfo && m_castleInfo != nullptr && m_castleInfo->IsVisible();
    if (!wasPaused && !castleOpen && m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(false);
}

void CMapWnd::ShowCastleInfoWnd(CastleInfoRequest* request)
{
    if (m_castleInfo == nullptr) {
        m_castleInfo = new (std::nothrow) CCastleInfoWnd(this, "CastleInfoWnd");
        if (m_castleInfo == nullptr)
            return;
        if (!m_castleInfo->IsNodeLoaded()) {
            ErrorBox("UI description missing: " + m_castleInfo->GetNodePath());
            delete m_castleInfo;
            m_castleInfo = nullptr;
            return;
        }
        BindEventDelegate(m_castleInfo->hideDelegate, this, &CMapWnd::OnCastleInfoHidden);
    }
    m_castleInfo->Fill(request);
    m_castleInfo->Show(true, true);
    // Once on the stack, however often it is asked for.
    CWindowMgr::RemoveModal(m_castleInfo);
    CWindowMgr::PushModal(m_castleInfo);
    m_castleInfo->BringToFront(true);
}

void CMapWnd::OnCastleInfoHidden(CWindow* window)
{
    CWindowMgr::RemoveModal(window);
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(false);
}

void CMapWnd::DestroyRequestDialogs()
{
    if (m_castleInfo == nullptr)
        return;
    CCastleInfoWnd* castleInfo = m_castleInfo;
    m_castleInfo = nullptr;
    ReleaseDelegate(castleInfo->hideDelegate); // its hide must not resume a blink being torn down
    CWindowMgr::RemoveModal(castleInfo);
    delete castleInfo;
}

void CMapWnd::ShowPlayerTurnMessage(const PlayerTurnRequest& request)
{
    const CPlayer* player = request.player;
    if (player == nullptr)
        return;
    const bool out = request.finished != 0;
    const CString titleFormat = CUIMgr::Translate(CString(out ? "PlrInvFinishT" : "PlrTurnT"));
    const CString textFormat = CUIMgr::Translate(CString(out ? "PlrInvFinishM" : "PlrTurnM"));
    const CString title = FormatChecked(titleFormat.c_str(), {int32_t(CGameSession::HumanPlayerNumber(player))});
    const CString text =
        FormatChecked(textFormat.c_str(), {int32_t(player->colour) + 1, player->name, int32_t(player->hero.battle),
                                           int32_t(player->hero.builder), int32_t(player->hero.stealth),
                                           int32_t(CGameSession::GetTurnNumber())});
    auto* box = new (std::nothrow) CMessageWnd(this);
    if (box == nullptr)
        return;
    box->ShowLocalized(text, title, request.severalHumans != 0 ? 1 : 0, CString("/Sounds/new_turn"), true);
    delete box;
}

bool CMapWnd::TeardownMapInterface()
{
    bool palette = false;
    if (m_mapFrame != nullptr) {
        palette = m_mapFrame->IsPaletteOn();
        m_halfScaleKept = m_mapFrame->GetRenderer().IsHalfScale() ? 1 : 0;
        m_mapFrame->PauseBlink(true);
        m_mapFrame->Show(false, false);
    }
    DestroyDialogs();
    DestroyMapFrame();
    DestroyPanels();
    return palette;
}

void CMapWnd::RebuildMapInterface(bool mapPalette)
{
    CreatePanels();
    if (m_mapFrame != nullptr)
        return;
    CreateMapFrame();
    PlaceFreshPanels();
    for (int32_t mode : {kModeMap, kModeDomain, kModeAIInfo, kModeRecruit})
        ShowGroup(mode, false);
    if (m_mapFrame == nullptr)
        return;
    m_mapFrame->LoadMap(CGameSession::GetMissionPath());
    if (mapPalette)
        m_mapFrame->SetMapPalette(true);
    RelayoutMapFrame();
    ShowGroup(m_mode, true);
    LayoutMapFrame(false);
    // A small display never goes back to full scale once at half: a new view starts at full
    // and would show the map zoomed in.
    if (m_halfScaleKept)
        m_mapFrame->SetHalfScale(true, false);
    EnterMode(m_mode);
    OnProvinceSelected(SelectedProvince, 1, 1);
    RefillPanels();
}

void CMapWnd::RefillPanels()
{
    // The new panels show their templates until the game tells them what to show; in the
    // middle of a turn it would not tell them again.
    CPlayer* player = GetCurrentPlayer();
    if (g_world == nullptr || player == nullptr)
        return;
    OnTreasuryChanged(&player->treasury);
    if (SelectedProvince < g_world->GetProvinceCount())
        CGameSession::RefreshProvinceActions(SelectedProvince);
    CGameSession::RefreshPlayerPanels();
    OnMovePointsChanged();
}

void CMapWnd::StartMapBattle(BattleSetup* setup, uint8_t resume)
{
    if (setup == nullptr)
        return;
    const bool palette = TeardownMapInterface();
    if (UIReader.PushPos()) {
        if (UIReader.Enter(GetPath()))
            m_battleWnd = new (std::nothrow) CMapBattleWnd(this, "MapBattleWnd");
        UIReader.PopPos();
    }
    if (m_battleWnd != nullptr && m_battleWnd->IsUsable()) {
        BindEventDelegate(m_battleWnd->completion, this, &CMapWnd::OnBattleFinished);
        m_battleWnd->SetSetup(setup);
        m_battleWnd->resume = resume;
        m_battleWnd->DoModal();
        delete m_battleWnd;
        m_battleWnd = nullptr;
    } else {
        // A screen that cannot run has said why; the battle is fought without it.
        delete m_battleWnd;
        m_battleWnd = nullptr;
        CQuickBattle battle;
        BindEventDelegate(battle.completion, this, &CMapWnd::OnBattleFinished);
        battle.SetSetup(setup)->Run(resume);
    }
    const bool leaving = IsLeavingGame();
    if (leaving) {
        if (CWindow* screen = CWindowMgr::GetScreenWnd())
            screen->Show(false, false);
    }
    RebuildMapInterface(palette);
    if (m_btnProvArmy != nullptr && !m_btnProvArmy->IsVisible())
        LayoutInfoPanel();
    SetMode(kModeAIInfo, false);
    if (leaving || m_mapFrame == nullptr)
        return;
    m_mapFrame->Show(true, false);
    m_mapFrame->Invalidate(UnsetRect, true);
    CoreFrame();
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(false);
}

bool CMapWnd::HasPersonSide(const BattleSetup& setup)
{
    return (setup.attacker != nullptr && setup.attacker->human != 0) ||
           (setup.defender != nullptr && setup.defender->human != 0);
}

void CMapWnd::StartQuickBattle(BattleSetup* setup, uint8_t resume)
{
    if (setup == nullptr)
        return;
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);
    CMessageWnd* box = nullptr;
    if (HasPersonSide(*setup)) {
        box = new (std::nothrow) CMessageWnd(this);
        if (box != nullptr) {
            box->Show(CUIMgr::Translate(CString("QuickBtlM")), CString("QuickBtlT"), 4, CString(), false);
            CoreFrame();
        }
    }
    auto* battle = new (std::nothrow) CQuickBattle;
    if (battle != nullptr) {
        BindEventDelegate(battle->completion, this, &CMapWnd::OnBattleFinished);
        battle->SetSetup(setup)->Run(resume);
    }
    if (box != nullptr) {
        box->CWindow::Show(false, false);
        delete box;
    }
    if (IsLeavingGame()) {
        if (CWindow* screen = CWindowMgr::GetScreenWnd())
            screen->Show(false, false);
    } else {
        // As after a battle on its own screen: the panels stayed up through the battle and
        // must show what it left (a besieged castle's row) from the next frame on.
        RefillPanels();
        CoreFrame();
        if (m_mapFrame != nullptr)
            m_mapFrame->PauseBlink(false);
    }
    delete battle;
}

void CMapWnd::OnBattleFinished()
{
    if (g_battleEndState != kBattleAborted)
        return;
    KeepSaveThroughQuit();
    CGameSession::RequestLeave();
}
