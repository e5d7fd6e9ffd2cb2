// The human player's covert operations, army and castle orders and the notices of
// completed constructions, random events and diplomatic answers. Each order computes its
// price, asks through a UI request and acts only on a confirmed answer.

#include <algorithm>

#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "world/Castle.h"
#include "world/Hero.h"
#include "world/LocaleText.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"

namespace {

// `operation` tells the window which order was refused; the callers in this file pass 0 for
// decease, 1 for robbery and 2 for scouting.
void NotEnoughResources(int32_t operation, const CResourceSet& cost)
{
    NotEnoughResourcesRequest request;
    request.operation = operation;
    request.cost = cost;
    CGameSession::RequestUI(kUiReqNotEnoughResources, &request);
}

// Fills the affordability of a priced order, asks, and tells whether to go on: only an
// affordable order that was confirmed is carried out.
bool AskPrice(const CPlayer& player, int32_t id, CostConfirmRequest& request)
{
    // `left` is written only for an affordable price. `confirmed` is reset so that an answer left
    // from an earlier use of the request cannot pass.
    request.affordable = player.treasury.Covers(request.cost) ? 1 : 0;
    if (request.affordable)
        request.left = SubtractResources(player.treasury, request.cost);
    request.confirmed = 0;
    CGameSession::RequestUI(id, &request);
    return request.affordable && request.confirmed;
}

// A castle order of one turn at its price less the builder's discount.
bool AskOneTurnOrder(const CPlayer& player, int32_t id, const CResourceSet& price, CostConfirmRequest& request)
{
    // The discounted price is written back into `request.cost`, which the callers then pass to the
    // work itself.
    request.cost = price;
    ApplyBuilderDiscount(request.cost, player.hero);
    request.value1 = 1;
    return AskPrice(player, id, request);
}

} // namespace

// Scouting repeats while `CanScout` allows it: each failure shows its window and asks again. A
// success shows what was seen and stops, and so does a declined question. The treasury is checked
// once before the loop.
void CHumanPlayerCtl::AskScout()
{
    CProvince* province = GetSelectedProvince();
    if (!province || !province->owner)
        return;
    CPlayer& player = Player();
    const CResourceSet cost = CMapRules::GetScoutCost(*province);
    if (player.treasury.AnyBelow(cost)) {
        NotEnoughResources(2, cost);
        return;
    }
    ScoutRequest request;
    request.provinceName = province->name;
    request.ownerName = province->owner->name;
    // The chance is narrowed to 16 bits for the request.
    request.chance = int16_t(CMapRules::GetScoutChance(player.hero, province->owner->hero));
    request.cost = cost;
    while (CanScout(*province)) {
        request.confirmed = 0;
        CGameSession::RequestUI(kUiReqScout, &request);
        if (!request.confirmed)
            return;
        // Paid either way: the treasury shows it before any result window.
        const bool seenThrough = Scout(province);
        RefreshAfterResourceChange();
        if (seenThrough) {
            CArmy seen;
            GatherDefenders(*province, seen);
            ScoutReport report;
            report.provinceName = province->name;
            report.army = &seen;
            // The castle is passed only when the province has one; otherwise the report's castle
            // is null.
            report.castle = province->castled ? &province->castle : nullptr;
            CGameSession::RequestUI(kUiReqScoutSuccess, &report);
            return;
        }
        CString name = province->name;
        CGameSession::RequestUI(kUiReqScoutFailure, &name);
    }
}

