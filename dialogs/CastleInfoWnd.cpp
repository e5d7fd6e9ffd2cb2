/*
 * Shows a castle's state and its upgrade buttons, and turns taps into castle commands. Fill stores
 * the request, and Refresh rebuilds everything from it. ResetButtons first marks each upgrade
 * present or unavailable. The castle's pending work then picks the state line and the command
 * buttons to show, and only an idle castle that is not too damaged prices the upgrades it lacks. A
 * tap orders an upgrade only when the castle is idle and whole and the button is in a look other
 * than present; otherwise the button shows its hint.
 */
#include "dialogs/CastleInfoWnd.h"

#include <algorithm>
#include <new>

#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "dialogs/DialogKit.h"
#include "strategy/GameSession.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "widgets/HintTextBtn.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Castle.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"

// Parallel to kBuildingFlags and to the order in which the constructor appends the building
// buttons: entry i of each table is the same building.
const uint32_t CCastleInfoWnd::kBuildingBits[kBuildingCount] = {
    CCastle::kMarket, CCastle::kTavern, CCastle::kBank, CCastle::kGuild, CCastle::kMetalMine, CCastle::kStoneMine};
const uint8_t CCastleInfoWnd::kBuildingFlags[kBuildingCount] = {
    CCastle::kHasMarket, CCastle::kHasTavern,    CCastle::kHasBank,
    CCastle::kHasGuild,  CCastle::kHasMetalMine, CCastle::kHasStoneMine};

namespace {

// The command bits of the three operations (the upgrades send their pending codes).
constexpr uint32_t kCommandComplete = 1;
constexpr uint32_t kCommandFastRepair = 2;
constexpr uint32_t kCommandDemolish = 4;

// The state line's presets.
enum StatePreset : int32_t {
    kStateBuilding = 0,
    kStateRepairing = 1,
    kStateCompleting = 2,
    kStateDamaged = 3,
    kStateIdle = 4,
    kStateUpgrading = 5,
};

// A world reset leaves 0, which means nothing pending as kNone does.
uint32_t PendingOf(const CCastle& castle) { return castle.pending == 0 ? CCastle::kNone : castle.pending; }

// The rules' price before the builder's discount; the guild's is that of its next level.
const CResourceSet* UpgradeCost(uint32_t bit, const CCastle& castle)
{
    CastleRules& rules = CMapRules::Castle();
    switch (bit) {
    case CCastle::kMoat: return &rules.moatCost;
    case CCastle::kCatapult: return &rules.catapultCost;
    case CCastle::kFortWalls: return &rules.fortWallsCost;
    case CCastle::kMarket: return &rules.marketCost;
    case CCastle::kBank: return &rules.bankCost;
    case CCastle::kTavern: return &rules.tavernCost;
    // Levels above 3 read the last entry; e.g. a saved level of 5 still reads guildCost[3].
    case CCastle::kGuild: return &rules.guildCost[std::min<int32_t>(castle.guildLevel, 3)];
    case CCastle::kMetalMine: return &rules.metalMineCost;
    case CCastle::kStoneMine: return &rules.stoneMineCost;
    // Any other bit has no price, and OfferUpgrade then treats it as not covered.
    default: return nullptr;
    }
}

} // namespace

