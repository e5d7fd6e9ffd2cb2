// The map screen's answers to the game logic's events: the map view and the hooks it binds,
// the panels' contents (treasury, campaign army, action buttons, province and domain
// details, move points) and the battles the logic asks for.

#include <new>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "core/CheckedFormat.h"
#include "core/Core.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "dialogs/CastleInfoWnd.h"
#include "dialogs/DialogKit.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadStrip.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

#include "dialogs/CustPlrWnd.h"
#include "dialogs/RequestDialog.h"

namespace {

// The hooks in the order they are bound; the handler of each. g_onCustomizePlayer is bound
// twice, the second binding replacing the first. The game-end and autosave hooks come with
// their handlers.
template <class F>
void ForEachGameHook(F&& f)
{
    // Every call passes an index into m_boundHooks, the hook variable itself by reference, and the
    // handler. BindEventHooks and ReleaseEventHooks both walk this one list, so each index must
    // stay paired with its hook.
    f(0, g_onPumpFrame, &CMapWnd::OnPumpFrame);
    f(1, g_onCustomizePlayer, &CMapWnd::OnCustomizePlayer);
    f(1, g_onCustomizePlayer, &CMapWnd::OnCustomizePlayer);
    f(2, g_onSetMapMode, &CMapWnd::OnSetMapMode);
    f(3, g_onTreasuryChanged, &CMapWnd::OnTreasuryChanged);
    f(4, g_onPlayerArmyChanged, &CMapWnd::OnPlayerArmyChanged);
    f(5, g_onMoveActionChanged, &CMapWnd::OnMoveActionChanged);
    f(6, g_onOperationActionChanged, &CMapWnd::OnOperationActionChanged);
    f(7, g_onCastleActionChanged, &CMapWnd::OnCastleActionChanged);
    f(8, g_onProvinceInfoChanged, &CMapWnd::OnProvinceInfoChanged);
    f(9, g_onUIRequest, &CMapWnd::OnGameEvent);
    f(10, g_onProvinceSelected, &CMapWnd::OnProvinceSelected);
    f(11, g_onBattleRequested, &CMapWnd::OnBattleRequested);
    f(12, g_onResumeBattleRequested, &CMapWnd::OnResumeBattleRequested);
    f(13, g_onMovePointsChanged, &CMapWnd::OnMovePointsChanged);
}

// Wraps the key in a CString and returns its translation from CUIMgr.
CString Localized(const char* key) { return CUIMgr::Translate(CString(key)); }

// The button images of the action codes' low four bits; null: no image.
const char* const kMoveImages[16] = {nullptr, "Move", "Attack", nullptr, "Transfer"};
// Each table has 16 entries, so any low nibble 0 to 15 indexes inside it. Entries left out of an
// initializer are null, so for example operation code 3 or 9 finds no image and hides its button.
const char* const kOperationImages[16] = {nullptr, nullptr, "Scout", nullptr, "Decease", nullptr, nullptr, nullptr,
                                          "FullTransfer"};
const char* const kCastleImages[16] = {nullptr, "CastleOps", "Robbery"};

} // namespace

// ---- the map view and the bindings ----

void CMapWnd::CreateMapFrame()
{
    // If the view already exists, the function returns before anything else, so a second call
    // neither builds another view nor binds the hooks again. If the reader position cannot be
    // saved, hooks are not bound either.
    if (m_mapFrame != nullptr || !UIReader.PushPos())
        return;
    // The view finds its bars under this window's node.
    if (UIReader.Enter(GetPath())) {
        // With nothrow, a failed allocation leaves m_mapFrame null. The province delegates are
        // then not bound, but the game hooks below still are, and the handlers check m_mapFrame
        // before using it.
        m_mapFrame = new (std::nothrow) CMapView(this, CString());
        if (m_mapFrame != nullptr) {
            m_mapFrame->LoadFrameSkin("MapFrame", false);
            BindEventDelegate(m_mapFrame->provincePenDown, this, &CMapWnd::OnProvincePenDown);
            BindEventDelegate(m_mapFrame->provinceDoubleTap, this, &CMapWnd::OnProvinceDoubleTap);
            BindEventDelegate(m_mapFrame->provinceDragOver, this, &CMapWnd::OnProvinceDragOver);
        }
    }
    // Pops whether or not Enter succeeded, balancing the PushPos in the check above.
    UIReader.PopPos();
    BindEventHooks();
    BindGameEndHooks();
}

