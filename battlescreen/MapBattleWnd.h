#pragma once
// The screen a tactical battle is shown and played on. Its caller builds it, hands it a
// set-up and a resume flag and runs it modally: the whole battle runs inside OnShow, the
// engine pumping frames through a hook while the player's taps, keys and button presses
// reach it. The screen owns the battle view, the command bar with the selected squad's
// panel, the unit-type panel and the battle menu; it installs the battle palette (the field
// palette with both armies' team ramps) while it is shown.
//
// A screen that cannot run (no units palette, an incomplete view, no UI node) says so in an
// error box, binds nothing and answers IsUsable false; its caller settles the battle another
// way.

#include <cstdint>

#include "battlescreen/BattleView.h"
#include "core/Delegate.h"
#include "core/PaletteData.h"
#include "core/Signal.h"
#include "ui/PanelWnd.h"

class CBattleRightPanel;
class CBattleSide;
class CFrameWnd;
class CImageWnd;
class CLabelWnd;
class CMenuWnd;
class CScrollBar;
class CSound;
class CSplitSquadWnd;
class CSquad;
class CTextBtn;
struct BattleCommandFlags;
struct BattleSetup;
struct SplitCountRequest;

class CMapBattleWnd : public CPanelWnd {
public:
    // The battle menu's item ids.
    enum MenuItem : uint16_t { kItemRetreat = 1, kItemBattlePrefs = 2, kItemEndBattle = 3, kItemQuit = 4, kItemHelp = 5,
                               kItemGamePrefs = 20 };

    CMapBattleWnd(CWindow* parent, const CString& path);
    ~CMapBattleWnd() override;

    bool IsUsable() const { return m_usable != 0; }
    CMapBattleWnd* SetSetup(BattleSetup* setup)
    {
        m_setup = setup;
        return this;
    }

    // ---- the window ----
    void Paint(const Rect& dirty) override;
    void OnKey(uint16_t code) override;
    void OnClick(Point p) override;
    void OnDoubleClick(Point p) override;
    // Runs the whole battle.
    void OnShow() override;
    // Ends the battle, brings the palette in use before it back.
    void OnHide() override;

    // The bottom panel at its requested place, reaching down to the view's height.
    int PlaceBottomPanel(CNamedPart* part = nullptr);
    bool LoadBattlePalette();
    void ApplyPlayerColours();
    // A rectangle in view coordinates; unset ones are ignored.
    int InvalidateField(const Rect& r);

    // ---- the engine's hooks ----
    void BindBattleHooks();
    void UnbindBattleHooks();
    int OnPumpFrame();
    int OnCommandFlags(const BattleCommandFlags& flags, uint32_t changed);
    int OnAskSplitCount(SplitCountRequest& request);
    int OnViewReset();
    int ShowSquad(CSquad* squad, uint8_t attacker);
    int OnSquadHit(void* viewKey, int32_t count);
    int OnAttackModeChanged(int32_t mode);
    int OnSideTurnBegins(CBattleSide* side, uint8_t placement);
    int OnHotKey();
    int OnCloseRequest(uint8_t* allow);

    // ---- the command bar ----
    int OnMenu(CWindow* sender, Point p);
    int OnSplit(CWindow* sender, Point p);
    int OnJoin(CWindow* sender, Point p);
    int OnStart(CWindow* sender, Point p);
    int OnAuto(CWindow* sender, Point p);
    int OnBridge(CWindow* sender, Point p);
    int OnGuard(CWindow* sender, Point p);
    int OnTurn(CWindow* sender, Point p);
    int OnInfo(CWindow* sender, Point p);

    // Runs the battle menu's choice (the menu's own run aside); for tests as well.
    void RunMenuChoice(int32_t item);

    CDelegate<>* completion = nullptr; // owned; invoked once the battle has run to its end
    uint8_t resume = 0;                // written by the caller before the modal run

    CBattleView& GetView() { return m_view; }
    Point GetViewOrigin() const { return m_viewOrigin; }
    const PaletteData& GetWorkingPalette() const { return m_working; }
    const PaletteData& GetUnitsPalette() const { return m_units; }
    const PaletteData& GetFieldPalette() const { return m_field; }
    // The field palette's name for the set-up ("BattleSiege" or "BattleTopImgN").
    static CString FieldPaletteName(int32_t fieldKind, uint8_t obstacleSeed);
    // The banner's title and text keys for the side and the phase.
    static void BannerKeys(bool attacker, bool placement, const char*& titleKey, const char*& textKey);
    CSquad* GetInspected() const { return m_inspected; }
    CFrameWnd* GetBottomPanel() const { return m_bottom; }
    CBattleRightPanel* GetRightPanel() const { return m_right; }
    CMenuWnd* GetBattleMenu() const { return m_menu; }
    CSplitSquadWnd* GetSplitWnd() const { return m_split; }
    CWindow* GetCommandWidget(uint32_t bit) const;
    CLabelWnd* GetSquadNameLabel() const { return m_squadName; }
    CImageWnd* GetSquadIcon() const { return m_squadIcon; }
    CLabelWnd* GetSquadLabel() const { return m_squadCount; }
    CImageWnd* GetHpIcon() const { return m_hpIcon; }
    CLabelWnd* GetHpLabel() const { return m_hpLabel; }
    CTextBtn* GetInfoButton() const { return m_info; }

private:
    // Bridge shown, enabled and down as the words say, touched only where they changed.
    void ShowBridge(const BattleCommandFlags& flags);
    // The toggle buttons write their bit of the pressed word before the command.
    void SendToggle(CTextBtn* button, uint32_t bit);
    void SetSquadWidgetsShown(bool shown);
    void ShowSquadNumbers(const CSquad* squad);
    // A question box on the screen; true for the affirmative answer.
    bool Ask(const char* textKey, const char* titleKey);
    // The preferences windows' common end: the whole field repainted on OK, the state refreshed.
    void AfterPrefs(uint16_t result);
    // The battle options' OK, in the frame that closes their window.
    int OnBattlePrefsWritten();
    void DeleteStartSound();

    uint8_t m_usable = 0;
    PaletteData m_units;
    PaletteData m_field;
    PaletteData m_working;
    uint8_t m_workingTable[PaletteData::kSize] = {};
    CBattleView m_view;
    Point m_viewOrigin{0, 0};
    BattleSetup* m_setup = nullptr;
    CSquad* m_inspected = nullptr;
    CFrameWnd* m_bottom = nullptr;
    CImageWnd* m_menuOpener = nullptr;
    CTextBtn* m_splitBtn = nullptr;
    CTextBtn* m_join = nullptr;
    CTextBtn* m_start = nullptr;
    CTextBtn* m_auto = nullptr;
    CTextBtn* m_bridge = nullptr;
    CTextBtn* m_guard = nullptr;
    CTextBtn* m_turn = nullptr;
    CLabelWnd* m_squadName = nullptr;
    CImageWnd* m_squadIcon = nullptr;
    CLabelWnd* m_squadCount = nullptr;
    CImageWnd* m_hpIcon = nullptr;
    CLabelWnd* m_hpLabel = nullptr;
    CTextBtn* m_info = nullptr;
    CBattleRightPanel* m_right = nullptr;
    CMenuWnd* m_menu = nullptr;
    CSplitSquadWnd* m_split = nullptr;
    CSound* m_startSound = nullptr;
    uint8_t m_shownPalette = 0; // the palette was pushed by OnShow
    SignalConnection m_hotKey;
    SignalConnection m_close;
};
