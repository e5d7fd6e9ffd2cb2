#pragma once
// The strategic map screen: the scrolling map view and four groups of panels around it, one
// group a mode (0 map, 1 domain, 2 computer player's turn, 3 recruit). A mode decides which
// panels are shown and where the map view ends.

#include <cstdint>

#include "core/CString.h"
#include "core/Signal.h"
#include "core/TimerTask.h"
#include "strategy/GameSession.h"
#include "ui/PanelWnd.h"
#include "world/Army.h"

class CButton;
class CFrameWnd;
class CIconValueList;
class CIconWnd;
class CImageWnd;
class CLabelWnd;
class CMapView;
class CMenuWnd;
class CPlayer;
class CResourceSet;
class CRichTextWnd;
class CScrollBar;
class CSquad;
class CSquadStrip;
class CTextBtn;
class CCastleInfoWnd;
class CCastleView;
class CMapBattleWnd;
class CPlayer;
class CProvince;
struct BattleSetup;
struct CastleInfoRequest;
struct PlayerTurnRequest;

class CMapWnd : public CPanelWnd {
public:
    enum Mode : int32_t { kModeMap = 0, kModeDomain = 1, kModeAIInfo = 2, kModeRecruit = 3 };

    CMapWnd(CWindow* parent, const CString& path);
    ~CMapWnd() override;

    void SetMode(int32_t mode, bool force);
    int32_t GetMode() const { return m_mode; }

    void CreatePanels();
    void DestroyPanels();
    void CreateMapFrame();
    void DestroyMapFrame();
    void LayoutMapFrame(bool keep);
    void RelayoutMapFrame() { LayoutMapFrame(true); }
    void LayoutInfoPanel();

    // Recruit mode ----------------------------------------------------------------------
    // Recruits ordered for the guardian armies of the marked own provinces: a unit type picked
    // with a squad button, the units per marked province set with the slider, paid at once and
    // spread one unit per province and pass from the highest province index down. The army
    // copy stands for the unit types: its squad i's pending recruits hold possible(i), what
    // can still be ordered of type i.
    static constexpr int32_t kSquadButtons = 4;
    // Builds the widgets of RecruitTopPanel or RecruitActionPanel, the reader at its node.
    void CreateRecruitPanels(CFrameWnd* panel);
    void EnterRecruitMode();
    void LeaveRecruitMode();
    void BuildSquadButtons();
    void UpdateOrderLimits();
    void SelectRecruitSquad(int16_t index, bool redraw);
    void RefreshRecruitCounts(bool full, bool redraw);
    void OnRecruitScrollChanged(CScrollBar* bar);
    void OnRecruitScrollCommitted(CScrollBar* bar);
    void SetOrderTotal(int32_t type, int32_t wanted);
    void ClearMarks(bool redraw);
    void MarkProvince(int32_t province, bool mark, bool redraw);
    void ShowRecruitProvinces(bool redraw);
    void OnSquadButton(CWindow* button, Point p);
    void OnClearOrders(CWindow* button, Point p);
    void OnSquadInfo(CWindow* button, Point p);
    void OnMarket(CWindow* button, Point p);
    void OnProvinceDragOver(int16_t province);
    // A tap (alone: the only mark) or a drag onto a province marks it when it is the recruiting
    // player's; other provinces change nothing.
    void MarkOwnProvince(int16_t province, bool alone);
    // The treasury hook's part in recruit mode: the panel's treasury, the limits, the counts.
    void RefreshRecruitTreasury(const CResourceSet& treasury);
    // Sums over the marked own provinces' guardian squads of a type: pending recruits and
    // units; what can still be ordered; every marked province, own or not.
    int32_t OrderedRecruits(int32_t type) const;
    int32_t PresentUnits(int32_t type) const;
    int32_t PossibleRecruits(int32_t type) const;
    int32_t MarkedCount() const;