// Needs a province with an owner and a treasury covering the decease cost. The end-turn question
// follows the operation window, and the turn ends whether the hero is killed or not.
void CHumanPlayerCtl::AskDecease()
{
    CProvince* province = GetSelectedProvince();
    if (!province || !province->owner)
        return;
    CPlayer& player = Player();
    const OperationRules& rules = CMapRules::Operations();
    if (player.treasury.AnyBelow(rules.deceaseCost)) {
        NotEnoughResources(0, rules.deceaseCost);
        return;
    }
    OperationRequest request;
    request.provinceName = province->name;
    request.ownerName = province->owner->name;
    request.actor = &player.hero;
    request.target = &province->owner->hero;
    request.province = province;
    request.value = rules.deceaseMoves;
    request.treasury = player.treasury;
    CGameSession::RequestUI(kUiReqDecease, &request);
    if (!request.confirmed || !ConfirmEndTurn())
        return;

    // Taken before `Decease`, so the result window shows only the experience this operation
    // earned; e.g. 120 before and 150 after shows 30.
    const int32_t before = player.hero.experience;
    FireRedrawMapMarks();
    CArmy losses;
    const bool killed = Decease(province, request.raiders, losses);
    // The price and the losses show at once, under the result window too.
    RefreshAfterResourceChange();
    if (killed) {
        DeceaseResult result;
        result.provinceName = province->name;
        result.losses = &losses;
        result.experience = player.hero.experience - before;
        CString title;
        CReportList::KindTitle(CReportList::kOwnDecease, title);
        // The losses go into the player's own report as a line with a '-' sign.
        GetReports().AddArmyLine(CReportList::kOwnDecease, title, losses, '-');
        FireRedrawMapMarks();
        CGameSession::RequestUI(kUiReqDeceaseSuccess, &result);
    } else {
        FireRedrawMapMarks();
        CGameSession::RequestUI(kUiReqDeceaseFailure, nullptr);
    }
    RequestEndTurn();
}

void CHumanPlayerCtl::AskRobbery()
{
    CProvince* province = GetSelectedProvince();
    const OperationRules& rules = CMapRules::Operations();
    // Too few move points for a robbery ends the order silently, with no window.
    if (!province || !province->owner || movePoints < rules.robberyMoves)
        return;
    CPlayer& player = Player();
    if (player.treasury.AnyBelow(rules.robberyCost)) {
        NotEnoughResources(1, rules.robberyCost);
        return;
    }
    RobberyRequest request;
    request.targetName = province->owner->name;
    request.ownHero = &player.hero;
    request.targetHero = &province->owner->hero;
    request.resources = player.treasury;
    // The window offers no more raiders than the treasury's gold pays.
    request.raiderPrice = rules.robberyCost.GetAmount(kResGold);
    CGameSession::RequestUI(kUiReqRobbery, &request);
    if (!request.confirmed || !ConfirmEndTurn())
        return;
    FireRedrawMapMarks();
    Robbery(province->owner, request.raiders);
    RefreshAfterResourceChange();
    RequestEndTurn();
}

// Acts only while `kRobberyPending` is set. With a controlled target and at least one raider, it
// resolves the theft and stores the result in the robbery fields for `ShowRobberyResult`. The
// flag, target and raider count are cleared in every case, so a pending robbery is resolved at
// most once.
void CHumanPlayerCtl::ProcessPendingTheft()
{
    if (!(flags & kRobberyPending))
        return;
    CPlayer* target = robberyTarget;
    if (target && target->GetController() && robberyRaiders > 0) {
        robbedPlayerName = target->name;
        stolenAmount = 0;
        robberyExperience = 0;
        robberySucceeded = ResolveTheft(target, robberyRaiders, stolenAmount) ? 1 : 0;
        if (robberySucceeded) {
            // The experience is derived from the amount stolen.
            robberyExperience = CMapRules::GetTheftAmount(stolenAmount);
            if (CPlayerCtl* victim = Of(target))
                victim->stolenTotal += stolenAmount;
        }
        robberyResultPending = 1;
    }
    flags = uint8_t(flags & ~kRobberyPending);
    robberyTarget = nullptr;
    robberyRaiders = 0;
}