void CMapWnd::BindEventHooks()
{
    // The generic lambda takes the hook variable by reference, so BindEventDelegate writes into
    // the global itself. The value it holds afterwards is recorded under its index, so that
    // release can later tell whether the slot still holds this window's binding.
    ForEachGameHook([this](int32_t k, auto*& slot, auto member) {
        BindEventDelegate(slot, this, member);
        m_boundHooks[k] = slot;
    });
}

void CMapWnd::ReleaseEventHooks()
{
    // A slot another window has taken since is left to it.
    ForEachGameHook([this](int32_t k, auto*& slot, auto) {
        // Index 1 comes up twice. The first pass may release and then sets m_boundHooks[1] to
        // null, so on the second pass the comparison fails and nothing is released twice.
        if (slot != nullptr && static_cast<void*>(slot) == m_boundHooks[k])
            ReleaseDelegate(slot);
        // Cleared whether or not the slot was released, so no stale record survives a rebind.
        m_boundHooks[k] = nullptr;
    });
}

// When entered is false, the reader is not at this window's node, and the enter helper then
// refuses every child.
void CMapWnd::CreateEventWidgets(bool entered)
{
    // Called by CreatePanels with the reader at this window's node.
    auto enter = [entered](const char* name) {
        // Pushes the position and enters the child. If Enter fails, the comma expression pops
        // straight back and yields false. On success the caller owns the pop, which is why every
        // successful enter below ends in its own PopPos.
        return entered && UIReader.PushPos() && (UIReader.Enter(name) || (UIReader.PopPos(), false));
    };
    // The parent must exist and the child must not be built yet, so a repeated call adds no
    // duplicate widgets.
    if (m_campArmy != nullptr && m_icoTurns == nullptr && enter("MapCampArmy")) {
        m_icoTurns = new (std::nothrow) CImageWnd(m_campArmy, "IcoTurns", true);
        UIReader.PopPos();
    }
    if (m_infoPanel != nullptr && m_armyDetails == nullptr && enter("MapInfoPanel")) {
        // The pointer is not kept, and nothing in this code refers to this line image again.
        new (std::nothrow) CImageWnd(m_infoPanel, "HorzLine1", true);
        m_garrisonRule = new (std::nothrow) CImageWnd(m_infoPanel, "HorzLine2", true);
        // m_armyDetails also serves as the marker that the whole info-panel block has been built,
        // through the guard above.
        m_armyDetails = new (std::nothrow) CPanelWnd(m_infoPanel, "ArmyDetails", true);
        if (m_armyDetails != nullptr && enter("ArmyDetails")) {
            new (std::nothrow) CImageWnd(m_armyDetails, "StyleIcon", true);
            m_guardCtrl = new (std::nothrow) CSquadStrip(m_armyDetails, "ArmyCtrl", true);
            m_btnOperation = new (std::nothrow) CTextBtn(m_armyDetails, "BtnRecruit", true);
            UIReader.PopPos();
        }
        m_castleDetails = new (std::nothrow) CPanelWnd(m_infoPanel, "CastleDetails", true);
        if (m_castleDetails != nullptr && enter("CastleDetails")) {
            m_castleView = new (std::nothrow) CCastleView(m_castleDetails, "CastleCtrl", true);
            m_btnCastleAction = new (std::nothrow) CTextBtn(m_castleDetails, "BtnCastleCtrl", true);
            UIReader.PopPos();
        }
        // The two action buttons have no picture of their own: hidden until the game gives
        // them an action (SetActionButton).
        for (CTextBtn* button : {m_btnOperation, m_btnCastleAction})
            if (button != nullptr)
                button->Show(false, false);
        // Leaves MapInfoPanel only after the nested ArmyDetails and CastleDetails enters have each
        // been popped.
        UIReader.PopPos();
    }
    if (m_domainInfo != nullptr && m_rtSkills == nullptr && enter("DomainInfoPanel")) {
        new (std::nothrow) CLabelWnd(m_domainInfo, "LblSkills", true);
        new (std::nothrow) CLabelWnd(m_domainInfo, "LblDomain", true);
        // Two labels from one node: the second goes with IcoFame.
        new (std::nothrow) CLabelWnd(m_domainInfo, "LblFame", true);
        // Layout of m_domainHidden: entries 0 to 3 are the relations label, icons and button,
        // which ShowDomain hides. Entries 4 and 5 are the fame icon and second fame label, which
        // FillDomainInfo hides starting at 4.
        m_domainHidden[5] = new (std::nothrow) CLabelWnd(m_domainInfo, "LblFame", true);
        m_domainHidden[0] = new (std::nothrow) CLabelWnd(m_domainInfo, "LblRels", true);
        m_domainHidden[1] = new (std::nothrow) CImageWnd(m_domainInfo, "IcoRels", true);
        m_domainHidden[2] = new (std::nothrow) CImageWnd(m_domainInfo, "IcoArrow", true);
        m_domainHidden[3] = new (std::nothrow) CTextBtn(m_domainInfo, "BtnRels", true);
        m_rtSkills = new (std::nothrow) CRichTextWnd(m_domainInfo, "RtSkills", true);
        m_domainHidden[4] = new (std::nothrow) CImageWnd(m_domainInfo, "IcoFame", true);
        m_domainIncome = new (std::nothrow) CIconValueList(m_domainInfo, "ResTreasury", true);
        UIReader.PopPos();
    }
    // Null buttons are skipped, so a widget that failed to build, or was never built, gets no
    // handler.
    auto bind = [this](CWindow* button, void (CMapWnd::*handler)(CWindow*, Point)) {
        if (button != nullptr)
            BindEventDelegate(button->clickDelegate, this, handler);
    };
    // m_btnTurn is not created here, so it is bound only if built elsewhere before this call.
    bind(m_btnTurn, &CMapWnd::OnEndTurn);
    bind(m_btnOperation, &CMapWnd::OnOperationAction);
    bind(m_btnCastleAction, &CMapWnd::OnCastleAction);
    bind(m_domainHidden[3], &CMapWnd::OnRelations);
}

