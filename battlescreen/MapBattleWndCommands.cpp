// The battle screen while a battle runs: the engine's hooks, the command bar, the selected
// squad's panel, the banners, the split question and the battle menu. Everything here runs
// nested inside the battle run of CMapBattleWnd::OnShow, reached through pumped frames.

#include <new>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleInput.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleSide.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattlePrefsWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "battlescreen/SplitSquadWnd.h"
#include "core/CheckedFormat.h"
#include "dialogs/GamePrefsWnd.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "gamewidgets/BattleRightPanel.h"
#include "gamewidgets/MenuWnd.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// The command bits in the order the buttons follow them.
constexpr uint32_t kCommandOrder[] = {kBattleCmdQuit,  kBattleCmdSplit,  kBattleCmdJoin,  kBattleCmdStart,
                                      kBattleCmdAuto,  kBattleCmdBridge, kBattleCmdGuard, kBattleCmdTurn};

// The sound played with every yes/no question that Ask shows.
const char kQuestionSound[] = "/Sounds/msg_qst";

// Formats a count as decimal text; the value is widened to long to match the "%ld" conversion.
CString Number(int32_t n)
{
    return FormatChecked("%ld", {long(n)});
}

} // namespace

// Points each engine hook slot and the view's repaint delegate at this window's handlers. The
// close and hot-key signals are disconnected first if already connected, so a second call leaves
// one connection each, not two. While bound, close requests are refused and the hot key opens the
// battle menu.
void CMapBattleWnd::BindBattleHooks()
{
    BindEventDelegate(g_onBattlePumpFrame, this, &CMapBattleWnd::OnPumpFrame);
    BindEventDelegate(g_onBattleCommandFlags, this, &CMapBattleWnd::OnCommandFlags);
    BindEventDelegate(g_onAskSplitCount, this, &CMapBattleWnd::OnAskSplitCount);
    BindEventDelegate(g_onBattleViewReset, this, &CMapBattleWnd::OnViewReset);
    BindEventDelegate(g_onSquadInspected, this, &CMapBattleWnd::ShowSquad);
    BindEventDelegate(g_onSquadHit, this, &CMapBattleWnd::OnSquadHit);
    BindEventDelegate(g_onAttackModeChanged, this, &CMapBattleWnd::OnAttackModeChanged);
    BindEventDelegate(g_onSideTurnBegins, this, &CMapBattleWnd::OnSideTurnBegins);
    BindEventDelegate(m_view.RepaintDelegate, this, &CMapBattleWnd::InvalidateField);
    if (m_close.IsConnected())
        CloseSignal.Disconnect(m_close);
    CloseSignal.ConnectMember(this, &CMapBattleWnd::OnCloseRequest, m_close);
    if (m_hotKey.IsConnected())
        HotKeySignal.Disconnect(m_hotKey);
    HotKeySignal.ConnectMember(this, &CMapBattleWnd::OnHotKey, m_hotKey);
}

// Empties the same nine delegate slots that BindBattleHooks fills. Both signal disconnects are
// guarded by IsConnected.
void CMapBattleWnd::UnbindBattleHooks()
{
    ReleaseDelegate(g_onBattlePumpFrame);
    ReleaseDelegate(g_onBattleCommandFlags);
    ReleaseDelegate(g_onAskSplitCount);
    ReleaseDelegate(g_onBattleViewReset);
    ReleaseDelegate(g_onSquadInspected);
    ReleaseDelegate(g_onSquadHit);
    ReleaseDelegate(g_onAttackModeChanged);
    ReleaseDelegate(g_onSideTurnBegins);
    ReleaseDelegate(m_view.RepaintDelegate);
    if (m_close.IsConnected())
        CloseSignal.Disconnect(m_close);
    if (m_hotKey.IsConnected())
        HotKeySignal.Disconnect(m_hotKey);
}

// The engine calls this between its steps. Running one core frame here is how the screen keeps
// drawing and taking input while the battle loop runs nested inside OnShow.
int CMapBattleWnd::OnPumpFrame()
{
    CoreFrame();
    return 0;
}

