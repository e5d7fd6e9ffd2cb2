// The controller base: construction, the saved state and the turn steps every player shares.

#include "strategy/PlayerCtl.h"

#include <algorithm>
#include <new>

#include "core/Stream.h"
#include "strategy/GameSession.h"
#include "strategy/MapAI.h"
#include "strategy/RandomEvents.h"
#include "world/Castle.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/StreamUtil.h"
#include "world/UnitType.h"

CPlayerCtl::CPlayerCtl(CPlayer* player) : CPlayerCtlBase(player) {}

CPlayerCtl::~CPlayerCtl() = default;

// A null player gives null without touching any controller.
CPlayerCtl* CPlayerCtl::Of(const CPlayer* player)
{
    // Every controller of a running game is made by the session's factory.
    return player ? static_cast<CPlayerCtl*>(player->GetController()) : nullptr;
}

// Fields are read and written in one fixed order; flag bits travel as separate dwords and are
// merged back into flags on loading, and the reports come last.
bool CPlayerCtl::Serialize(CStream& stream)
{
    stream.SerializeShort(&movePoints);
    stream.SerializeByte(&prepared);
    uint32_t attacked = (flags & kAttacked) ? 1 : 0;
    stream.SerializeDword(&attacked);
    // When storing, n is the scouted count; when loading, it is overwritten by the stored count
    // before the size check.
    uint32_t n = uint32_t(scouted.GetSize());
    stream.SerializeDword(&n);
    if (!stream.IsStoring()) {
        flags = uint8_t(attacked ? flags | kAttacked : flags & ~kAttacked);
        // A count the block cannot hold, or more provinces than a world has, is damage.
        if (n > 255 || n > stream.Remaining() || !scouted.SetSize(int32_t(n))) {
            scouted.SetSize(0);
            FailStream(stream);
            return false;
        }
    }
    // Entries go from the last index down, and loading walks the same order, so each byte returns
    // to its index.
    for (int32_t i = int32_t(n) - 1; i >= 0; --i)
        stream.SerializeByte(&scouted[i]);
    stream.SerializeLong(&pendingExperience);
    uint32_t robbery = (flags & kRobberyPending) ? 1 : 0;
    stream.SerializeDword(&robbery);
    if (robbery) {
        stream.SerializeShort(&robberyRaiders);
        // The target is saved by player id and looked up in the world on loading; an id the world
        // does not know fails the stream.
        uint8_t target = robberyTarget ? robberyTarget->id : 0;
        stream.SerializeByte(&target);
        if (!stream.IsStoring()) {
            robberyTarget = g_world ? g_world->GetPlayer(target) : nullptr;
            // An earlier read error is not failed again here; the HasError check further down then
            // returns false.
            if (!robberyTarget && !stream.HasError()) {
                FailStream(stream);
                return false;
            }
        }
    }
    if (!stream.IsStoring()) {
        // Without a pending robbery the target is cleared, so no pointer from before the load
        // remains.
        flags = uint8_t(robbery ? flags | kRobberyPending : flags & ~kRobberyPending);
        if (!robbery)
            robberyTarget = nullptr;
    }
    stream.SerializeLong(&stolenTotal);
    if (stream.HasError())
        return false;
    // The reports are read only when the controller's own fields came through without error, and
    // they decide the result.
    return GetReports().Serialize(stream);
}

void CPlayerCtl::OnGameStart()
{
    // The army starts the game at the capital.
    Player().armyLocation = Player().capital;
}

void CPlayerCtl::BeginTurn()
{
    // Only the attacked and stop flags are cleared each turn; others, such as a pending robbery,
    // carry over.
    prepared = 0;
    flags = uint8_t(flags & ~(kAttacked | kStop));
    // Every turn starts with 3 move points, and the move range is recomputed from them.
    movePoints = 3;
    ComputeMoveRange();
    CMapAI::OnTurnBegins(Player().id);
    // The total is zeroed before other players' robberies on this player are settled, so it holds
    // only what is stolen at this turn's start.
    stolenTotal = 0;
    if (g_world) {
        for (int32_t p = g_world->GetPlayerCount() - 1; p >= 0; --p) {
            CPlayerCtl* other = Of(g_world->GetPlayer(p));
            if (other && other != this && (other->flags & kRobberyPending) && other->robberyTarget == GetPlayer())
                other->ProcessPendingTheft();
        }
    }
    // The first turn gets no treasury line.
    if (TurnNumber > 1) {
        CString title;
        CReportList::KindTitle(CReportList::kTreasury, title);
        GetReports().AddResourceLine(CReportList::kTreasury, title, Player().treasury);
    }
}