// Only drops the pointers and deletes nothing. Afterwards the "== nullptr" guards in
// CreateEventWidgets let these children be built again.
void CMapWnd::ForgetEventWidgets()
{
    m_icoTurns = nullptr;
    m_garrisonRule = nullptr;
    m_guardCtrl = nullptr;
    m_btnOperation = nullptr;
    m_castleView = nullptr;
    m_btnCastleAction = nullptr;
    m_rtSkills = nullptr;
    m_domainIncome = nullptr;
    for (CWindow*& w : m_domainHidden)
        w = nullptr;
}

// ---- hook handlers ----

void CMapWnd::OnPumpFrame()
{
    // The game asks for a frame right after changing whose turn is shown: the map's marks
    // must follow before the frame shows them.
    if (m_mapFrame != nullptr)
        m_mapFrame->GetRenderer().SyncMarks();
    // Runs the core frame only after the marks are synced, whether or not a view exists.
    CoreFrame();
}

void CMapWnd::OnCustomizePlayer(CPlayer* player)
{
    // A null player gets no set-up window.
    if (player == nullptr)
        return;
    // The map window is not shown yet: the set-up runs over its parent.
    if (!CheckDialogNode("/Map/MapWnd/CustPlrWnd"))
        return;
    // Parented to GetParent() and run modally, then deleted here once DoModal returns.
    auto* wnd = new (std::nothrow) CCustPlrWnd(GetParent(), "/Map/MapWnd/CustPlrWnd");
    if (wnd == nullptr)
        return;
    wnd->Fill(player);
    wnd->DoModal();
    delete wnd;
}