int CMapBattleWnd::OnViewReset()
{
    m_view.ResetField();
    return 0;
}

// Writes 0 into the engine's allow flag, which refuses the program's close while the battle runs.
// A null flag is ignored.
int CMapBattleWnd::OnCloseRequest(uint8_t* allow)
{
    if (allow)
        *allow = 0;
    return 0;
}

// Opens the battle menu as if its opener were clicked; OnMenu uses neither its window nor its
// point.
int CMapBattleWnd::OnHotKey()
{
    return OnMenu(nullptr, Point(0, 0));
}

// Maps one command bit to the widget that shows it; the Quit bit is shown by the menu opener. Any
// other value, including several bits at once, gives null, and OnCommandFlags skips it.
CWindow* CMapBattleWnd::GetCommandWidget(uint32_t bit) const
{
    switch (bit) {
    case kBattleCmdQuit: return m_menuOpener;
    case kBattleCmdSplit: return m_splitBtn;
    case kBattleCmdJoin: return m_join;
    case kBattleCmdStart: return m_start;
    case kBattleCmdTurn: return m_turn;
    case kBattleCmdBridge: return m_bridge;
    case kBattleCmdGuard: return m_guard;
    case kBattleCmdAuto: return m_auto;
    default: return nullptr;
    }
}

int CMapBattleWnd::OnCommandFlags(const BattleCommandFlags& flags, uint32_t changed)
{
    // A changed mask of zero refreshes all eight widgets. For example, changed = Split|Start
    // touches only the split and start buttons.
    for (uint32_t bit : kCommandOrder) {
        // The engine may change several bits at once: each widget follows its own.
        if (changed != 0 && (changed & bit) == 0)
            continue;
        CWindow* widget = GetCommandWidget(bit);
        if (!widget)
            continue;
        // The bridge goes through ShowBridge, which repaints visibility only on a change.
        if (bit == kBattleCmdBridge) {
            ShowBridge(flags);
            continue;
        }
        widget->Enable((flags.enabled & bit) != 0, true);
        const bool pressed = (flags.pressed & bit) != 0;
        // Only Split, Join and Auto take a pressed state here. Auto is rechecked only when its
        // down state differs from the pressed bit.
        if (bit == kBattleCmdSplit || bit == kBattleCmdJoin)
            static_cast<CTextBtn*>(widget)->SetChecked(pressed, false);
        else if (bit == kBattleCmdAuto && m_auto->IsDown() != pressed)
            m_auto->SetChecked(pressed, false);
        widget->Show((flags.visible & bit) != 0, false);
    }
    return 0;
}

void CMapBattleWnd::ShowBridge(const BattleCommandFlags& flags)
{
    // The engine says its words again with every change of the drawbridge: only a change may
    // repaint, or a steady bar would be drawn anew many times a frame.
    m_bridge->Enable((flags.enabled & kBattleCmdBridge) != 0, true);
    m_bridge->SetChecked((flags.pressed & kBattleCmdBridge) != 0, true);
    const bool visible = (flags.visible & kBattleCmdBridge) != 0;
    if (m_bridge->IsVisible() != visible)
        m_bridge->Show(visible, false);
}

// Writes the button's down state into the shared g_battleCommandFlags.pressed before the command
// is sent, so the engine reads the new state when it handles the bit. A null button clears the
// bit.
void CMapBattleWnd::SendToggle(CTextBtn* button, uint32_t bit)
{
    if (button && button->IsDown())
        g_battleCommandFlags.pressed |= bit;
    else
        g_battleCommandFlags.pressed &= ~bit;
    BattleCommand(bit);
}

int CMapBattleWnd::OnSplit(CWindow*, Point)
{
    SendToggle(m_splitBtn, kBattleCmdSplit);
    return 0;
}

int CMapBattleWnd::OnJoin(CWindow*, Point)
{
    SendToggle(m_join, kBattleCmdJoin);
    return 0;
}

