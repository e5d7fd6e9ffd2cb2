/*
 * Builds and runs the modal battle screen. The constructor loads the units palette and, from the
 * UI node, the bottom command bar, right panel and battle menu, then binds each button to its
 * handler and the battle's hooks. It marks the screen usable only when the node was found and the
 * view is complete. OnShow starts or resumes the battle and installs a working palette: the field
 * palette with both sides' colour ramps copied in. It then runs the battle to its end, invokes
 * completion and ends the modal run; OnHide pops that palette and ends the battle. Clicks and
 * painting reach the battle view shifted by m_viewOrigin.
 */
#include "battlescreen/MapBattleWnd.h"

#include <cstring>
#include <new>

#include "battle/BattleGlobals.h"
#include "battle/BattleInput.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battlescreen/SplitSquadWnd.h"
#include "core/Canvas.h"
#include "core/CheckedFormat.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/Sound.h"
#include "gamewidgets/BattleRightPanel.h"
#include "gamewidgets/MenuWnd.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/PaletteStack.h"
#include "ui/UIReader.h"
#include "widgets/Clickable.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"

namespace {

// Each team ramp is 18 RGB entries. The attacker's goes to palette index 220 and the defender's
// follows at 238. The units palette holds one ramp per colour, 0 to kLastColour.
constexpr int32_t kRampLength = 18;
constexpr int32_t kAttackerRamp = 220;
constexpr int32_t kDefenderRamp = 238;
constexpr int32_t kLastColour = 5;
// Number of plain field palettes; the obstacle seed picks one of them.
constexpr int32_t kFieldVariants = 5;

// Out-of-range colours clamp to 0 or kLastColour, so the ramp offset never passes the sixth ramp
// of the units palette.
int32_t ClampColour(int32_t c)
{
    return c < 0 ? 0 : c > kLastColour ? kLastColour : c;
}

// The engine's error code keeps its low byte only.
void TrimEngineError()
{
    // Example: a pending code 0x1234 is pushed back as 0x34.
    PushEngineError(PopEngineError() & 0xFF);
}

// The frame's title hidden, the client area taking its room.
void HideTitle(CFrameWnd* frame)
{
    frame->SetText(CString(), false);
    frame->LayoutTitle();
    frame->UpdateClientInsets();
}

} // namespace