    CPlayer* GetRecruitingPlayer() const { return m_recruitingPlayer; }
    const CArmy& GetRecruitArmy() const { return m_recruitArmy; }
    int32_t GetSquadButtonCount() const { return m_squadButtons.GetSize(); }
    CIconWnd* GetSquadButton(int32_t i) const;
    int16_t GetSelectedSquad() const { return m_selectedSquad; }
    CScrollBar* GetRecruitScroll() const { return m_scrRecruit; }
    CLabelWnd* GetRecruitValue() const { return m_lblRecrVal; }
    CLabelWnd* GetRecruitSquadName() const { return m_lblSquadName; }
    CRichTextWnd* GetRecruitProvince() const { return m_recruitProvince; }
    CIconValueList* GetRecruitTreasury() const { return m_recruitTreasury; }
    CIconValueList* GetRecruitCost() const { return m_recruitCost; }
    CImageWnd* GetRecruitSquadIcon() const { return m_icoSquad; }
    CTextBtn* GetMarketButton() const { return m_btnMarket; }
    CTextBtn* GetApplyButton() const { return m_btnApply; }
    CTextBtn* GetClearButton() const { return m_btnClear; }
    CTextBtn* GetSquadInfoButton() const { return m_btnInfo; }
    CTextBtn* GetRecruitTurnButton() const { return m_recruitTurn; }

    // Button handlers.
    void OnLayoutInfoPanel(CWindow* button, Point p);
    void OnRecruitMode(CWindow* button, Point p);
    void OnDomainMode(CWindow* button, Point p);
    void OnMapMode(CWindow* button, Point p);
    void OnAction(CWindow* button, Point p);

    // Game-event hooks.
    void OnSetMapMode(int32_t mode) { SetMode(mode, false); }
    void OnTreasuryChanged(CResourceSet* set);

    // Map view events, routed by the mode; a double tap and the move action wait for the
    // next task step, so they never run inside the tap that asked for them.
    void OnProvincePenDown(int16_t province);
    void OnProvinceDoubleTap(int16_t province);
    void OnTapTimer(CTimerTask* timer);
    void OnActionTimer(CTimerTask* timer);
    CTimerTask& GetTapTimer() { return m_tapTimer; }
    CTimerTask& GetActionTimer() { return m_actionTimer; }

    CMapView* GetMapFrame() const { return m_mapFrame; }
    CMenuWnd* GetMenu() const { return m_menu; }
    CFrameWnd* GetMapTopPanel() const { return m_mapTop; }
    CFrameWnd* GetMapCampArmy() const { return m_campArmy; }
    CFrameWnd* GetMapInfoPanel() const { return m_infoPanel; }
    CFrameWnd* GetDomainTopPanel() const { return m_domainTop; }
    CFrameWnd* GetDomainInfoPanel() const { return m_domainInfo; }
    CFrameWnd* GetAIInfoPanel() const { return m_aiInfo; }
    CFrameWnd* GetRecruitTopPanel() const { return m_recruitTop; }
    CFrameWnd* GetRecruitActionPanel() const { return m_recruitAction; }
    CTextBtn* GetProvArmyButton() const { return m_btnProvArmy; }
    CTextBtn* GetCampArmyButton() const { return m_btnCampArmy; }
    int16_t GetInfoPanelHeight() const { return m_infoPanelHeight; }

    // Game events and requests ------------------------------------------------------------
    // The hooks the logic fires, bound by CreateMapFrame; the requests it sends; the battles
    // it asks for.
    void OnPumpFrame();
    void OnCustomizePlayer(CPlayer* player);
    void OnPlayerArmyChanged(CArmy* army);
    // The AI-info caption names the current player.
    void ShowMovingPlayer();
    void OnMoveActionChanged(uint16_t code);
    void OnOperationActionChanged(uint16_t code);
    void OnCastleActionChanged(uint16_t code);
    void OnProvinceInfoChanged(CProvince* province);
    void ShowOwnProvinceInfo(CProvince* province);
    void ShowForeignProvinceInfo(CProvince* province);
    void OnProvinceSelected(uint8_t index, uint8_t centre, uint8_t redraw);
    // Ids not below the player count (the 255 of a province without owner) change nothing.
    void ShowDomain(uint8_t id, bool redraw);
    void FillDomainInfo(CPlayer* player);
    void OnBattleRequested(BattleSetup* setup, uint8_t quick);
    void OnResumeBattleRequested(BattleSetup* setup, uint8_t quick);
    void OnMovePointsChanged();
    void OnEndTurn(CWindow* button, Point p);
    void OnOperationAction(CWindow* button, Point p);
    void OnCastleAction(CWindow* button, Point p);
    void OnRelations(CWindow* button, Point p);