CCastleInfoWnd::CCastleInfoWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    auto hintButton = [&](const char* name) { return new (std::nothrow) CHintTextBtn(this, name, false, entered); };
    m_state = new (std::nothrow) CRichTextWnd(this, "RtState", entered);
    m_upgradesLabel = new (std::nothrow) CLabelWnd(this, "LblUpgrades", entered);
    m_complete = hintButton("BtnComplete");
    m_fastRepair = hintButton("BtnFastRpr");
    m_demolish = hintButton("BtnDemolish");
    m_moat = hintButton("BtnMoat");
    m_catapult = hintButton("BtnCatapult");
    m_fortWalls = hintButton("BtnFWalls");
    // A failed allocation still appends an entry, a null one, so button indices stay aligned with
    // kBuildingBits; the binding loop skips nulls.
    for (const char* name : {"BtnMarkt", "BtnTavrn", "BtnBank", "BtnGuild", "BtnMetlMine", "BtnStonMine"})
        m_buildings.Append(hintButton(name));
    m_exit = new (std::nothrow) CTextBtn(this, "BtnExit", entered);
    LeaveNode();

    if (m_complete)
        BindEventDelegate(m_complete->clickDelegate, this, &CCastleInfoWnd::OnComplete);
    if (m_fastRepair)
        BindEventDelegate(m_fastRepair->clickDelegate, this, &CCastleInfoWnd::OnFastRepair);
    if (m_demolish)
        BindEventDelegate(m_demolish->clickDelegate, this, &CCastleInfoWnd::OnDemolish);
    if (m_moat)
        BindEventDelegate(m_moat->clickDelegate, this, &CCastleInfoWnd::OnMoat);
    if (m_catapult)
        BindEventDelegate(m_catapult->clickDelegate, this, &CCastleInfoWnd::OnCatapult);
    if (m_fortWalls)
        BindEventDelegate(m_fortWalls->clickDelegate, this, &CCastleInfoWnd::OnFortWalls);
    for (CHintTextBtn* b : m_buildings)
        if (b)
            BindEventDelegate(b->clickDelegate, this, &CCastleInfoWnd::OnBuilding);
    if (m_exit)
        BindEventDelegate(m_exit->clickDelegate, this, &CCastleInfoWnd::OnExit);
}

CCastleInfoWnd::~CCastleInfoWnd()
{
    Teardown();
    // The buttons go with the children.
    m_buildings.SetSize(0);
}

void CCastleInfoWnd::Fill(CastleInfoRequest* request)
{
    // Only the pointer is kept; every later Refresh and tap reads the castle through it.
    m_request = request;
    Refresh();
}

CHintTextBtn* CCastleInfoWnd::GetUpgradeButton(uint32_t bit) const
{
    switch (bit) {
    case CCastle::kMoat: return m_moat;
    case CCastle::kCatapult: return m_catapult;
    case CCastle::kFortWalls: return m_fortWalls;
    default: break;
    }
    // Checks the list size as well as the table size, so the list is never indexed past its end.
    for (int32_t i = 0; i < kBuildingCount && i < m_buildings.GetSize(); ++i)
        if (kBuildingBits[i] == bit)
            return m_buildings[i];
    return nullptr;
}

int32_t CCastleInfoWnd::CatapultLimit() const
{
    const CCastle* castle = m_request ? m_request->castle : nullptr;
    // e.g. a rules limit of 3 gives 5 for a capital.
    return CMapRules::Castle().catapultLimit + (castle && castle->capital ? 2 : 0);
}

CString CCastleInfoWnd::UpgradePicture(uint32_t bit) const
{
    const CCastle* castle = m_request ? m_request->castle : nullptr;
    CString name;
    switch (bit) {
    case CCastle::kMoat: return "CastleMoat";
    case CCastle::kFortWalls: return "CastleFWall";
    case CCastle::kMarket: return "CastleMarket";
    case CCastle::kBank: return "CastleBank";
    case CCastle::kTavern: return "CastleTavern";
    case CCastle::kMetalMine: return "CaslMtlMine";
    case CCastle::kStoneMine: return "CaslStnMine";
    case CCastle::kCatapult: {
        // Counts come from saves and rules: only pictures 1 to 4 exist.
        int32_t n = castle ? castle->catapults + 1 : 1;
        // Shows the next catapult, but never past the limit or past picture 4; e.g. 2 catapults
        // with a limit of 5 give picture 3, and 4 catapults with a limit of 3 give picture 3.
        n = std::min(n, CatapultLimit());
        n = std::max(1, std::min(n, 4));
        name.Format("CastleCatap%d", int(n));
        return name;
    }
    case CCastle::kGuild: {
        int32_t n = 1;
        // With no guild this is the first picture; with a guild it is the next level's picture,
        // capped at 4, e.g. level 2 gives CastleGuard3.
        if (castle && (castle->buildings & CCastle::kHasGuild))
            n = std::min(castle->guildLevel + 1, 4);
        name.Format("CastleGuard%d", int(n));
        return name;
    }
    // Bits without a picture give an empty name.
    default: return name;
    }
}