CMapBattleWnd::CMapBattleWnd(CWindow* parent, const CString& path) : CPanelWnd(parent, path, true)
{
    // m_working points at the screen's own table, so writes to m_workingTable are what UsePalette
    // later installs.
    m_working.data = m_workingTable;
    m_working.size = PaletteData::kSize;
    // The display's palette until the field palette arrives: never black.
    if (CurrentPaletteData.data && CurrentPaletteData.size >= PaletteData::kSize)
        std::memcpy(m_workingTable, CurrentPaletteData.data, PaletteData::kSize);
    SetFlag(kRaiseOnClick, true);
    SetFlag2(kDoubleClick, true);
    SetFlag(kTransparent, false);

    bool unitsLoaded = false;
    // The palettes directory is entered for this load only, and the previous directory is restored
    // only if it was pushed.
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (CResourceMgr::SetCurrentDir(PathTable[kPathPalettes]))
        unitsLoaded = LoadPaletteRes("BattleUnits", m_units);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // Returning here leaves m_usable at 0 and no hooks bound, so the destructor skips the rules'
    // Unload.
    if (!unitsLoaded) {
        ErrorBox("Cannot load units palette");
        TrimEngineError();
        return;
    }

    bool nodeFound = false;
    // Each window is read from the UI node for path, and the bottom panel's children from its own
    // node. A failed allocation leaves its pointer null, and every later use checks it.
    if (UIReader.PushPos()) {
        nodeFound = UIReader.Enter(path);
        if (nodeFound) {
            m_bottom = new (std::nothrow) CFrameWnd(this, "BottomPanel", true);
            if (m_bottom && UIReader.PushPos()) {
                HideTitle(m_bottom);
                UIReader.Enter("BottomPanel");
                m_menuOpener = new (std::nothrow) CImageWnd(m_bottom, "Menu", true);
                m_splitBtn = new (std::nothrow) CTextBtn(m_bottom, "Split", true);
                m_join = new (std::nothrow) CTextBtn(m_bottom, "Join", true);
                m_start = new (std::nothrow) CTextBtn(m_bottom, "Start", true);
                m_auto = new (std::nothrow) CTextBtn(m_bottom, "Auto", true);
                m_bridge = new (std::nothrow) CTextBtn(m_bottom, "Bridge", true);
                m_guard = new (std::nothrow) CTextBtn(m_bottom, "Guard", true);
                m_turn = new (std::nothrow) CTextBtn(m_bottom, "Turn", true);
                m_squadName = new (std::nothrow) CLabelWnd(m_bottom, "LblSquadName", true);
                m_squadIcon = new (std::nothrow) CImageWnd(m_bottom, "IcoSquad", true);
                m_squadCount = new (std::nothrow) CLabelWnd(m_bottom, "LblSquad", true);
                m_hpIcon = new (std::nothrow) CImageWnd(m_bottom, "IcoHP", true);
                m_hpLabel = new (std::nothrow) CLabelWnd(m_bottom, "LblHP", true);
                m_info = new (std::nothrow) CTextBtn(m_bottom, "BtnInfo", true);
                UIReader.PopPos();
            }
            m_right = new (std::nothrow) CBattleRightPanel(this, "RightPanel");
            if (m_right)
                HideTitle(m_right);
            m_menu = new (std::nothrow) CMenuWnd(this, "BattleMenu");
        }
        UIReader.PopPos();
    }
    // The screen counts as usable only with its node found and the view complete, even if some
    // widgets failed to load.
    if (!nodeFound || !m_view.IsComplete()) {
        ErrorBox("Cannot load battle pictures");
        TrimEngineError();
        return;
    }
    m_usable = 1;

    if (m_auto)
        m_auto->BringToFront(false);
    // The view is drawn from the bottom panel's left edge, and clicks and repaints are shifted by
    // this origin.
    if (m_bottom)
        m_viewOrigin = Point(m_bottom->GetWindowRect().GetLeft(), 0);
    // These four buttons toggle; Start, Guard, Turn and Info stay plain buttons.
    for (CTextBtn* toggle : {m_splitBtn, m_join, m_auto, m_bridge})
        if (toggle)
            toggle->mode = CClickable::kToggle;
    // A drawbridge that can only stay lowered leaves Bridge disabled: still drawn down.
    if (m_bridge)
        m_bridge->disabledShowsDown = 1;
    PlaceBottomPanel();

    if (m_menuOpener)
        BindEventDelegate(m_menuOpener->clickDelegate, this, &CMapBattleWnd::OnMenu);
    // Buttons are paired with their handlers in a table, so a button that failed to load is
    // skipped without binding.
    const struct {
        CTextBtn* button;
        int (CMapBattleWnd::*handler)(CWindow*, Point);
    } handlers[] = {
        {m_splitBtn, &CMapBattleWnd::OnSplit}, {m_join, &CMapBattleWnd::OnJoin},   {m_start, &CMapBattleWnd::OnStart},
        {m_auto, &CMapBattleWnd::OnAuto},      {m_bridge, &CMapBattleWnd::OnBridge}, {m_guard, &CMapBattleWnd::OnGuard},
        {m_turn, &CMapBattleWnd::OnTurn},      {m_info, &CMapBattleWnd::OnInfo},
    };
    for (const auto& h : handlers)
        if (h.button)
            BindEventDelegate(h.button->clickDelegate, this, h.handler);
    // The bottom panel is placed again each time it reports loaded.
    if (m_bottom)
        BindFuncDataDelegate(m_bottom->LoadedDelegate, this,
                             +[](CMapBattleWnd* screen, CNamedPart* part) { return screen->PlaceBottomPanel(part); });

    // The rules are loaded only on the usable path, matching the destructor's Unload, which checks
    // m_usable.
    g_battleRules.Load();
    BindBattleHooks();
}