void CMapWnd::OnPlayerArmyChanged(CArmy* army)
{
    const CPlayer* player = GetCurrentPlayer();
    // Only the map and AI-info modes react; in any other mode the army change is ignored.
    if (m_mode == kModeMap) {
        if (m_styleIcon != nullptr && player != nullptr) {
            CString name;
            // Builds the flag image name from the icon folder, "Flag" and the colour plus one. For
            // example, colour 0 gives the icon path followed by "Flag1".
            name.Format("%sFlag%ld", PathTable[kPathImagesIcons].c_str(), long(player->colour) + 1);
            m_styleIcon->SetImage(name, true);
        }
        if (m_campArmyCtrl != nullptr)
            m_campArmyCtrl->SetArmy(army, false, true, false, false);
    } else if (m_mode == kModeAIInfo) {
        ShowMovingPlayer();
    }
}

void CMapWnd::ShowMovingPlayer()
{
    // Preset 0 of the AI-player caption is filled with the current player's name; nothing happens
    // without a current player.
    if (const CPlayer* player = GetCurrentPlayer())
        ShowPresetWith(m_aiPlayer, 0, {player->name});
}

void CMapWnd::OnMovePointsChanged()
{
    const CPlayer* player = GetCurrentPlayer();
    const CPlayerCtl* controller = GetCurrentPlayerCtl();
    // Move points show only for a current player with a controller and a living army. Otherwise
    // the icon and label are hidden and the label keeps its old text.
    const bool shown = player != nullptr && controller != nullptr && player->army.IsAlive();
    if (shown && m_lblTurns != nullptr) {
        CString text;
        text.Format("%ld", long(controller->GetMovePoints()));
        m_lblTurns->SetText(text, true);
    }
    for (CWindow* w : {static_cast<CWindow*>(m_icoTurns), static_cast<CWindow*>(m_lblTurns)})
        if (w != nullptr)
            w->Show(shown, false);
}

// The code's low four bits choose the image from the table, and bit 0x80 marks the action as
// impossible. For example, 0x82 gives "Attack" on the move button, shown but disabled; the same
// code on the operation button gives "Scout" and hides it.
void CMapWnd::SetActionButton(CButton* button, uint16_t code, const char* const* images, bool hideWhenImpossible)
{
    if (button == nullptr)
        return;
    const char* image = images[code & 0x0F];
    const bool impossible = (code & 0x80) != 0;
    if (image == nullptr || (impossible && hideWhenImpossible)) {
        button->Show(false, false);
        return;
    }
    // The picture is looked up in the button folder.
    const bool pushed = CResourceMgr::PushCurrentDir();
    CResourceMgr::SetCurrentDir(PathTable[kPathImagesBtn]);
    button->SetImage(CString(image), true);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // An impossible action that is not hidden is still shown, but disabled.
    button->Enable(!impossible, true);
    button->Show(true, false);
}

void CMapWnd::OnMoveActionChanged(uint16_t code)
{
    SetActionButton(m_btnAction, code, kMoveImages, false);
    // The selection and the actions on it have settled (the new selection is stored only after
    // the view is told of it): the order icons that follow them are repainted in this frame,
    // not a frame after its present.
    if (m_mapFrame != nullptr)
        m_mapFrame->GetRenderer().SyncMarks();
}
// The operation button hides impossible actions; the castle button below only disables them.
void CMapWnd::OnOperationActionChanged(uint16_t code) { SetActionButton(m_btnOperation, code, kOperationImages, true); }
void CMapWnd::OnCastleActionChanged(uint16_t code) { SetActionButton(m_btnCastleAction, code, kCastleImages, false); }