void CCastleInfoWnd::SetUpgradeLook(uint32_t bit, uint8_t look)
{
    CHintTextBtn* button = GetUpgradeButton(bit);
    if (!button)
        return;
    CString name = UpgradePicture(bit);
    // The present look uses the big variant from the icons folder, and the other looks use the
    // buttons folder.
    if (look == kLookPresent)
        name += "Big";
    // The directory is changed and restored only when the push succeeded; after a failed push, the
    // image is looked up in whatever directory is current.
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (pushed)
        CResourceMgr::SetCurrentDir(PathTable[look == kLookPresent ? kPathImagesIcons : kPathImagesBtn]);
    button->SetImage(name, false);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // drawFrame 0 marks the present look; OrderOrHint reads it to tell a built upgrade from one
    // that can be ordered.
    button->drawFrame = look == kLookPresent ? 0 : 1;
    // The present look keeps whatever skin the button already had.
    if (look == kLookAvailable)
        button->SetSkin("CastleBtn", false);
    else if (look == kLookUnavailable)
        button->SetSkin("CastleBtnDis", false);
    button->Invalidate(UnsetRect, true);
}

bool CCastleInfoWnd::IsIdleAndWhole() const
{
    const CCastle* castle = m_request ? m_request->castle : nullptr;
    // Whole means condition exactly 100.
    return castle && PendingOf(*castle) == CCastle::kNone && castle->condition == 100;
}

void CCastleInfoWnd::ResetButtons()
{
    // Called only from Refresh after it has checked the request and the castle, so both are
    // dereferenced without a check.
    const CCastle& castle = *m_request->castle;
    const CPlayer* owner = m_request->province ? m_request->province->owner : nullptr;
    // Demolish shows only when the castle's index is not the owner's capital and some condition is
    // left; an unowned province hides it.
    if (m_demolish)
        m_demolish->Show(owner && owner->capital != m_request->index && castle.condition > 0, false);
    if (m_complete)
        m_complete->Show(false, false);
    if (m_fastRepair)
        m_fastRepair->Show(false, false);
    // Every upgrade starts as present or unavailable; Refresh raises the lacking ones to available
    // only for an idle castle.
    for (uint32_t bit : {CCastle::kMoat, CCastle::kCatapult, CCastle::kFortWalls})
        SetUpgradeLook(bit, Has(bit) ? kLookPresent : kLookUnavailable);
    for (int32_t i = 0; i < kBuildingCount; ++i)
        SetUpgradeLook(kBuildingBits[i], Has(kBuildingBits[i]) ? kLookPresent : kLookUnavailable);
}

bool CCastleInfoWnd::Has(uint32_t bit) const
{
    const CCastle& castle = *m_request->castle;
    switch (bit) {
    case CCastle::kMoat: return castle.moat != 0;
    // Catapults count as present once the limit is reached; below it, another one can be added.
    case CCastle::kCatapult: return castle.catapults >= CatapultLimit();
    case CCastle::kFortWalls: return castle.fortifiedWalls != 0;
    // A guild is complete only at its last level: until then another level can be bought.
    case CCastle::kGuild: return castle.guildLevel >= CCastle::kMaxGuildLevel;
    // Other bits are looked up in the building tables; unknown bits count as absent.
    default:
        for (int32_t i = 0; i < kBuildingCount; ++i)
            if (kBuildingBits[i] == bit)
                return (castle.buildings & kBuildingFlags[i]) != 0;
        return false;
    }
}

void CCastleInfoWnd::OfferUpgrade(uint32_t bit)
{
    if (Has(bit)) {
        SetUpgradeLook(bit, kLookPresent);
        return;
    }
    const CResourceSet* rulesCost = UpgradeCost(bit, *m_request->castle);
    CPlayer* player = GetCurrentPlayer();
    // With no rules price or no current player, covers stays false and the look is unavailable.
    bool covers = false;
    if (rulesCost && player) {
        // The discount is applied to a copy, so the rules' price is left untouched.
        CResourceSet cost(*rulesCost);
        ApplyBuilderDiscount(cost, player->hero);
        covers = player->treasury.Covers(cost);
    }
    SetUpgradeLook(bit, covers ? kLookAvailable : kLookUnavailable);
}

int32_t CCastleInfoWnd::RepairPerTurn() const
{
    const CPlayer* player = GetCurrentPlayer();
    // e.g. builder 2 gives 25 per turn, and 16 with fortified walls (50 / 3 rounded down).
    int32_t repair = (player ? player->hero.builder : 0) * 5 + 15;
    if (m_request->castle->fortifiedWalls)
        repair = repair * 2 / 3;
    return repair;
}