CMapBattleWnd::~CMapBattleWnd()
{
    // Hooks are unbound whether or not the constructor bound them; the rules are unloaded only
    // when m_usable says they were loaded.
    Teardown();
    UnbindBattleHooks();
    if (m_usable)
        g_battleRules.Unload();
    if (m_hotKey.IsConnected())
        HotKeySignal.Disconnect(m_hotKey);
    if (m_close.IsConnected())
        CloseSignal.Disconnect(m_close);
    DeleteStartSound();
    ReleaseDelegate(completion);
}

int CMapBattleWnd::PlaceBottomPanel(CNamedPart*)
{
    if (!m_bottom)
        return 0;
    // The requested right edge is taken as the panel's width.
    const Rect& r = m_bottom->GetRequestedRect();
    const Rect& a = m_bottom->GetWindowRect();
    if (!r.IsSet() || !a.IsSet())
        return 0;
    // Example: requested rect 0,400 with right 640, current bottom 479 and view height 400 give
    // 0,400,640,480.
    const int32_t h = m_view.GetViewHeight();
    m_bottom->SetRect(Rect(r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetRight(), a.GetBottom() + r.GetTop() - h + 1),
                      false);
    return 0;
}

CString CMapBattleWnd::FieldPaletteName(int32_t fieldKind, uint8_t obstacleSeed)
{
    // Sieges use one palette, and other fields pick by seed: seed 12 gives BattleTopImg3.
    if (fieldKind == kSiegeField)
        return CString("BattleSiege");
    return FormatChecked("BattleTopImg%ld", {long(obstacleSeed % kFieldVariants + 1)});
}

bool CMapBattleWnd::LoadBattlePalette()
{
    // A resumed battle has no field built yet: the kind the battle restored decides.
    const int32_t kind = g_battleField ? g_battleFieldKind : (m_setup && !resume ? m_setup->fieldKind : g_battleFieldKind);
    // A fresh battle takes the seed from the set-up; a resumed one takes the restored global.
    const uint8_t seed = m_setup && !resume ? m_setup->obstacleSeed : g_battleObstacleSeed;
    bool loaded = false;
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (CResourceMgr::SetCurrentDir(PathTable[kPathPalettes]))
        loaded = LoadPaletteRes(FieldPaletteName(kind, seed), m_field);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    if (!loaded) {
        ErrorBox("Cannot load battle palette");
        TrimEngineError();
        return false;
    }
    // The working table starts as a full copy of the field palette; ApplyPlayerColours then
    // overwrites the two team ramps.
    std::memcpy(m_workingTable, m_field.data, PaletteData::kSize);
    return true;
}

void CMapBattleWnd::ApplyPlayerColours()
{
    // Without the units palette, a set-up or both sides, the working table stays the plain field
    // palette.
    if (m_units.IsEmpty() || !m_setup || !m_setup->attacker || !m_setup->defender)
        return;
    const int32_t a = ClampColour(m_setup->attacker->colour), d = ClampColour(m_setup->defender->colour);
    // Example: attacker colour 2 copies units bytes 108 to 161 into the table starting at byte
    // 660.
    std::memcpy(m_workingTable + kAttackerRamp * 3, m_units.data + kRampLength * a * 3, kRampLength * 3);
    std::memcpy(m_workingTable + kDefenderRamp * 3, m_units.data + kRampLength * d * 3, kRampLength * 3);
}

int CMapBattleWnd::InvalidateField(const Rect& r)
{
    if (!r.IsSet())
        return 0;
    Rect moved = r;
    // Rectangles arrive in view coordinates and are shifted into window coordinates.
    moved.OffsetByPoint(m_viewOrigin);
    Invalidate(moved, true);
    return 0;
}