int CMapBattleWnd::OnAuto(CWindow*, Point)
{
    SendToggle(m_auto, kBattleCmdAuto);
    return 0;
}

int CMapBattleWnd::OnBridge(CWindow*, Point)
{
    SendToggle(m_bridge, kBattleCmdBridge);
    return 0;
}

// Start, Guard and Turn are plain commands: no pressed bit is written before them.
int CMapBattleWnd::OnStart(CWindow*, Point)
{
    BattleCommand(kBattleCmdStart);
    return 0;
}

int CMapBattleWnd::OnGuard(CWindow*, Point)
{
    BattleCommand(kBattleCmdGuard);
    return 0;
}

int CMapBattleWnd::OnTurn(CWindow*, Point)
{
    BattleCommand(kBattleCmdTurn);
    return 0;
}

// Shows or hides the five squad-panel widgets together, skipping any that were not created.
void CMapBattleWnd::SetSquadWidgetsShown(bool shown)
{
    for (CWindow* w : {static_cast<CWindow*>(m_squadIcon), static_cast<CWindow*>(m_squadCount),
                       static_cast<CWindow*>(m_hpIcon), static_cast<CWindow*>(m_hpLabel),
                       static_cast<CWindow*>(m_squadName)})
        if (w)
            w->Show(shown, false);
}

// The squad must not be null. The HP label reads "front(full)": front is the squad's strength
// raised to at least 1, and full is the type's hit points, or 0 without a type. For example,
// strength 0 and 12 hit points give "1(12)".
void CMapBattleWnd::ShowSquadNumbers(const CSquad* squad)
{
    const CUnitType* type = squad->GetUnitType();
    if (m_squadCount)
        m_squadCount->SetText(Number(squad->count), true);
    if (m_hpLabel) {
        const int32_t front = squad->strength < 1 ? 1 : squad->strength;
        const long full = type ? long(type->GetHitPoints()) : 0;
        m_hpLabel->SetText(FormatChecked("%ld(%ld)", {long(front), full}), true);
    }
}

// Bound to g_onSquadInspected. A null squad clears m_inspected and hides the panel. The info
// widget is shown only when its requested rectangle is set with a left edge above 0, whatever the
// squad.
int CMapBattleWnd::ShowSquad(CSquad* squad, uint8_t attacker)
{
    m_inspected = squad;
    SetSquadWidgetsShown(squad != nullptr);
    if (m_info)
        m_info->Show(m_info->GetRequestedRect().IsSet() && m_info->GetRequestedRect().GetLeft() > 0, false);
    if (!squad)
        return 0;
    const CUnitType* type = squad->GetUnitType();
    if (type) {
        if (m_squadName)
            m_squadName->SetText(type->GetDisplayName(), true);
        if (m_squadIcon) {
            // The current resource directory is pushed so the unit's directory is used only for
            // this icon lookup, and it is popped only if the push succeeded. If the directory
            // cannot be set, the icon keeps its previous image. The attacker gets "icon_r" and the
            // defender "icon_l".
            const bool pushed = CResourceMgr::PushCurrentDir();
            if (CResourceMgr::SetCurrentDir(PathTable[kPathObjectsUnits] + type->GetInternalName()))
                m_squadIcon->SetImage(attacker ? "icon_r" : "icon_l", true);
            if (pushed)
                CResourceMgr::PopCurrentDir();
        }
    }
    ShowSquadNumbers(squad);
    // The right panel gets the type even when it is null.
    if (m_right)
        m_right->SetUnitType(type);
    return 0;
}

// The panel changes only when the hit drawable shows the inspected squad. A count of zero or below
// means that squad is gone, so the panel is hidden. The view's unit count is updated in every
// case.
int CMapBattleWnd::OnSquadHit(void* viewKey, int32_t count)
{
    const CBattleDrawable* drawable = m_view.FindDrawable(viewKey);
    if (m_inspected && drawable && drawable->object == m_inspected) {
        if (count > 0)
            ShowSquadNumbers(m_inspected);
        else
            ShowSquad(nullptr, 0);
    }
    m_view.SetUnitCount(viewKey, count);
    return 0;
}