void CCastleInfoWnd::Refresh()
{
    if (IsLeavingGame() || !m_request || !m_request->castle)
        return;
    // The buttons are reset first because each case below turns on only the extras it needs.
    ResetButtons();
    const CCastle& castle = *m_request->castle;
    const int32_t condition = castle.condition;
    int32_t preset = -1, value = 0;
    switch (PendingOf(castle)) {
    case CCastle::kBuildCastle: preset = kStateBuilding, value = condition; break;
    case CCastle::kRepair: preset = kStateRepairing, value = condition; break;
    case CCastle::kComplete:
        preset = kStateCompleting, value = condition;
        if (m_fastRepair)
            m_fastRepair->Show(true, false);
        break;
    case CCastle::kMoat:
    case CCastle::kCatapult:
    case CCastle::kFortWalls:
    case CCastle::kMarket:
    case CCastle::kBank:
    case CCastle::kTavern:
    case CCastle::kGuild:
    case CCastle::kMetalMine:
    // Any upgrade under way shows the turns left instead of the condition.
    case CCastle::kStoneMine: preset = kStateUpgrading, value = castle.turnsLeft; break;
    case CCastle::kNone:
        // Damaged only when one turn's repair cannot close the gap; e.g. with 25 per turn,
        // condition 70 is damaged (25 < 30) and condition 80 is idle.
        if (condition < 100 && RepairPerTurn() < 100 - condition) {
            preset = kStateDamaged, value = 100 - condition;
            if (m_complete)
                m_complete->Show(true, false);
        } else {
            preset = kStateIdle, value = condition;
            // The tavern and the guild are judged as the other buildings, so that what a tap
            // buys looks buyable.
            for (uint32_t bit : {CCastle::kMoat, CCastle::kCatapult, CCastle::kFortWalls, CCastle::kMarket, CCastle::kBank,
                                 CCastle::kMetalMine, CCastle::kStoneMine, CCastle::kTavern, CCastle::kGuild})
                OfferUpgrade(bit);
        }
        break;
    // Any other pending code leaves the preset at -1, so the state line is cleared.
    default: break;
    }
    if (preset >= 0)
        ShowPresetWith(m_state, preset, {value});
    else if (m_state)
        m_state->SetText(CString(), true);
    Invalidate(UnsetRect, true);
}

void CCastleInfoWnd::OnComplete(CWindow*, Point) { CGameSession::CastleCommand(kCommandComplete); }

void CCastleInfoWnd::OnFastRepair(CWindow*, Point) { CGameSession::CastleCommand(kCommandFastRepair); }

void CCastleInfoWnd::OnDemolish(CWindow*, Point) { CGameSession::CastleCommand(kCommandDemolish); }

void CCastleInfoWnd::OnMoat(CWindow* button, Point p) { OrderOrHint(button, p, CCastle::kMoat); }

void CCastleInfoWnd::OnCatapult(CWindow* button, Point p) { OrderOrHint(button, p, CCastle::kCatapult); }

void CCastleInfoWnd::OnFortWalls(CWindow* button, Point p) { OrderOrHint(button, p, CCastle::kFortWalls); }

void CCastleInfoWnd::OnBuilding(CWindow* button, Point p)
{
    // Finds the tapped button by identity; its index picks the bit from kBuildingBits.
    for (int32_t i = m_buildings.GetSize() - 1; i >= 0; --i)
        if (static_cast<CWindow*>(m_buildings[i]) == button && i < kBuildingCount) {
            OrderOrHint(button, p, kBuildingBits[i]);
            return;
        }
}

void CCastleInfoWnd::OrderOrHint(CWindow* button, Point p, uint32_t bit)
{
    // The id hands out the button's window part.
    auto* window = button ? static_cast<CWindow*>(button->GetInterface(kIdHintTextBtn)) : nullptr;
    // b is null when the tapped window does not hand out the hint button part, and the tap is then
    // ignored.
    auto* b = static_cast<CHintTextBtn*>(window);
    if (!b)
        return;
    // A tap that does not order shows the button's hint at the tap point.
    if (IsIdleAndWhole() && b->drawFrame)
        CGameSession::CastleCommand(bit);
    else
        b->ShowHint(p);
}

// Exit only hides the dialog and sends no command.
void CCastleInfoWnd::OnExit(CWindow*, Point) { Show(false, false); }