    // A request of the logic: its dialog filled from the record, run and read back. Ids
    // outside the table change nothing.
    void OnGameEvent(int32_t id, void* record);
    void ShowCastleInfoWnd(CastleInfoRequest* request);
    void OnCastleInfoHidden(CWindow* window);
    void ShowPlayerTurnMessage(const PlayerTurnRequest& request);
    void StartMapBattle(BattleSetup* setup, uint8_t resume);
    void StartQuickBattle(BattleSetup* setup, uint8_t resume);
    void OnBattleFinished();
    // The map user interface goes around a battle or a game-end window and comes back from
    // the description: dialogs, view and panels deleted; panels, view, blocks, the current
    // mode, the selection and what the game shows in the panels again (the caller shows the
    // view). The teardown tells whether the map palette was on; the rebuild puts it on again
    // when asked, and keeps the scale the view had.
    bool TeardownMapInterface();
    void RebuildMapInterface(bool mapPalette);
    void RefillPanels();
    // The dialogs that outlive their request (the castle information window).
    void DestroyRequestDialogs();

    CCastleInfoWnd* GetCastleInfoWnd() const { return m_castleInfo; }
    CMapBattleWnd* GetBattleWnd() const { return m_battleWnd; }
    CPanelWnd* GetArmyDetails() const { return m_armyDetails; }
    CPanelWnd* GetCastleDetails() const { return m_castleDetails; }
    CTextBtn* GetActionButton() const { return m_btnAction; }
    CTextBtn* GetOperationButton() const { return m_btnOperation; }
    CTextBtn* GetCastleButton() const { return m_btnCastleAction; }
    CSquadStrip* GetCampArmyStrip() const { return m_campArmyCtrl; }
    CSquadStrip* GetGuardStrip() const { return m_guardCtrl; }
    CCastleView* GetCastleView() const { return m_castleView; }
    CImageWnd* GetStyleIcon() const { return m_styleIcon; }
    CImageWnd* GetMoveIcon() const { return m_icoTurns; }
    CLabelWnd* GetMoveLabel() const { return m_lblTurns; }
    CRichTextWnd* GetProvinceCaption() const { return m_rtProvince; }
    CIconValueList* GetProvinceIncome() const { return m_resProvince; }
    CRichTextWnd* GetAIPlayer() const { return m_aiPlayer; }
    CRichTextWnd* GetDomainPlayer() const { return m_domainPlayer; }
    CRichTextWnd* GetDomainSkills() const { return m_rtSkills; }
    CRichTextWnd* GetDomainCounts() const { return m_provCasl; }
    CIconValueList* GetDomainIncome() const { return m_domainIncome; }
    CWindow* GetDomainHidden(int32_t i) const { return i >= 0 && i < kDomainHidden ? m_domainHidden[i] : nullptr; }
    uint8_t GetDomainPlayerId() const { return m_domainPlayerId; }
    const CArmy& GetForeignArmy() const { return m_foreignArmy; }

    bool IsAutosaveAllowed() const { return m_autosaveAllowed != 0; }
    void ForbidAutosave() { m_autosaveAllowed = 0; }
    // A quit while an attack is being settled: whatever the game makes of it afterwards is
    // neither saved nor, should it end the game, allowed to delete the save.
    void KeepSaveThroughQuit()
    {
        m_autosaveAllowed = 0;
        m_saveKept = 1;
    }
    bool IsSaveKept() const { return m_saveKept != 0; }

