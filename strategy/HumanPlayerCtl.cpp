// The human player's commands, turn and level-ups.

#include "strategy/HumanPlayerCtl.h"

#include "core/PreferencesMgr.h"
#include "core/Stream.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "world/Castle.h"
#include "world/Hero.h"
#include "world/LocaleText.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"

CHumanPlayerCtl::CHumanPlayerCtl(CPlayer* player) : CPlayerCtl(player) {}

CHumanPlayerCtl::~CHumanPlayerCtl() = default;

// The base controller's state comes first, then the robbery fields in this fixed order. Reading
// and writing walk the same order, and the session reads the controller blocks back to back, so
// any change here must match on both sides. A base failure returns false before any field of this
// class is touched.
bool CHumanPlayerCtl::Serialize(CStream& stream)
{
    if (!CPlayerCtl::Serialize(stream))
        return false;
    stream.SerializeByte(&robberyResultPending);
    stream.SerializeString(&robbedPlayerName);
    stream.SerializeLong(&stolenAmount);
    stream.SerializeLong(&robberyExperience);
    return true;
}

// With confirmations turned off in the preferences, the turn ends without asking. Otherwise a
// three-button message is shown, and only an answer of 3 counts as agreement.
bool ConfirmEndTurn()
{
    if (!Prefs.Confirmations)
        return true;
    MessageRequest message;
    message.buttons = 3;
    GetLocaleText(CString("EndTurn"), message.title);
    GetLocaleText(CString("EndTurnMsg"), message.text);
    CGameSession::RequestUI(kUiReqMessage, &message);
    return message.answer == 3;
}

// The title is looked up by its locale key, while the text arrives already formed. The sound is
// set only when one is given; otherwise the request keeps its own default. The window's answer is
// returned unchanged.
uint32_t ShowMessage(const char* titleKey, const CString& text, uint32_t buttons, const char* sound)
{
    MessageRequest message;
    GetLocaleText(CString(titleKey), message.title);
    message.text = text;
    message.buttons = buttons;
    if (sound)
        message.sound = sound;
    CGameSession::RequestUI(kUiReqMessage, &message);
    return message.answer;
}

CString LocalizedText(const char* key)
{
    CString text;
    GetLocaleText(CString(key), text);
    return text;
}

// Starts from a copy of the garrison. When the owner's army stands in this province, the army's
// counts are added slot by slot. Only the shorter of the two lists is walked: with 3 garrison
// slots and 5 army slots, army slots 4 and 5 add nothing.
void GatherDefenders(const CProvince& province, CArmy& out)
{
    out.Assign(province.garrison);
    const CPlayer* owner = province.owner;
    if (!owner || owner->armyLocation != province.index)
        return;
    for (int32_t k = 0; k < out.GetCount() && k < owner->army.GetCount(); ++k)
        out.GetAt(k)->AddUnits(owner->army.GetAt(k)->count);
}

// The order icons are redrawn on every call. The selection changes only for a different index, and
// then without centring.
void CHumanPlayerCtl::OnSelectProvince(uint8_t index)
{
    FireRedrawOrderIcons();
    if (index != SelectedProvince)
        CGameSession::SelectProvinceIndex(index, 0);
}

// The move, attack or transfer action is tried first, then the operation, then robbery. Only the
// first enabled one runs, so a tap does at most one thing. Castle orders cannot be reached by a
// tap.
void CHumanPlayerCtl::OnTapProvince(uint8_t index)
{
    OnSelectProvince(index);
    if (!(TapActionCode(nullptr) & kActDisabled)) {
        MoveAction();
        return;
    }
    if (!(OperationActionCode(nullptr) & kActDisabled)) {
        OperationAction();
        return;
    }
    if (CastleActionCode(nullptr) == kCastleRobbery) {
        FireRedrawMapMarks();
        AskRobbery();
        FireRedrawMapMarks();
    }
}

// The map marks are redrawn before and after a move or an attack, so the screen shows the state on
// both sides of the change. The move-points notice fires in every case, including when nothing is
// done.
void CHumanPlayerCtl::MoveAction()
{
    CProvince* province = GetSelectedProvince();
    switch (TapActionCode(nullptr)) {
    case kActMove:
        FireRedrawMapMarks();
        MoveArmyTo(province);
        FireRedrawMapMarks();
        break;
    case kActAttack:
        FireRedrawMapMarks();
        AttackProvince(province, 0, 0);
        FireRedrawMapMarks();
        break;
    case kActTransfer:
        AskTransfer();
        RefreshAfterResourceChange();
        break;
    default:
        break;
    }
    FireMovePointsChanged();
}