int CMapBattleWnd::OnAttackModeChanged(int32_t mode)
{
    // Entry 0 is null. The range check keeps the index within Melee to Move, and any other mode
    // leaves the button as it is.
    static const char* const kImages[] = {nullptr, "/Images/Btn/BtlAtk", "/Images/Btn/BtlAtkRng", "/Images/Btn/BtlMove"};
    if (!m_turn)
        return 0;
    if (mode == kAttackModeNone) {
        m_turn->Show(false, false);
    } else if (mode >= kAttackModeMelee && mode <= kAttackModeMove) {
        m_turn->SetImage(kImages[mode], true);
        m_turn->Show(true, false);
    }
    return 0;
}

void CMapBattleWnd::BannerKeys(bool attacker, bool placement, const char*& titleKey, const char*& textKey)
{
    // The title depends on placement and side; for example, an attacker in placement gets
    // "BtlPlacTA" and a defender's turn gets "BtlTurnTD". The text key depends only on placement.
    titleKey = placement ? (attacker ? "BtlPlacTA" : "BtlPlacTD") : (attacker ? "BtlTurnTA" : "BtlTurnTD");
    textKey = placement ? "BtlPlacM" : "BtlTurnM";
}

int CMapBattleWnd::OnSideTurnBegins(CBattleSide* side, uint8_t placement)
{
    // A null side counts as the defender. Without a set-up or a player, the name stays empty.
    const bool attacker = side && side->IsAttacker();
    const char *titleKey = nullptr, *textKey = nullptr;
    BannerKeys(attacker, placement != 0, titleKey, textKey);
    CString name;
    if (m_setup) {
        const CPlayer* player = attacker ? m_setup->attacker : m_setup->defender;
        if (player)
            name = player->name;
    }
    const CString text = FormatChecked(CUIMgr::Translate(textKey).c_str(), {name});
    CMessageWnd* box = new (std::nothrow) CMessageWnd(this);
    if (!box)
        return 0;
    CWindowWatch watch(this);
    box->Show(text, titleKey, 0, "/Sounds/battle_new_turn", true);
    delete box;
    return 0;
}

// request.largest is the most units that may go, and request.answer arrives as the preset
// position. Animations are paused for the question and resumed on every path that shows it.
int CMapBattleWnd::OnAskSplitCount(SplitCountRequest& request)
{
    // Nothing can split off a squad of one unit.
    if (request.largest < 1) {
        request.answer = 0;
        return 0;
    }
    m_view.PauseAnimations();
    m_split = new (std::nothrow) CSplitSquadWnd(this, "/Map/MapWnd/MapBattleWnd/SplitSquadWnd");
    if (!m_split) {
        request.answer = 0;
        m_view.ResumeAnimations();
        return 0;
    }
    // Both are set before DoModal because the split window's OnShow turns them into the scroller's
    // range and position.
    m_split->most = request.largest;
    m_split->answer = request.answer;
    const uint16_t result = m_split->DoModal();
    // Cancel or any result other than OK answers 0.
    request.answer = result == CFrameWnd::kResultOk ? m_split->answer : 0;
    delete m_split;
    m_split = nullptr;
    m_view.ResumeAnimations();
    return 0;
}

// Needs an inspected squad. Animations resume only if this window survived the modal run;
// otherwise no member is touched.
int CMapBattleWnd::OnInfo(CWindow*, Point)
{
    if (!m_inspected)
        return 0;
    m_view.PauseAnimations();
    CWindowWatch watch(this);
    if (CSquadDescrWnd* descr = new (std::nothrow) CSquadDescrWnd(this, "/Map/MapWnd/RecruitWnd/SquadDescrWnd")) {
        descr->SetUnitType(m_inspected->GetUnitType());
        descr->DoModal();
        delete descr;
    }
    if (watch.IsAlive())
        m_view.ResumeAnimations();
    return 0;
}