    // Game start, menu and end ----------------------------------------------------------
    // The window's part in a game: the options of a new game, the start (a mission or a
    // save), the turn loop inside OnShow, the session released by OnHide, the in-game menu
    // and the hot key, the autosave, and the victory and defeat windows with the map user
    // interface torn down around them.
    void SetNewGameOptions(const NewGameOptions& options);
    const NewGameOptions& GetNewGameOptions() const { return m_options; }
    // False when the game cannot be shown (the session is released again).
    bool StartGame(bool load);
    void OnShow() override;
    void OnHide() override;
    void OnKey(uint16_t code) override;
    void Autosave();
    void OnMenuCommand();
    void OnMenuIcon(CWindow* icon, Point p);
    void OnHotKey();
    // The game-end hook: nothing is shown once the game is being left.
    void OnGameEnd(uint8_t victory, CPlayer* player);
    void OnTurnLoopEnded();
    // Every dialog still open: first those that outlive their request (DestroyRequestDialogs),
    // then any other window over the map user interface.
    void DestroyDialogs();
    bool IsResumed() const { return m_resumed != 0; }
    // The save file of the selected slot; empty without a slot.
    static CString AutosavePath();

private:
    // A request's dialog, run whether or not the game is being left.
    void RunRequest(int32_t id, void* record);
    // True when a battle with a window of its own comes while the game is being left: it ends
    // as left, the save kept.
    bool FightsNothingWhileLeaving(const BattleSetup* setup, uint8_t quick);
    // A person plays one of the battle's sides: its quick battle shows its box.
    static bool HasPersonSide(const BattleSetup& setup);
    // The end windows themselves, also for an end the screen decides on while leaving.
    void ShowGameEnd(uint8_t victory, CPlayer* player);
    // The map view's rectangle in a mode: the client rectangle less the mode's panels; the
    // mode's top panel, when it has one, in `column`.
    Rect MapFrameRect(int32_t mode, CWindow** column) const;
    void FitColumn(CWindow* column, const Rect& view);
    // Whether MapInfoPanel follows the army buttons at all: not while BtnProvArmy is hidden
    // and unanchored.
    bool InfoPanelLaidOut() const;
    // The sections and the rectangle MapInfoPanel takes for the army buttons' states, with
    // MapCampArmy shown when its button is down.
    void ArrangeInfoPanel();
    void PlaceFreshPanels();
    // Where a message box opened on the window goes: left of the landscape side column.
    static bool MessageBoxPlacement(CWindow* owner, int32_t height, Rect& centreIn, Rect& cover);
    void ShowGroup(int32_t mode, bool show);
    void LeaveMode(int32_t mode);
    void EnterMode(int32_t mode);
    CFrameWnd* MakePanel(CFrameWnd*& panel, const char* name, bool entered);

    CMapView* m_mapFrame = nullptr;
    int32_t m_mode = kModeMap;
    int16_t m_infoPanelHeight = 0;
    CMenuWnd* m_menu = nullptr;

    CFrameWnd* m_mapTop = nullptr;
    CImageWnd* m_mapMenuIcon = nullptr;
    CIconValueList* m_treasury = nullptr;
    CTextBtn* m_btnRecruit = nullptr;
    CTextBtn* m_btnTurn = nullptr;
    CButton* m_btnDomain = nullptr;
    CFrameWnd* m_campArmy = nullptr;
    CImageWnd* m_styleIcon = nullptr;
    CSquadStrip* m_campArmyCtrl = nullptr;
    CTextBtn* m_btnAction = nullptr;
    CLabelWnd* m_lblTurns = nullptr;
    CFrameWnd* m_infoPanel = nullptr;
    CPanelWnd* m_provinceDetails = nullptr;
    CRichTextWnd* m_rtProvince = nullptr;
    CIconValueList* m_resProvince = nullptr;
    CTextBtn* m_btnProvArmy = nullptr;
    CTextBtn* m_btnCampArmy = nullptr;
    CPanelWnd* m_armyDetails = nullptr;
    CPanelWnd* m_castleDetails = nullptr;
    CImageWnd* m_garrisonRule = nullptr; // HorzLine2, at the garrison's foot