void CMapBattleWnd::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // Clip and origin are popped only if they were pushed, in the reverse order of pushing.
    const bool clipped = canvas.PushClip(dirty);
    const bool moved = canvas.PushOrigin(m_viewOrigin);
    m_view.Paint(canvas);
    if (moved)
        canvas.PopOrigin();
    if (clipped)
        canvas.PopClip();
}

void CMapBattleWnd::OnKey(uint16_t code)
{
    // The base handler may destroy the window, so the battle gets the key only if the window is
    // still alive.
    CWindowWatch watch(this);
    CWindow::OnKey(code);
    if (watch.IsAlive())
        BattleKey(code);
}

void CMapBattleWnd::OnClick(Point p)
{
    CWindowWatch watch(this);
    CWindow::OnClick(p);
    if (watch.IsAlive())
        m_view.OnTap(Point(p.GetX() - m_viewOrigin.GetX(), p.GetY() - m_viewOrigin.GetY()));
}

void CMapBattleWnd::OnDoubleClick(Point p)
{
    CWindowWatch watch(this);
    CWindow::OnDoubleClick(p);
    if (watch.IsAlive())
        m_view.OnDoubleTap(Point(p.GetX() - m_viewOrigin.GetX(), p.GetY() - m_viewOrigin.GetY()));
}

void CMapBattleWnd::DeleteStartSound()
{
    delete m_startSound;
    m_startSound = nullptr;
}

void CMapBattleWnd::OnShow()
{
    if (!m_usable || !m_setup) {
        // Nothing to run: a modal run ends at once.
        CPanelWnd::OnShow();
        if (IsModal())
            EndModal();
        return;
    }
    CWindowWatch watch(this);
    // Split and Join start hidden and Bridge unchecked; only a shown battle brings Split back.
    if (m_splitBtn)
        m_splitBtn->Show(false, false);
    if (m_join)
        m_join->Show(false, false);
    if (m_bridge)
        m_bridge->SetChecked(false, true);
    const bool silent = m_setup->silent != 0;
    // A silent battle runs with hooks unbound, so the view sees nothing of it. A shown one rebinds
    // the hooks and plays the start sound, which is kept until the battle ends.
    if (!resume) {
        StartBattle(*m_setup);
        if (silent) {
            UnbindBattleHooks();
        } else {
            BindBattleHooks();
            m_startSound = new (std::nothrow) CSound("/Sounds/battle_begin");
            if (m_startSound)
                m_startSound->Play();
        }
    }
    if (!silent) {
        LoadBattlePalette();
        ApplyPlayerColours();
        CPanelWnd::OnShow();
        // m_shownPalette records whether the palette stack was pushed, so OnHide pops only what
        // was pushed.
        m_shownPalette = PushPalette() ? 1 : 0;
        UsePalette(m_working);
        if (m_splitBtn)
            m_splitBtn->Show(true, false);
        if (m_start)
            m_start->Enable(true, true);
    }
    // These calls return only once the battle is over. The screen may be gone by then, so the
    // watch is checked before touching members.
    if (resume) {
        ResumeBattle();
    } else {
        RunDeployment();
        RunBattle();
    }
    if (!watch.IsAlive())
        return;
    DeleteStartSound();
    // completion can also destroy the screen, so the watch is checked again before ending the
    // modal run.
    InvokeDelegate(completion);
    if (watch.IsAlive())
        EndModal();
}

void CMapBattleWnd::OnHide()
{
    const bool ran = m_usable && m_setup;
    // A silent battle showed nothing, so it has nothing to take back.
    if (!ran || !m_setup->silent)
        CPanelWnd::OnHide();
    if (ran && !m_setup->silent) {
        // PaletteLock is cleared, and the palette popped only if OnShow pushed it.
        PaletteLock = 0;
        if (m_shownPalette)
            PopPalette();
        m_shownPalette = 0;
    }
    if (ran)
        EndBattle();
    // The squad may go with its battle's armies: the panel's Info must not reach it later.
    m_inspected = nullptr;
    // The view is stopped even for a screen that never ran.
    m_view.Stop();
}