void CPlayerCtl::AdvanceProvinceTasks()
{
    // The random event comes before castle construction advances.
    RandomEvent();
    if (!g_world)
        return;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        CProvince* province = g_world->GetProvince(v);
        // Only castles in provinces the player owns advance.
        if (province->owner == GetPlayer() && province->castled)
            province->castle.UpdateConstruction(GetPlayer());
    }
}

void CPlayerCtl::OnCastleChanged(CProvince* province)
{
    // The province panel shows the selected province's castle; its notice pumps frames over
    // the panel, so the panel must show the change first.
    if (province && this == GetCurrentPlayerCtl() && province->index == SelectedProvince)
        CGameSession::RefreshProvinceActions(SelectedProvince);
}

bool CPlayerCtl::PrepareTurn()
{
    // The pending experience is cleared and given to the hero, so it is granted once.
    if (pendingExperience != 0) {
        const int32_t experience = pendingExperience;
        pendingExperience = 0;
        Player().hero.AddExperience(experience);
    }
    GetReports().Compact();
    // prepared tells PlayTurn this step has run; BeginTurn resets it.
    prepared = 1;
    return true;
}

bool CPlayerCtl::PlayTurn()
{
    flags = uint8_t(flags & ~kStop);
    ComputeMoveRange();
    // The qualified call runs this class's PrepareTurn directly, without virtual dispatch, when no
    // preparation ran this turn.
    if (!prepared)
        CPlayerCtl::PrepareTurn();
    return true;
}

void CPlayerCtl::EndTurn()
{
    // Scouting is forgotten at turn end; recruits arrive before taxes are collected, and castles
    // advance last.
    scouted.SetSize(0);
    ArriveRecruits();
    CollectTaxes();
    if (!g_world)
        return;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        CProvince* province = g_world->GetProvince(v);
        if (province->owner == GetPlayer() && province->castled)
            province->castle.AdvanceTurn(GetPlayer());
    }
}

bool CPlayerCtl::CanLevelUp() const
{
    return Player().hero.experience >= Player().hero.GetNextLevelExperience();
}

void CPlayerCtl::CollectTaxes()
{
    // Income is summed before the tax band is applied to the hero, and that same sum is both
    // reported and added to the player.
    const CResourceSet income = TotalIncome();
    CMapRules::ApplyTaxBand(CMapRules::GetTaxBand(Player().taxRate), Player().hero);
    CString title;
    CReportList::KindTitle(CReportList::kTaxes, title);
    GetReports().AddResourceLine(CReportList::kTaxes, title, income);
    Player().AddIncome(income);
}

CResourceSet CPlayerCtl::ProvinceIncome(int32_t index) const
{
    CResourceSet income;
    const CProvince* province = g_world ? g_world->GetProvince(index) : nullptr;
    // An unknown index, or no world, gives an empty set.
    if (!province)
        return income;
    // A castle adds its base gold, bank gold when a bank stands, and each mine's own income; a
    // market adds nothing here.
    income.Assign(province->resources);
    if (province->castled) {
        const CastleRules& rules = CMapRules::Castle();
        int32_t gold = rules.castleGold;
        if (province->castle.buildings & CCastle::kHasBank)
            gold += rules.bankGold;
        CResourceSet extra;
        extra.SetAmount(kResGold, gold);
        income.Add(extra);
        if (province->castle.buildings & CCastle::kHasMetalMine)
            income.Add(rules.metalMineIncome);
        if (province->castle.buildings & CCastle::kHasStoneMine)
            income.Add(rules.stoneMineIncome);
    }
    return income;
}

CResourceSet CPlayerCtl::TotalIncome() const
{
    CResourceSet total;
    if (!g_world)
        return total;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        if (g_world->GetProvince(v)->owner == GetPlayer())
            total.Add(ProvinceIncome(v));
    }
    return total;
}

int32_t CPlayerCtl::SumProduction(int32_t resource) const
{
    int64_t sum = 0;
    if (!g_world)
        return 0;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        const CProvince* province = g_world->GetProvince(v);
        // A resource index outside a province's range adds nothing for it; the 64-bit sum is
        // clamped to the int32 range.
        if (province->owner == GetPlayer() && resource >= 0 && resource < province->resources.GetSize())
            sum += province->resources[resource];
    }
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

int16_t CPlayerCtl::CountProvinces() const
{
    int16_t n = 0;
    // Counts into an int16 and gives 0 without a world.
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        if (g_world->GetProvince(v)->owner == GetPlayer())
            ++n;
    }
    return n;
}

int16_t CPlayerCtl::CountCastles() const
{
    int16_t n = 0;
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        const CProvince* province = g_world->GetProvince(v);
        if (province->owner == GetPlayer() && province->castled)
            ++n;
    }
    return n;
}