    CFrameWnd* m_domainTop = nullptr;
    CRichTextWnd* m_rtDomains = nullptr;
    CTextBtn* m_btnReturn = nullptr;
    CFrameWnd* m_domainInfo = nullptr;
    CRichTextWnd* m_domainPlayer = nullptr;
    CRichTextWnd* m_provCasl = nullptr;

    CFrameWnd* m_aiInfo = nullptr;
    CRichTextWnd* m_aiPlayer = nullptr;

    CFrameWnd* m_recruitTop = nullptr;
    CTextBtn* m_recruitTurn = nullptr;
    CFrameWnd* m_recruitAction = nullptr;
    CRichTextWnd* m_recruitProvince = nullptr;
    // Recruit mode ----------------------------------------------------------------------
    void ForgetRecruitWidgets();
    CSquad* GuardSquad(int32_t province, int32_t type) const; // of a marked own province
    int32_t RecruitTypes() const; // the buttons, bounded by the army copy
    CImageWnd* m_recruitMenuIcon = nullptr;
    CIconValueList* m_recruitTreasury = nullptr;
    CTextBtn* m_btnMarket = nullptr;
    CTextBtn* m_btnApply = nullptr;
    CTextBtn* m_btnClear = nullptr;
    CLabelWnd* m_lblSquadName = nullptr;
    CIconValueList* m_recruitCost = nullptr;
    CTextBtn* m_btnInfo = nullptr;
    CImageWnd* m_icoSquad = nullptr;
    CScrollBar* m_scrRecruit = nullptr;
    CLabelWnd* m_lblRecrVal = nullptr;
    CPlayer* m_recruitingPlayer = nullptr;
    CArmy m_recruitArmy;
    CGrowArray<CIconWnd*> m_squadButtons; // children of RecruitActionPanel
    int16_t m_selectedSquad = -1;

    Rect m_provinceRect;
    Rect m_armyRect;
    Rect m_castleRect;
    CTimerTask m_tapTimer;
    int16_t m_tapProvince = -1;
    CTimerTask m_actionTimer;

    // Game events and requests ------------------------------------------------------------
    static constexpr int32_t kDomainHidden = 6; // LblRels, IcoRels, IcoArrow, BtnRels, IcoFame, LblFame
    void CreateEventWidgets(bool entered);
    void ForgetEventWidgets();
    void BindEventHooks();
    void ReleaseEventHooks();
    void SetActionButton(CButton* button, uint16_t code, const char* const* images, bool hideWhenImpossible);

    CImageWnd* m_icoTurns = nullptr;
    CSquadStrip* m_guardCtrl = nullptr;
    CTextBtn* m_btnOperation = nullptr;
    CCastleView* m_castleView = nullptr;
    CTextBtn* m_btnCastleAction = nullptr;
    CRichTextWnd* m_rtSkills = nullptr;
    CIconValueList* m_domainIncome = nullptr;
    CWindow* m_domainHidden[kDomainHidden] = {};
    uint8_t m_domainPlayerId = 255;
    CArmy m_foreignArmy; // scratch: a foreign garrison with the owner's army standing in it
    CCastleInfoWnd* m_castleInfo = nullptr;
    CMapBattleWnd* m_battleWnd = nullptr;
    uint8_t m_autosaveAllowed = 1; // cleared when the game may no longer be saved
    uint8_t m_saveKept = 0;
    void* m_boundHooks[20] = {}; // the delegates this window bound, so that it releases only its own
    // Game start, menu and end ----------------------------------------------------------
    void BindGameEndHooks();
    NewGameOptions m_options;
    uint8_t m_resumed = 0;
    uint8_t m_halfScaleKept = 0; // the torn-down view's scale
    CImageWnd* m_domainMenuIcon = nullptr;
    SignalConnection m_hotKey;
};