void CHumanPlayerCtl::OperationAction()
{
    switch (OperationActionCode(nullptr)) {
    case 1: // never produced by a province; the menu's recruit entry
        AskRecruit();
        break;
    case kOpScout:
        AskScout();
        break;
    case kOpDecease:
        FireRedrawMapMarks();
        AskDecease();
        FireRedrawMapMarks();
        break;
    case kOpFullTransfer:
        TakeGarrisonIntoArmy();
        RefreshAfterResourceChange();
        break;
    default:
        break;
    }
    FireMovePointsChanged();
}

// A province that already has a castle shows its information. Any other province offers to build
// one, and resources are refreshed after the offer.
void CHumanPlayerCtl::CastleAction()
{
    switch (CastleActionCode(nullptr)) {
    case kCastleOrders: {
        CProvince* province = GetSelectedProvince();
        if (!province)
            break;
        if (province->castled) {
            ShowCastleInfo(province);
        } else {
            AskBuildCastle(province);
            RefreshAfterResourceChange();
        }
        break;
    }
    case kCastleRobbery:
        FireRedrawMapMarks();
        AskRobbery();
        FireRedrawMapMarks();
        break;
    default:
        break;
    }
}

// The codes are single bits. A value with two bits set matches no case and does nothing. Ending
// the turn only sets the request flag; the wait loop sees it on its next pass.
void CHumanPlayerCtl::OnMapCommand(int32_t code)
{
    switch (code) {
    case 4:
        OperationAction();
        break;
    case 8:
        CastleAction();
        break;
    case 16:
        if (ConfirmEndTurn())
            endTurnRequested = 1;
        break;
    case 32:
        MoveAction();
        break;
    default:
        break;
    }
}

void CHumanPlayerCtl::OnMenuCommand(int32_t code)
{
    switch (code) {
    case 1:
        if (ConfirmEndTurn())
            endTurnRequested = 1;
        break;
    case 2:
        CGameSession::RequestUI(kUiReqReport, this);
        break;
    case 3:
        AskTrade();
        break;
    case 5:
        AskSkills();
        break;
    case 11:
        AskRecruit();
        break;
    default:
        break;
    }
}

// Only castled provinces take commands. Market, bank, tavern and the mines are single flags and
// are offered only once. The guild, by contrast, can be offered again and again until its level
// reaches the cap.
void CHumanPlayerCtl::OnProvinceCommand(uint32_t bit)
{
    CProvince* province = GetSelectedProvince();
    if (!province || !province->castled)
        return;
    const uint8_t buildings = province->castle.buildings;
    // A building command for a building that stands does nothing.
    auto building = [&](uint8_t flag) {
        if (!(buildings & flag))
            AskAddBuilding(province, flag);
    };
    switch (bit) {
    case kCmdComplete:
        AskCompleteCastle(province);
        break;
    case kCmdRepair:
        AskRepairCastle(province);
        break;
    case kCmdDemolish:
        AskDemolishCastle(province);
        break;
    case kCmdMoat:
        AskDigMoat(province);
        break;
    case kCmdCatapult:
        AskAddCatapult(province);
        break;
    case kCmdWalls:
        AskAddWalls(province);
        break;
    case kCmdMarket:
        building(CCastle::kHasMarket);
        break;
    case kCmdBank:
        building(CCastle::kHasBank);
        break;
    case kCmdTavern:
        building(CCastle::kHasTavern);
        break;
    case kCmdGuild:
        if (province->castle.guildLevel < CCastle::kMaxGuildLevel)
            AskAddBuilding(province, CCastle::kHasGuild);
        break;
    case kCmdMetalMine:
        building(CCastle::kHasMetalMine);
        break;
    case kCmdStoneMine:
        building(CCastle::kHasStoneMine);
        break;
    default:
        break;
    }
}