int16_t CPlayerCtl::CountMarkets() const
{
    int16_t n = 0;
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        const CProvince* province = g_world->GetProvince(v);
        if (province->owner == GetPlayer() && province->castled && (province->castle.buildings & CCastle::kHasMarket))
            ++n;
    }
    return n;
}

int32_t CPlayerCtl::SumProvinceGold() const
{
    int64_t sum = 0;
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        const CProvince* province = g_world->GetProvince(v);
        if (province->owner == GetPlayer())
            sum += province->resources.GetAmount(kResGold);
    }
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

uint8_t CPlayerCtl::GarrisonSharePercent(const CProvince& province, int32_t squad) const
{
    // Index squad must exist in both the player's army and this garrison, otherwise the share is
    // 0.
    if (squad < 0 || squad >= Player().army.GetCount() || squad >= province.garrison.GetCount())
        return 0;
    int32_t most = 0;
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        const CProvince* other = g_world->GetProvince(v);
        // The reference is the largest count at the same index among all own garrisons.
        if (other->owner == GetPlayer() && squad < other->garrison.GetCount())
            most = std::max(most, other->garrison.GetAt(squad)->count);
    }
    const int32_t own = province.garrison.GetAt(squad)->count;
    // When no own garrison has any, the province's own count is the reference, so the result is
    // 100 unless that count is 0 as well.
    if (most == 0)
        most = own;
    // Example: 30 here against a largest of 60 gives 30 * 100 / 60 = 50.
    return most == 0 ? 0 : uint8_t(int64_t(own) * 100 / most);
}

void CPlayerCtl::ArriveRecruits()
{
    if (!g_world)
        return;
    CPlayer& player = Player();
    CArmy report;
    // report mirrors the army's squads with zero counts, so index k lines up with the army's squad
    // k in every list below.
    report.Assign(player.army);
    for (int32_t k = 0; k < report.GetCount(); ++k) {
        report.GetAt(k)->count = 0;
        report.GetAt(k)->recruits = 0;
    }
    // The army's own entry counts only what joined the army, not what arrived elsewhere.
    CArmy campaign;
    campaign.Assign(report);
    CProvince* armyProvince = ArmyProvince();
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        CProvince* province = g_world->GetProvince(v);
        // Provinces other than the army's put recruits into their own garrisons and into the
        // report.
        if (province->owner == GetPlayer() && province != armyProvince)
            ArriveProvinceRecruits(province->garrison, report);
    }

    // Recruits bought where the army stands join the army, not the garrison.
    bool joined = false;
    if (armyProvince && armyProvince->owner == GetPlayer()) {
        CArmy& garrison = armyProvince->garrison;
        for (int32_t k = garrison.GetCount() - 1; k >= 0; --k) {
            CSquad* squad = garrison.GetAt(k);
            // Indexes beyond the army's size are skipped, since campaign and report have only that
            // many entries.
            if (squad->recruits <= 0 || k >= player.army.GetCount())
                continue;
            const int32_t p = squad->recruits;
            // campaign is set here and added to in the next loop, so a squad's recruits from both
            // sources are summed.
            campaign.GetAt(k)->count = p;
            report.GetAt(k)->AddUnits(p);
            player.army.GetAt(k)->AddUnits(p);
            squad->recruits = 0;
            joined = true;
        }
    }
    // Recruits ordered for the army itself arrive in it too.
    for (int32_t k = player.army.GetCount() - 1; k >= 0; --k) {
        CSquad* squad = player.army.GetAt(k);
        if (squad->recruits <= 0)
            continue;
        const int32_t p = squad->recruits;
        campaign.GetAt(k)->AddUnits(p);
        report.GetAt(k)->AddUnits(p);
        squad->AddUnits(p);
        squad->recruits = 0;
        joined = true;
    }
    // The campaign line appears only when something joined the army; the recruits line whenever
    // anything arrived anywhere.
    if (joined) {
        CString title;
        CReportList::KindTitle(CReportList::kCampaignRecruits, title);
        GetReports().AddArmyLine(CReportList::kCampaignRecruits, title, campaign, '+');
    }
    if (report.IsAlive()) {
        player.stats.recruited.AddArmy(report);
        CString title;
        CReportList::KindTitle(CReportList::kRecruits, title);
        GetReports().AddArmyLine(CReportList::kRecruits, title, report, '+');
    }
}