void CMapWnd::OnProvinceInfoChanged(CProvince* province)
{
    if (province == nullptr)
        return;
    // A province with no owner, or owned by anyone but the current player, gets the foreign view.
    if (province->owner != nullptr && province->owner == GetCurrentPlayer())
        ShowOwnProvinceInfo(province);
    else
        ShowForeignProvinceInfo(province);
}

namespace {

// Preset 0 of the caption takes the province name. Income is the current controller's figure for
// this province and is left untouched when there is no controller.
void ShowProvinceHeader(CRichTextWnd* caption, CIconValueList* income, const CProvince& province)
{
    ShowPresetWith(caption, 0, {province.name});
    const CPlayerCtl* controller = GetCurrentPlayerCtl();
    if (income != nullptr && controller != nullptr)
        SetResources(*income, controller->ProvinceIncome(province.index), true);
}

void ShowCastleOf(CCastleView* view, const CProvince& province, const char* noCastleKey)
{
    if (view == nullptr)
        return;
    // A nonzero castled flag shows the province's castle. Otherwise the translated text of the
    // given key replaces it and the view is cleared.
    if (province.castled != 0) {
        view->SetCastle(&province.castle);
    } else {
        view->SetNoCastleText(Localized(noCastleKey));
        view->ClearCastle();
    }
}

} // namespace

void CMapWnd::ShowOwnProvinceInfo(CProvince* province)
{
    if (province == nullptr)
        return;
    // The strip is given the province's own garrison, with no copy made here.
    ShowProvinceHeader(m_rtProvince, m_resProvince, *province);
    if (m_guardCtrl != nullptr) {
        m_guardCtrl->SetCaption(Localized("NoGrdArmy"));
        m_guardCtrl->SetArmy(&province->garrison, true, true, false, false);
    }
    ShowCastleOf(m_castleView, *province, "NoCastle");
    if (m_castleInfo != nullptr && m_castleInfo->IsVisible())
        m_castleInfo->Refresh();
}

void CMapWnd::ShowForeignProvinceInfo(CProvince* province)
{
    if (province == nullptr)
        return;
    ShowProvinceHeader(m_rtProvince, m_resProvince, *province);
    const CPlayerCtl* controller = GetCurrentPlayerCtl();
    const CPlayer* owner = province->owner;
    // Unowned provinces, and provinces not scouted by the current controller, show neither army
    // nor castle.
    const bool known = owner != nullptr && controller != nullptr && controller->IsScouted(*province);
    if (!known) {
        if (m_guardCtrl != nullptr) {
            m_guardCtrl->SetCaption(Localized("NoGrdArmyInfo"));
            m_guardCtrl->Clear(true);
        }
        if (m_castleView != nullptr) {
            m_castleView->SetNoCastleText(Localized("NoCastleInfo"));
            m_castleView->ClearCastle();
        }
        return;
    }
    // The combined army is kept in a member so that the pointer handed to the strip stays valid
    // after return. It is the garrison plus the owner's field army when that army stands in this
    // province.
    m_foreignArmy.Assign(province->garrison);
    if (owner->armyLocation == int16_t(province->index))
        m_foreignArmy.AddArmy(owner->army);
    if (m_guardCtrl != nullptr) {
        m_guardCtrl->SetCaption(Localized("NoGrdArmy"));
        m_guardCtrl->SetArmy(&m_foreignArmy, true, true, false, false);
    }
    ShowCastleOf(m_castleView, *province, "NoCastle");
}

void CMapWnd::OnProvinceSelected(uint8_t index, uint8_t centre, uint8_t redraw)
{
    if (m_mapFrame == nullptr)
        return;
    // 255 means no province and becomes -1, which is passed to Select. Centring happens only for a
    // real province.
    const int32_t i = index == 255 ? -1 : int32_t(index);
    if (centre != 0 && i != -1)
        m_mapFrame->CenterOnProvince(i, redraw != 0);
    m_mapFrame->Select(i);
}