// The order of steps is: theft notice, robbery result, base preparation, losses, reports,
// empty-camp warning, refresh, then the wait. The stolen total is cleared once shown, so it is
// shown only once. Reports appear from turn 1 on, because the turn number is 0 before the first
// turn.
bool CHumanPlayerCtl::PrepareTurn()
{
    if (stolenTotal > 0) {
        ShowMessage("TheftMsgT", LocaleFormat("TheftMsg", LocaleArg(stolenTotal)), 0, "/Sounds/msg_bad");
        stolenTotal = 0;
    }
    if (robberyResultPending)
        ShowRobberyResult();
    CPlayerCtl::PrepareTurn();

    // Troops lost to other players' assassins, each entry with losses its own message.
    for (int32_t i = GetReports().GetCount() - 1; i >= 0; --i) {
        // The list is read afresh on each pass because each message pumps frames, and those frames
        // can shorten the list while the loop runs.
        if (i >= GetReports().GetCount())
            continue; // a window's frames changed the list
        const ReportEntry& entry = GetReports().GetAt(i);
        if (entry.kind != CReportList::kDeceased || entry.body.IsEmpty())
            continue;
        CString text = entry.title;
        text += entry.body;
        ShowMessage("DeceasedMsgT", text, 0, "/Sounds/msg_bad");
    }
    if (Prefs.ShowReports && TurnNumber > 0)
        CGameSession::RequestUI(kUiReqReport, this);
    if (!Player().army.IsAlive()) {
        ShowMessage("EmptyCampT", LocalizedText("EmptyCampM"), 0, "/Sounds/msg_info");
    }
    RefreshAfterResourceChange();
    FireMovePointsChanged();
    // The waiting bit is set only for the span of the wait, so screens can tell that a human turn
    // is open.
    SetSessionStateBits(kStateWaiting);
    WaitForEndOfTurn();
    ClearSessionStateBits(kStateWaiting);
    return true;
}

// The wait here starts fresh: the request that ended the wait in PrepareTurn was cleared, so it
// does not end this one.
bool CHumanPlayerCtl::PlayTurn()
{
    CPlayerCtl::PlayTurn();
    FireMovePointsChanged();
    WaitForEndOfTurn();
    return true;
}

void CHumanPlayerCtl::WaitForEndOfTurn()
{
    // The wait ends on leaving the game, on an end-turn request, on the stop flag, or at once when
    // no pump hook is set. Each pumped frame runs the screens' input, which can reach OnMapCommand
    // and OnMenuCommand.
    endTurnRequested = 0; // a request from before the wait does not end it
    // With no screen to pump, nothing could ever end the turn: the wait ends at once.
    while (!IsLeavingGame() && !endTurnRequested && !(flags & kStop) && g_onPumpFrame)
        FirePumpFrame();
}

void CHumanPlayerCtl::ApplyLevel()
{
    CHero& hero = Player().hero;
    // The level is kept so the message and the skills window appear only when the base actually
    // raised it.
    const uint8_t before = hero.level;
    CPlayerCtl::ApplyLevel();
    if (hero.level == before)
        return;
    ShowMessage("NextLevelT", LocaleFormat("NextLevelM", LocaleArg(int32_t(hero.level))), 0, "/Sounds/new_level");
    AskSkills();
}

void CHumanPlayerCtl::AskSkills()
{
    CPlayer& player = Player();
    CHero& hero = player.hero;
    SkillsRequest request;
    request.name = player.name;
    request.level = hero.level;
    request.experience = hero.experience;
    request.battle = hero.battle;
    request.builder = hero.builder;
    request.stealth = hero.stealth;
    const int32_t pending = hero.GetPendingLevelUps();
    // The count is clamped to fit the byte field: 300 pending gives 255, and -2 gives 0.
    request.points = uint8_t(pending < 0 ? 0 : pending > 255 ? 255 : pending);
    request.hero = &hero;
    CGameSession::RequestUI(kUiReqSkills, &request);
    if (!request.confirmed)
        return;
    // The window's answer is taken only as a spending of the points offered: no skill
    // falls, none passes the cap, and the gain is at most the points.
    const uint8_t now[3] = {hero.battle, hero.builder, hero.stealth};
    const uint8_t asked[3] = {request.battle, request.builder, request.stealth};
    // For example, skills of 4, 2, 1 and an answer of 5, 2, 3 give a gain of 3. With 2 points
    // offered, that answer is refused. Any failed check leaves all three skills as they were.
    int32_t gain = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (asked[i] < now[i] || asked[i] > CHero::kMaxSkill)
            return;
        gain += asked[i] - now[i];
    }
    if (gain > request.points)
        return;
    hero.battle = request.battle;
    hero.builder = request.builder;
    hero.stealth = request.stealth;
}

void CHumanPlayerCtl::FireControllerNotice()
{
    InvokeDelegate(g_onControllerNotice);
}