void CPlayerCtl::ArriveProvinceRecruits(CArmy& garrison, CArmy& report)
{
    for (int32_t k = garrison.GetCount() - 1; k >= 0; --k) {
        CSquad* squad = garrison.GetAt(k);
        if (squad->recruits == 0)
            continue;
        const int32_t p = squad->recruits;
        // The report counts only indexes it has, while the garrison always receives its recruits.
        if (k < report.GetCount())
            report.GetAt(k)->AddUnits(p);
        squad->AddUnits(p);
        squad->recruits = 0;
    }
}

void CPlayerCtl::RandomEvent()
{
    // There are no random events before turn 6.
    if (TurnNumber < 6)
        return;
    RandomEventRules rules;
    CRandomEvents::ReadRules(rules);
    RandomEventOutcome outcome;
    // Roll picks the kind and may set the province; kind 0 ends without any notice.
    outcome.kind = CRandomEvents::Roll(rules, Player(), outcome.province);
    CProvince* province = outcome.province;
    switch (outcome.kind) {
    case 0:
        return;
    case 1:
        // Kind 1 shows the garrison taken before Apply, cleared again when the province is the
        // player's own.
        if (province)
            outcome.army.Assign(province->garrison);
        CRandomEvents::Apply(rules, outcome);
        if (province && province->owner == GetPlayer())
            outcome.army.Clear();
        break;
    case 2: {
        CSquad squad;
        CRandomEvents::MakeVolunteers(rules, Player(), squad, outcome.amounts);
        // Volunteers that cannot be paid leave OfferVolunteers with count 0 and are neither added
        // nor shown.
        if (squad.count > 0)
            OfferVolunteers(province, squad, outcome.amounts);
        if (squad.count > 0)
            outcome.army.AddSquad(squad);
        break;
    }
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        if (province)
            outcome.army.Assign(province->garrison);
        CRandomEvents::Apply(rules, outcome);
        // Before Apply the army holds the garrison as it was; afterwards each entry becomes the
        // loss: 40 before and 25 after gives 15, and any rise counts as 0.
        for (int32_t k = 0; province && k < outcome.army.GetCount(); ++k) {
            const int32_t after = k < province->garrison.GetCount() ? province->garrison.GetAt(k)->count : 0;
            const int32_t taken = outcome.army.GetAt(k)->count - after;
            outcome.army.GetAt(k)->count = taken > 0 ? taken : 0;
        }
        break;
    case 4:
        // Kind 4 shows the province's resources as they were before Apply.
        if (province)
            outcome.amounts.Assign(province->resources);
        CRandomEvents::Apply(rules, outcome);
        break;
    default:
        break;
    }
    ShowRandomEvent(outcome);
}

void CPlayerCtl::ProcessPendingTheft()
{
    if (!(flags & kRobberyPending))
        return;
    CPlayer* target = robberyTarget;
    // The theft is resolved only for a target with a controller and a positive raider count; the
    // pending robbery is cleared in every case.
    if (target && robberyRaiders > 0 && target->GetController()) {
        int32_t amount = 0;
        ResolveTheft(target, robberyRaiders, amount);
        if (CPlayerCtl* victim = Of(target))
            victim->stolenTotal += amount;
    }
    flags = uint8_t(flags & ~kRobberyPending);
    robberyTarget = nullptr;
    robberyRaiders = 0;
}

void CPlayerCtl::OfferVolunteers(CProvince* province, CSquad& squad, const CResourceSet& cost)
{
    (void)province;
    CPlayer& player = Player();
    if (!player.treasury.AllAbove(cost)) {
        // Nobody was paid, so nobody joins and nobody is reported as arrived.
        squad.count = 0;
        return;
    }
    player.Spend(cost);
    // The units go to the first army squad of the same unit type; the joined statistic records the
    // squad either way.
    for (int32_t k = 0; k < player.unitTypes.GetSize() && k < player.army.GetCount(); ++k) {
        CSquad* own = player.army.GetAt(k);
        if (own->GetUnitType() == squad.GetUnitType()) {
            own->AddUnits(squad.count);
            break;
        }
    }
    player.stats.joined.AddSquad(squad);
}

void CPlayerCtl::OnProvinceAttacked(CArmy* attackers, CProvince* province, uint8_t& giveUp, uint8_t& quick)
{
    (void)attackers;
    (void)province;
    // By default a province is never given up and the battle is always quick.
    giveUp = 0;
    quick = 1;
}

CProvince* CPlayerCtl::ArmyProvince() const
{
    // Null without a world; otherwise whatever GetProvince returns for the stored army location.
    return g_world ? g_world->GetProvince(Player().armyLocation) : nullptr;
}

CProvince* CPlayerCtl::CapitalProvince() const
{
    return g_world ? g_world->GetProvince(Player().capital) : nullptr;
}

Point CPlayerCtl::MapPoint(const CProvince& province)
{
    return province.GetCastlePoint();
}