void CMapWnd::ShowDomain(uint8_t id, bool redraw)
{
    // Asking again for the domain already shown does nothing. The id is stored before the player
    // is fetched, so a null player still blocks a repeat.
    if (g_world == nullptr || int32_t(id) >= g_world->GetPlayerCount() || id == m_domainPlayerId)
        return;
    m_domainPlayerId = id;
    for (int32_t i = 0; i < 4; ++i)
        if (m_domainHidden[i] != nullptr)
            m_domainHidden[i]->Show(false, false);
    CPlayer* player = g_world->GetPlayer(id);
    if (player == nullptr)
        return;
    // Selects and centres on the capital, passing the redraw choice through.
    OnProvinceSelected(player->capital, 1, redraw ? 1 : 0);
    if (m_mapFrame != nullptr) {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            const CProvince* province = g_world->GetProvince(i);
            // Provinces the player owns get state 0 and every other province gets -1, so the view
            // shows only this domain.
            m_mapFrame->SetProvinceState(province != nullptr && province->owner == player ? 0 : -1, i, redraw);
        }
    }
    FillDomainInfo(player);
}

void CMapWnd::FillDomainInfo(CPlayer* player)
{
    // Without a controller for the player, the domain panel is not filled; the relations widgets
    // stay hidden and the map already shows the capital.
    const CPlayerCtl* controller = CPlayerCtl::Of(player);
    if (controller == nullptr)
        return;
    ShowPresetWith(m_domainPlayer, 0, {player->name});
    ShowPresetWith(m_rtSkills, 0,
                   {int32_t(player->hero.battle), int32_t(player->hero.builder), int32_t(player->hero.stealth)});
    for (int32_t i = 4; i < kDomainHidden; ++i)
        if (m_domainHidden[i] != nullptr)
            m_domainHidden[i]->Show(false, false);
    ShowPresetWith(m_provCasl, 0, {int32_t(controller->CountProvinces()), int32_t(controller->CountCastles())});
    if (m_domainIncome != nullptr)
        SetResources(*m_domainIncome, controller->TotalIncome(), true);
}

// Returns true when the battle was skipped. Trace: if the game is not being left, the result is
// false. If it is being left, a quick battle with a null setup or no person side gives false and
// is fought. Any other battle is aborted.
bool CMapWnd::FightsNothingWhileLeaving(const BattleSetup* setup, uint8_t quick)
{
    // A quick battle of computers alone opens nothing: it is fought as ever.
    if (!IsLeavingGame() || (quick != 0 && (setup == nullptr || !HasPersonSide(*setup))))
        return false;
    // No battle opens in a game being left: it ends at once as one left unfinished does, and
    // what the game settles from that is not kept.
    g_battleEndState = kBattleAborted;
    // Sets the aborted end state and keeps the save through the quit, so the settled result is not
    // saved.
    KeepSaveThroughQuit();
    return true;
}

void CMapWnd::OnBattleRequested(BattleSetup* setup, uint8_t quick)
{
    if (FightsNothingWhileLeaving(setup, quick))
        return;
    // The second argument is 0 for a new battle here and 1 in the resume handler; otherwise the
    // two handlers are the same.
    if (quick != 0)
        StartQuickBattle(setup, 0);
    else
        StartMapBattle(setup, 0);
}

void CMapWnd::OnResumeBattleRequested(BattleSetup* setup, uint8_t quick)
{
    if (FightsNothingWhileLeaving(setup, quick))
        return;
    if (quick != 0)
        StartQuickBattle(setup, 1);
    else
        StartMapBattle(setup, 1);
}

// ---- panel buttons ----

void CMapWnd::OnEndTurn(CWindow*, Point) { CGameSession::MapCommand(16); }
// The operation and castle buttons pass command codes 4 and 8 to the session, and End turn passes
// 16.
void CMapWnd::OnOperationAction(CWindow*, Point) { CGameSession::MapCommand(4); }
void CMapWnd::OnCastleAction(CWindow*, Point) { CGameSession::MapCommand(8); }
// Clicking the relations button has no effect.
void CMapWnd::OnRelations(CWindow*, Point) {}