// A success that stole at least 1 opens the success window, a success that stole nothing opens the
// empty window, and a failure opens the failure window. Only a success adds a report line. The
// pending mark is cleared afterwards.
void CHumanPlayerCtl::ShowRobberyResult()
{
    if (robberySucceeded) {
        GetReports().AddRobbery(robbedPlayerName, stolenAmount);
        if (stolenAmount >= 1) {
            RobberyResult result;
            result.name = robbedPlayerName;
            result.stolen = stolenAmount;
            result.experience = robberyExperience;
            result.succeeded = robberySucceeded;
            CGameSession::RequestUI(kUiReqRobberySuccess, &result);
        } else {
            CString name = robbedPlayerName;
            CGameSession::RequestUI(kUiReqRobberyEmpty, &name);
        }
    } else {
        CGameSession::RequestUI(kUiReqRobberyFailure, nullptr);
    }
    robberyResultPending = 0;
}

void CHumanPlayerCtl::AskRecruit()
{
    CPlayer& player = Player();
    RecruitOrder order;
    order.resources = player.treasury;
    order.player = &player;
    order.army = &player.army;
    const int32_t slots = player.army.GetCount();
    // Both arrays have one entry per army slot; when either cannot be sized, the order ends
    // silently.
    if (!order.pending.SetSize(slots) || !order.purchase.SetSize(slots))
        return;
    for (int32_t k = 0; k < slots; ++k) {
        const CSquad& squad = *player.army.GetAt(k);
        // `pending` starts from each squad's queued recruits and is the only array applied on
        // confirm. `purchase` holds what the hero can recruit per slot.
        order.pending[k] = squad.recruits;
        order.purchase[k] = CMapRules::GetRecruitQuantity(&player.hero, squad);
    }
    CGameSession::RequestUI(kUiReqRecruit, &order);
    if (!order.confirmed)
        return;
    SetArmyRecruits(order.pending);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::AskTransfer()
{
    CProvince* province = GetSelectedProvince();
    if (!province)
        return;
    CPlayer& player = Player();
    // Refused when the province holds no garrison, or when both the garrison and the army are
    // empty, since nothing could move either way.
    if (!province->garrisoned || (!province->garrison.IsAlive() && !player.army.IsAlive())) {
        ShowMessage("CantTransferT", LocalizedText("CantTransfer"), 0, "/Sounds/msg_info");
        return;
    }
    TransferRequest request;
    request.army = &player.army;
    request.garrison = &province->garrison;
    request.province = province;
    // One change per army slot, all starting at zero, so a confirm without edits moves nothing.
    if (!request.changes.SetSize(player.army.GetCount()))
        return;
    for (int32_t k = 0; k < request.changes.GetSize(); ++k)
        request.changes[k] = 0;
    CGameSession::RequestUI(kUiReqTransfer, &request);
    if (!request.confirmed)
        return;
    // Changes larger than the source holds move what it holds, never more.
    TransferUnits(province, request.changes);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::AskTrade()
{
    CPlayer& player = Player();
    TradingRequest request;
    // The window works on a copy of the treasury; only a confirmed trade writes the copy back.
    request.resources = player.treasury;
    request.player = &player;
    CGameSession::RequestUI(kUiReqTrading, &request);
    if (!request.confirmed)
        return;
    player.treasury.Assign(request.resources);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::OfferVolunteers(CProvince* province, CSquad& squad, const CResourceSet& cost)
{
    VolunteersRequest request;
    if (province)
        request.provinceName = province->name;
    request.cost = cost;
    request.offered.AddSquadCopy(squad);
    CGameSession::RequestUI(kUiReqVolunteers, &request);
    // A yes hands the offer to the base controller. A no empties the caller's squad, so none of
    // the offered units are taken.
    if (request.answer) {
        CPlayerCtl::OfferVolunteers(province, squad, cost);
        RefreshAfterResourceChange();
    } else {
        squad.count = 0;
    }
}

void CHumanPlayerCtl::AskBuildCastle(CProvince* province)
{
    if (!province || province->castled)
        return;
    CPlayer& player = Player();
    CostConfirmRequest request;
    request.cost = CMapRules::Castle().castleCost;
    ApplyBuilderDiscount(request.cost, player.hero);
    // `value1` is 100 divided by `gain`, rounded up: builder 2 gives gain 25 and 4, and builder 0
    // gives gain 15 and (114)/15 = 7. Since gain is at least 15, the value fits in a byte.
    const int32_t gain = player.hero.builder * 5 + 15;
    request.value1 = uint8_t((100 + gain - 1) / gain);
    request.value3 = gain;
    if (!AskPrice(player, kUiReqBuildCastle, request))
        return;
    BuildCastle(province, request.cost);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::ShowCastleInfo(CProvince* province)
{
    if (!province || !province->castled)
        return;
    castleInfo.province = province;
    // The index comes from the selected province, not from the `province` argument.
    castleInfo.index = SelectedProvince;
    castleInfo.castle = &province->castle;
    CGameSession::RequestUI(kUiReqCastleInfo, &castleInfo);
}

void CHumanPlayerCtl::AskCompleteCastle(CProvince* province)
{
    if (!province || !province->castled)
        return;
    CPlayer& player = Player();
    // The price is the missing share of the castle cost: condition 60 leaves 40 missing, so 40% of
    // the cost before the discount. Scaling before dividing keeps the integer precision.
    const int32_t missing = 100 - province->castle.condition;
    CostConfirmRequest request;
    request.cost = DivideResources(ScaleResources(CMapRules::Castle().castleCost, missing), 100);
    ApplyBuilderDiscount(request.cost, player.hero);
    request.value1 = uint8_t(missing);
    request.value2 = 2;
    if (!AskPrice(player, kUiReqCompleteCastle, request))
        return;
    // The same 2 sent to the window as `value2` is passed on to `CompleteCastle`.
    CompleteCastle(province, request.cost, 2);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::AskRepairCastle(CProvince* province)
{
    if (!province || !province->castled)
        return;
    CPlayer& player = Player();
    const int32_t condition = province->castle.condition;
    CostConfirmRequest request;
    // The price grows with the condition, as the game always had it.
    request.cost = DivideResources(ScaleResources(CMapRules::Castle().castleCost, condition), 100);
    // No builder discount applies here, unlike the other castle orders.
    request.value1 = uint8_t(condition);
    if (!AskPrice(player, kUiReqRepairCastle, request))
        return;
    RepairCastle(province, request.cost);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::AskDemolishCastle(CProvince* province)
{
    if (!province || !province->castled)
        return;
    CPlayer& player = Player();
    const CastleRules& rules = CMapRules::Castle();
    const CCastle& castle = province->castle;
    DemolishRequest request;
    // The refund sums the castle and those of its bank, market, tavern, fortified walls, moat and
    // catapults that are present. It is discounted, halved, then scaled by the condition: a
    // discounted sum of 1000 gives 500, and at condition 40 that gives 200.
    request.refund = rules.castleCost;
    if (castle.buildings & CCastle::kHasBank)
        request.refund.Add(rules.bankCost);
    if (castle.buildings & CCastle::kHasMarket)
        request.refund.Add(rules.marketCost);
    if (castle.buildings & CCastle::kHasTavern)
        request.refund.Add(rules.tavernCost);
    if (castle.fortifiedWalls)
        request.refund.Add(rules.fortWallsCost);
    if (castle.moat)
        request.refund.Add(rules.moatCost);
    request.refund.Add(ScaleResources(rules.catapultCost, castle.catapults));
    ApplyBuilderDiscount(request.refund, player.hero);
    request.refund = DivideResources(ScaleResources(request.refund, 50), 100);
    request.refund = DivideResources(ScaleResources(request.refund, castle.condition), 100);
    CGameSession::RequestUI(kUiReqDemolishCastle, &request);
    if (!request.confirmed)
        return;
    DemolishCastle(province, request.refund);
    RefreshAfterResourceChange();
}

template <typename Work>
void CHumanPlayerCtl::AskCastleWork(CProvince* province, int32_t id, const CResourceSet& price, Work work)
{
    CostConfirmRequest request;
    // The castle check comes before the question, so an order on a province without a castle opens
    // no window.
    if (!province || !province->castled || !AskOneTurnOrder(Player(), id, price, request))
        return;
    (this->*work)(province, request.cost, 1);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::AskDigMoat(CProvince* province)
{
    AskCastleWork(province, kUiReqDigMoat, CMapRules::Castle().moatCost, &CPlayerCtl::DigMoat);
}

void CHumanPlayerCtl::AskAddCatapult(CProvince* province)
{
    AskCastleWork(province, kUiReqAddCatapult, CMapRules::Castle().catapultCost, &CPlayerCtl::AddCatapult);
}

void CHumanPlayerCtl::AskAddWalls(CProvince* province)
{
    AskCastleWork(province, kUiReqAddWalls, CMapRules::Castle().fortWallsCost, &CPlayerCtl::AddWalls);
}

void CHumanPlayerCtl::AskAddBuilding(CProvince* province, uint8_t flag)
{
    if (!province || !province->castled)
        return;
    const CastleRules& rules = CMapRules::Castle();
    const CResourceSet* cost = nullptr;
    switch (flag) {
    case CCastle::kHasMarket:
        cost = &rules.marketCost;
        break;
    case CCastle::kHasBank:
        cost = &rules.bankCost;
        break;
    case CCastle::kHasTavern:
        cost = &rules.tavernCost;
        break;
    case CCastle::kHasGuild:
        // Guild levels above 3 use the price of index 3.
        cost = &rules.guildCost[std::min<int32_t>(province->castle.guildLevel, 3)];
        break;
    case CCastle::kHasMetalMine:
        cost = &rules.metalMineCost;
        break;
    case CCastle::kHasStoneMine:
        cost = &rules.stoneMineCost;
        break;
    default:
        break;
    }
    // A flag outside the cases above is asked with a default `CResourceSet` as its price. `value3`
    // carries the flag to the window.
    CostConfirmRequest request;
    request.value3 = flag;
    if (!AskOneTurnOrder(Player(), kUiReqAddBuilding, cost ? *cost : CResourceSet(), request))
        return;
    AddBuilding(province, flag, request.cost, 1);
    RefreshAfterResourceChange();
}

void CHumanPlayerCtl::NoticeBuilt(CProvince* province, const char* key)
{
    // A null province gives an empty name in the notice.
    const CString name = province ? province->name : CString();
    ShowMessage("BuildCompT", LocaleFormat(key, LocaleArg(name)), 0, "/Sounds/msg_info");
}

void CHumanPlayerCtl::OnCastleBuilt(CProvince* province)
{
    NoticeBuilt(province, "CaslBuildComp");
    CPlayerCtl::OnCastleBuilt(province); // the construction experience
}

void CHumanPlayerCtl::OnCastleCompleted(CProvince* province)
{
    NoticeBuilt(province, "CaslComplComp");
    // A completion gives the construction experience directly, without calling the base
    // controller.
    Player().hero.AddExperience(CMapRules::GetConstructionExperience());
}

void CHumanPlayerCtl::OnMarketBuilt(CProvince* province)
{
    NoticeBuilt(province, "CaslBuildCompMark");
}

void CHumanPlayerCtl::OnBankBuilt(CProvince* province)
{
    NoticeBuilt(province, "CaslBuildCompBank");
}

void CHumanPlayerCtl::OnMetalMineBuilt(CProvince* province)
{
    NoticeBuilt(province, "CaslBuildCompMetlMine");
}

void CHumanPlayerCtl::OnStoneMineBuilt(CProvince* province)
{
    NoticeBuilt(province, "CaslBuildCompStonMine");
}

void CHumanPlayerCtl::ShowRandomEvent(RandomEventOutcome& outcome)
{
    // Kind 0 shows nothing. Any kind other than 1 is skipped when it brings no army and all of its
    // amounts are zero.
    if (outcome.kind == 0)
        return;
    bool noAmounts = true;
    for (int32_t i = 0; i < outcome.amounts.GetSize(); ++i)
        noAmounts = noAmounts && outcome.amounts[i] == 0;
    if (outcome.kind != 1 && !outcome.army.IsAlive() && noAmounts)
        return;
    CString key;
    // The report title key is built from the kind, e.g. kind 3 reads "RepRndEvt3".
    key.Format("RepRndEvt%ld", long(outcome.kind));
    CString title;
    GetLocaleText(key, title);
    const CString provinceName = outcome.province ? outcome.province->name : CString();
    if (outcome.kind == 2)
        GetReports().AddArmyLine(CReportList::kRandomEvent + 2, title, outcome.army, '+');
    else
        GetReports().Add(CReportList::kRandomEvent + outcome.kind, FormatWithName(title, provinceName));
    // A kind 2 event whose army has no force keeps its report line but opens no window.
    if (outcome.kind == 2 && outcome.army.GetForce() == 0)
        return;
    RandomEventRequest request;
    request.playerName = Player().name;
    request.provinceName = provinceName;
    request.kind = int32_t(outcome.kind);
    request.resources = outcome.amounts;
    request.army.Assign(outcome.army);
    CGameSession::RequestUI(kUiReqRandomEvent, &request);
}

bool CHumanPlayerCtl::OnDiplomacyProposal(int32_t proposal, CPlayer* proposer)
{
    DiplomacyRequest request;
    if (proposer)
        request.proposerName = proposer->name;
    request.proposal = proposal;
    CGameSession::RequestUI(kUiReqDiplomacy, &request);
    // The window opens for every proposal. Proposals 0 and 1 are accepted whatever the player
    // answers; any other proposal follows the answer.
    if (proposal == 0 || proposal == 1)
        return true;
    return request.answer != 0;
}

namespace {

// A null key leaves the title or the text empty, which is what a response outside the switches
// below produces.
void DiplomacyAnswer(const char* titleKey, const char* textKey, const CString& name, const char* sound)
{
    MessageRequest message;
    if (titleKey)
        GetLocaleText(CString(titleKey), message.title);
    if (textKey)
        message.text = FormatWithName(LocalizedText(textKey), name);
    message.sound = sound;
    CGameSession::RequestUI(kUiReqMessage, &message);
}

} // namespace

void CHumanPlayerCtl::OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other)
{
    const CString name = other ? other->name : CString();
    const char* title = nullptr;
    const char* text = nullptr;
    switch (response) {
    case 0:
        title = "DiplRespTN";
        // Response 0 uses the accept text only for proposal 1; any other proposal gets the inform
        // text.
        text = proposal == 1 ? "DiplRespAcceptN" : "DiplRespInformN";
        break;
    case 1:
        title = "DiplRespTW";
        text = "DiplRespInformW";
        break;
    case 2:
        title = "DiplRespTA";
        text = "DiplRespAcceptA";
        break;
    default:
        break;
    }
    DiplomacyAnswer(title, text, name, "/Sounds/msg_good");
    // The report line is added for every response, including those that got no text above.
    GetReports().AddDiplomacyAccepted(response, proposal, name);
}

void CHumanPlayerCtl::OnDiplomacyDeclined(int32_t response, CPlayer* other)
{
    const CString name = other ? other->name : CString();
    const char* title = nullptr;
    const char* text = nullptr;
    // Only responses 0 and 2 have a declined text; any other response opens a message with an
    // empty title and text.
    switch (response) {
    case 0:
        title = "DiplRespTN";
        text = "DiplRespDeclineN";
        break;
    case 2:
        title = "DiplRespTA";
        text = "DiplRespDeclineA";
        break;
    default:
        break;
    }
    DiplomacyAnswer(title, text, name, "/Sounds/msg_bad");
    GetReports().AddDiplomacyDeclined(response, name);
}