bool CMapBattleWnd::Ask(const char* textKey, const char* titleKey)
{
    CMessageWnd* box = new (std::nothrow) CMessageWnd(this);
    if (!box)
        return false;
    // Style 3 with the question sound. The answer is true only for a Yes result, and a box that
    // could not be created counts as no.
    box->Show(CUIMgr::Translate(textKey), titleKey, 3, kQuestionSound, true);
    const bool yes = box->GetModalResult() == CFrameWnd::kResultYes;
    delete box;
    return yes;
}

// On OK, the whole field is repainted from 0,0 to width - 1, height - 1. The battle state is
// refreshed for every result.
void CMapBattleWnd::AfterPrefs(uint16_t result)
{
    if (result == CFrameWnd::kResultOk)
        InvalidateField(Rect(0, 0, m_view.GetViewWidth() - 1, m_view.GetViewHeight() - 1));
    RefreshBattleState();
}

// Bound to the battle prefs window's written delegate, so on OK the repaint happens inside that
// window's run, before it closes.
int CMapBattleWnd::OnBattlePrefsWritten()
{
    AfterPrefs(CFrameWnd::kResultOk);
    return 0;
}

// The animations paused here are resumed by RunMenuChoice. Retreat is enabled only when there is
// an active side that can retreat. If the window is destroyed during the menu, nothing more is
// done.
int CMapBattleWnd::OnMenu(CWindow*, Point)
{
    if (!m_menu)
        return 0;
    m_view.PauseAnimations();
    CBattleSide* side = GetActiveSide();
    m_menu->EnableItem(kItemRetreat, side && side->CanRetreat());
    CWindowWatch watch(this);
    const int32_t item = MenuCommandOf(m_menu->DoModal());
    if (!watch.IsAlive())
        return 0;
    RunMenuChoice(item);
    return 0;
}

// End battle and quit return before the resume, so the animations stay paused. Every other path,
// including an unknown item, resumes them if the window is still alive.
void CMapBattleWnd::RunMenuChoice(int32_t item)
{
    CWindowWatch watch(this);
    switch (item) {
    case kItemRetreat:
        if (Ask("RetreatMsg", "RetreatMsgT"))
            BattleCommand(kBattleCmdRetreat);
        break;
    case kItemBattlePrefs: {
        CBattlePrefsWnd* prefs = new (std::nothrow) CBattlePrefsWnd(this, "/Map/MapWnd/MapBattleWnd/BattlePrefsWnd");
        uint16_t result = 0;
        if (prefs) {
            // OK's options are shown in the frame that closes the window: the field drawn with
            // the old ones beside what the window uncovers would be seen for a frame.
            BindEventDelegate(prefs->writtenDelegate, this, &CMapBattleWnd::OnBattlePrefsWritten);
            result = prefs->DoModal();
            delete prefs;
        }
        // OK was already handled through OnBattlePrefsWritten during the run, so only other
        // results reach AfterPrefs here. That includes 0 when the window could not be created.
        if (watch.IsAlive() && result != CFrameWnd::kResultOk)
            AfterPrefs(result);
        break;
    }
    case kItemEndBattle:
        if (Ask("EndBattleM", "QuitGameT")) {
            BattleCommand(kBattleCmdQuit);
            return; // the battle ends: the animations stay paused
        }
        break;
    case kItemQuit:
        if (Ask("QuitGameM", "QuitGameT")) {
            CoreRequestQuit();
            return;
        }
        break;
    case kItemGamePrefs: {
        CGamePrefsWnd* prefs = new (std::nothrow) CGamePrefsWnd(this, "/Map/MapWnd/GamePrefsWnd");
        uint16_t result = 0;
        if (prefs) {
            result = prefs->DoModal();
            delete prefs;
        }
        // The game prefs window has no written delegate, so AfterPrefs runs after it closes,
        // whatever the result.
        if (watch.IsAlive())
            AfterPrefs(result);
        break;
    }
    case kItemHelp:
        CHelpMgr::ShowHelp(CString(), "/locale/battlehelp");
        break;
    default:
        break;
    }
    if (watch.IsAlive())
        m_view.ResumeAnimations();
}
