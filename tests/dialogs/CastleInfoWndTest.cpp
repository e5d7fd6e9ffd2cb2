// The castle window on the shipped packs over a running game: the state line by what is
// pending, the repair of one turn against what is missing, the looks of the upgrade buttons,
// what a tap sends (checked as the request the session then makes) or the hint it shows
// instead, the catapults of a capital and where demolition is offered.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/CheckedFormat.h"
#include "core/ResourceLoads.h"
#include "dialogs/CastleInfoWnd.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/ButtonSkin.h"
#include "widgets/HintTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/HintWnd.h"
#include "world/Castle.h"
#include "world/MapRules.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

class CastleInfo : public ShippedDialogs {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedDialogs::SetUp());
        // The catapult limit is set to 2 so the capital case can expect 2 + 2 = 4 from
        // CatapultLimit; every test starts from a non-capital own province whose castle is idle
        // and whole.
        CMapRules::Castle().catapultLimit = 2;
        Use(OwnProvince(false));
        m_wnd = new CCastleInfoWnd(nullptr, "/Map/MapWnd/CastleInfoWnd");
        ASSERT_TRUE(m_wnd->IsNodeLoaded());
        // Only requests in the range from building a castle to adding a building are read as a
        // CostConfirmRequest, minus castle info and demolition, whose records are of other types;
        // value3 is the building flag that the tests compare with CCastle::kHas… values.
        m_ui.onRequest = [this](int32_t id, void* record) {
            if (id >= kUiReqBuildCastle && id <= kUiReqAddBuilding && id != kUiReqCastleInfo && id != kUiReqDemolishCastle) {
                m_flag = static_cast<CostConfirmRequest*>(record)->value3;
                m_affordable = static_cast<CostConfirmRequest*>(record)->affordable;
            }
        };
    }

    // The province whose castle the window shows, selected on the map, with a plain idle
    // whole castle.
    void Use(CProvince& p)
    {
        // Every field the tests change is reset here, so a castle left busy, damaged or built up
        // by one case or test never carries into the next one that calls Use.
        m_province = &p;
        p.castled = 1;
        CCastle& c = p.castle;
        c.pending = CCastle::kNone;
        c.condition = 100;
        c.moat = c.fortifiedWalls = 0;
        c.buildings = 0;
        c.catapults = 0;
        c.guildLevel = 0;
        // The capital flag follows the human player's capital index, so Use(OwnProvince(true))
        // gives a capital, which ACapitalHoldsTwoMoreCatapults asserts before relying on it.
        c.capital = p.index == Human().capital ? 1 : 0;
        c.province = &p;
        m_request.province = &p;
        m_request.index = p.index;
        m_request.castle = &c;
        // The province is also selected on the map, besides being pointed at by m_request, which
        // is what Fill reads.
        CGameSession::SelectProvinceIndex(p.index, 0);
    }
    CCastle& Castle() { return m_province->castle; }

    std::string StateFor(const char* key, int32_t value)
    {
        // The expected state text is the translated key with the one value formatted in, e.g.
        // CaslDamaged with 40 for a castle at 60 %.
        return FormatChecked(CUIMgr::Translate(key).c_str(), {value}).c_str();
    }
    std::string State() const { return m_wnd->GetState()->GetText().c_str(); }

    // The look a button shows: its frame, skin and picture.
    void ExpectLook(uint32_t bit, uint8_t look, const char* picture)
    {
        // Look 0 is offered (frame, CastleBtn skin), 1 is unavailable (frame, CastleBtnDis skin)
        // and 2 is present (no frame, skin unchecked, big picture from the icons folder).
        SCOPED_TRACE(testing::Message() << "bit " << bit << " look " << int(look));
        CHintTextBtn* b = m_wnd->GetUpgradeButton(bit);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->drawFrame, look == 2 ? 0 : 1);
        if (look != 2) {
            EXPECT_EQ(std::string(b->GetSkin()->Name.c_str()), look == 0 ? "CastleBtn" : "CastleBtnDis");
        }
        // UpgradePicture gives the name without the "Big" suffix, so the suffix is appended for
        // look 2 before comparing with picture, which callers pass with it.
        EXPECT_EQ(std::string(m_wnd->UpgradePicture(bit).c_str()) + (look == 2 ? "Big" : ""), picture);
        ImageData expected;
        const CString folder = look == 2 ? "/Images/Icons/" : "/Images/Btn/";
        // The expected image is loaded from the pack and only its header is compared with the
        // button's image.
        ASSERT_TRUE(LoadImageRes(folder + picture, expected)) << picture;
        EXPECT_EQ(b->GetImageItem().GetImage().header, expected.header) << picture;
    }

    // A tap on a button of the window, then one on the screen's corner, which closes a hint
    // bubble the first opened (a bubble waits for a tap); the requests they led to.
    std::vector<int32_t> RequestsOfTap(CWindow* w)
    {
        m_ui.seen.clear();
        // Flag and affordability go back to -1, so a tap that asks no confirmation can't match
        // values left by an earlier tap.
        m_flag = -1;
        m_affordable = -1;
        s_hints = 0;
        // The tap at (0, 0) after two waits closes any hint bubble the first tap opened, so the
        // script can finish.
        Play({TapOn(w), Wait(2), Tap(0, 0)});
        EXPECT_TRUE(RunScript());
        return m_ui.seen;
    }
    // The bubble was shown by the last RequestsOfTap.
    bool HintShown() const { return s_hints > 0; }
    void HideHint() { s_hints = 0; }
    static void CountHint(CWindow*) { ++s_hints; }
    // The counter is static because CountHint is bound as a plain function delegate and has no
    // object to reach.
    static inline int s_hints = 0;
    void Open()
    {
        // Open fills and shows the window, makes it the front modal one, and counts each hint
        // bubble shown from then on; Pump lays it out and draws it before the first tap.
        m_wnd->Fill(&m_request);
        m_wnd->Show(true, false);
        m_wnd->BringToFront(true);
        CWindowMgr::PushModal(m_wnd);
        BindFuncDelegate(CHintMgr::GetHintWnd()->showDelegate, &CastleInfo::CountHint);
        Pump();
    }

    CProvince* m_province = nullptr;
    CastleInfoRequest m_request;
    CCastleInfoWnd* m_wnd = nullptr;
    int32_t m_flag = -1;
    // A value of -1 means no cost confirmation was asked since the last RequestsOfTap.
    int32_t m_affordable = -1; // of the last confirmation asked
};

} // namespace

TEST_F(CastleInfo, TheStateLineFollowsWhatIsPending)
{
    struct Case {
        const char* what;
        uint32_t pending;
        uint8_t condition;
        uint8_t builder;
        uint8_t walls;
        const char* key; // null: empty
        int32_t value;
        bool complete, fastRepair;
    };
    // A pending operation shows its key with the condition (the upgrade shows turnsLeft, 3). An
    // idle castle shows CaslIdle when one turn's repair covers the missing part, else CaslDamaged
    // with the missing percent. For example, 80 % with builder 2 repairs 25 ≥ 20, so idle; with
    // walls only 16 < 20, so damaged 20. Complete is visible just when damaged, fast repair just
    // while completing.
    const Case cases[] = {
        {"being built", CCastle::kBuildCastle, 30, 2, 0, "CaslBuilding", 30, false, false},
        {"repaired", CCastle::kRepair, 50, 2, 0, "CaslRepairing", 50, false, false},
        {"completed", CCastle::kComplete, 70, 2, 0, "CaslCompleting", 70, false, true},
        {"an upgrade", CCastle::kGuild, 100, 2, 0, "CaslUpgrading", 3, false, false},
        {"60 %, builder 2: 25 a turn", CCastle::kNone, 60, 2, 0, "CaslDamaged", 40, true, false},
        {"60 % with walls: 16 a turn", CCastle::kNone, 60, 2, 1, "CaslDamaged", 40, true, false},
        {"80 %, builder 2: 25 a turn covers it", CCastle::kNone, 80, 2, 0, "CaslIdle", 80, false, false},
        {"80 % with walls: 16 a turn does not", CCastle::kNone, 80, 2, 1, "CaslDamaged", 20, true, false},
        {"95 %, builder 0: 15 a turn", CCastle::kNone, 95, 0, 0, "CaslIdle", 95, false, false},
        {"a reset castle counts as idle", 0, 100, 0, 0, "CaslIdle", 100, false, false},
        {"an unknown command", 3, 100, 0, 0, nullptr, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Castle().pending = c.pending;
        Castle().condition = c.condition;
        Castle().fortifiedWalls = c.walls;
        // The upgrade case's value 3 comes from this turns count.
        Castle().turnsLeft = 3;
        Human().hero.builder = c.builder;
        m_wnd->Fill(&m_request);
        EXPECT_EQ(State(), c.key ? StateFor(c.key, c.value) : "");
        EXPECT_EQ(m_wnd->GetComplete()->IsVisible(), c.complete);
        EXPECT_EQ(m_wnd->GetFastRepair()->IsVisible(), c.fastRepair);
    }
}

TEST_F(CastleInfo, UpgradeLooksByWhatTheCastleHasAndWhatThePlayerCanPay)
{
    // Only gold (index 0) is nonzero: 1000 against a moat at 100, a market at 5000 and the guild's
    // level-1 cost of 900.
    CastleRules& rules = CMapRules::Castle();
    Human().hero.builder = 1;
    Human().treasury.SetSize(3);
    for (int32_t i = 0; i < 3; ++i)
        Human().treasury[i] = 0;
    Human().treasury[0] = 1000;
    for (int32_t i = 0; i < rules.moatCost.GetSize(); ++i)
        rules.moatCost[i] = rules.marketCost[i] = 0;
    rules.moatCost[0] = 100;    // affordable
    rules.marketCost[0] = 5000; // not
    Castle().moat = 0;
    Castle().fortifiedWalls = 1;
    Castle().buildings = CCastle::kHasBank | CCastle::kHasTavern | CCastle::kHasGuild;
    Castle().guildLevel = 1;
    for (int32_t i = 0; i < rules.guildCost[1].GetSize(); ++i)
        rules.guildCost[1][i] = 0;
    rules.guildCost[1][0] = 900; // affordable

    // Busy: what it lacks is unavailable, what it has present; a guild below its last level
    // can still grow.
    Castle().pending = CCastle::kMarket;
    // With a market pending, whatever the castle lacks looks unavailable whatever its price; the
    // walls, bank and tavern it has look present.
    m_wnd->Fill(&m_request);
    ExpectLook(CCastle::kMoat, 1, "CastleMoat");
    ExpectLook(CCastle::kFortWalls, 2, "CastleFWallBig");
    ExpectLook(CCastle::kMarket, 1, "CastleMarket");
    ExpectLook(CCastle::kBank, 2, "CastleBankBig");
    ExpectLook(CCastle::kTavern, 2, "CastleTavernBig");
    ExpectLook(CCastle::kGuild, 1, "CastleGuard2");
    // The catapult pictures seen in these tests: 0 catapults give CastleCatap1, 2 give 3, 4 give 4
    // and 7 still give 4.
    ExpectLook(CCastle::kCatapult, 1, "CastleCatap1");

    // Idle and whole: offered by the price.
    Castle().pending = CCastle::kNone;
    // Once idle, price decides: the moat (100) and the guild (900) fit in 1000 gold, the market
    // (5000) does not.
    m_wnd->Refresh();
    ExpectLook(CCastle::kMoat, 0, "CastleMoat");
    ExpectLook(CCastle::kMarket, 1, "CastleMarket");
    ExpectLook(CCastle::kBank, 2, "CastleBankBig");
    ExpectLook(CCastle::kTavern, 2, "CastleTavernBig");
    ExpectLook(CCastle::kGuild, 0, "CastleGuard2");

    // A guild at its last level is complete.
    Castle().guildLevel = CCastle::kMaxGuildLevel;
    m_wnd->Refresh();
    // At the last guild level the guild looks present both idle and with a moat pending.
    ExpectLook(CCastle::kGuild, 2, "CastleGuard4Big");
    Castle().pending = CCastle::kMoat;
    m_wnd->Refresh();
    ExpectLook(CCastle::kGuild, 2, "CastleGuard4Big");
}

// The tavern and the guild look buyable exactly when a tap leads to a purchase the player
// can pay: priced by the rules (the guild by its next level) less the builder's discount.
TEST_F(CastleInfo, TheTavernAndTheGuildLookBuyableExactlyWhenATapBuysThem)
{
    CastleRules& rules = CMapRules::Castle();
    // All costs are zeroed so only the gold entry set below decides affordability.
    for (CResourceSet* cost : {&rules.tavernCost, &rules.guildCost[0], &rules.guildCost[1], &rules.guildCost[2],
                               &rules.guildCost[3]})
        for (int32_t i = 0; i < cost->GetSize(); ++i)
            (*cost)[i] = 0;
    rules.tavernCost[0] = 400;
    rules.guildCost[0][0] = 300;
    rules.guildCost[1][0] = 500;
    rules.guildCost[2][0] = 700;
    rules.guildCost[3][0] = 900;
    struct Case {
        const char* what;
        int32_t gold;
        // Builder 3 pays 92 %: the tavern costs 400 × 0.92 = 368 ≤ 380, so it is affordable, while
        // at full price 400 > 380. The guild's cost is indexed by its current level: level 2 reads
        // guildCost[2] = 700 > 600, level 3 reads 900 × 0.92 = 828 ≤ 850.
        uint8_t builder; // 1: full price, 3: 92 %
        uint8_t guildLevel;
        bool tavern;     // the castle has one
        uint32_t pending;
        uint8_t tavernLook, guildLook;
    };
    const Case cases[] = {
        {"both affordable", 1000, 1, 0, false, CCastle::kNone, 0, 0},
        {"neither", 200, 1, 0, false, CCastle::kNone, 1, 1},
        {"the discount pays the tavern (368)", 380, 3, 0, false, CCastle::kNone, 0, 0},
        {"full price it does not", 380, 1, 0, false, CCastle::kNone, 1, 0},
        {"the guild's next level is dearer", 600, 1, 1, false, CCastle::kNone, 0, 0},
        {"level 2 costs 700", 600, 1, 2, false, CCastle::kNone, 0, 1},
        {"level 3 and on cost 900 (828 with the discount)", 850, 3, 3, false, CCastle::kNone, 0, 0},
        {"a tavern and a full guild", 5000, 1, CCastle::kMaxGuildLevel, true, CCastle::kNone, 2, 2},
        {"a busy castle", 5000, 1, 0, false, CCastle::kMarket, 1, 1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t i = 0; i < Human().treasury.GetSize(); ++i)
            Human().treasury[i] = 0;
        Human().treasury[0] = c.gold;
        Human().hero.builder = c.builder;
        Castle().guildLevel = c.guildLevel;
        // The building bits follow the case: the tavern bit when it has one, the guild bit when
        // its level is above 0.
        Castle().buildings = (c.tavern ? CCastle::kHasTavern : 0) | (c.guildLevel > 0 ? CCastle::kHasGuild : 0);
        Castle().pending = c.pending;
        m_wnd->Refresh();
        // Each tuple pairs a button's upgrade bit with its expected look and with the building
        // flag its request must carry in value3.
        for (auto [bit, look, flag] : {std::tuple{CCastle::kTavern, c.tavernLook, int32_t(CCastle::kHasTavern)},
                                       std::tuple{CCastle::kGuild, c.guildLook, int32_t(CCastle::kHasGuild)}}) {
            SCOPED_TRACE(bit);
            CHintTextBtn* b = m_wnd->GetUpgradeButton(bit);
            EXPECT_EQ(b->drawFrame, look == 2 ? 0 : 1);
            if (look != 2) {
                EXPECT_EQ(std::string(b->GetSkin()->Name.c_str()), look == 0 ? "CastleBtn" : "CastleBtnDis");
            }
            HideHint();
            const std::vector<int32_t> seen = RequestsOfTap(b);
            // A tap counts as asking when it sent exactly one add-building request carrying this
            // building's flag.
            const bool asked = seen == std::vector<int32_t>{kUiReqAddBuilding} && m_flag == flag;
            // The offered look matches exactly an affordable confirmation; the unavailable look on
            // an idle castle still asks, but with affordable 0.
            EXPECT_EQ(asked && m_affordable == 1, look == 0);
            // Only a busy castle or a present building answers with the hint instead.
            EXPECT_EQ(seen.empty(), c.pending != CCastle::kNone || look == 2);
            EXPECT_EQ(HintShown(), seen.empty());
        }
    }
}

TEST_F(CastleInfo, ABusyCastleShowsHintsAndSendsNothing)
{
    // With the moat pending, every upgrade tap only shows a hint.
    Castle().pending = CCastle::kMoat;
    Open();
    for (uint32_t bit : {CCastle::kMoat, CCastle::kMarket, CCastle::kTavern, CCastle::kCatapult}) {
        SCOPED_TRACE(bit);
        HideHint();
        EXPECT_TRUE(RequestsOfTap(m_wnd->GetUpgradeButton(bit)).empty());
        EXPECT_TRUE(HintShown());
    }
    // At 95 % the castle is not whole: hints again.
    Castle().pending = CCastle::kNone;
    // At 95 % with builder 0 the state reads idle, since 15 a turn covers the missing 5, yet the
    // castle is not whole, so taps still hint.
    Castle().condition = 95;
    Human().hero.builder = 0;
    m_wnd->Refresh();
    EXPECT_EQ(State(), StateFor("CaslIdle", 95));
    HideHint();
    EXPECT_TRUE(RequestsOfTap(m_wnd->GetUpgradeButton(CCastle::kMarket)).empty());
    EXPECT_TRUE(HintShown());
}

TEST_F(CastleInfo, AnIdleWholeCastleSendsTheBuildingsBitEvenWhenUnaffordable)
{
    // With an empty treasury even a market at 50 is unaffordable; the tap still sends the request,
    // and the confirmation dialog deals with the shortage.
    for (int32_t i = 0; i < Human().treasury.GetSize(); ++i)
        Human().treasury[i] = 0;
    CMapRules::Castle().marketCost[0] = 50;
    Open();
    struct Case {
        uint32_t bit;
        int32_t flag; // the building flag the request carries
    };
    for (const Case& c : {Case{CCastle::kMarket, CCastle::kHasMarket}, Case{CCastle::kTavern, CCastle::kHasTavern},
                          Case{CCastle::kBank, CCastle::kHasBank}}) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(RequestsOfTap(m_wnd->GetUpgradeButton(c.bit)), std::vector<int32_t>{kUiReqAddBuilding});
        EXPECT_EQ(m_flag, c.flag);
    }
    // The moat sends its own request rather than the add-building one.
    EXPECT_EQ(RequestsOfTap(m_wnd->GetUpgradeButton(CCastle::kMoat)), std::vector<int32_t>{kUiReqDigMoat});
    // Exit hides the window.
    EXPECT_TRUE(RequestsOfTap(m_wnd->GetExit()).empty());
    EXPECT_FALSE(m_wnd->IsVisible());
}

TEST_F(CastleInfo, ACapitalHoldsTwoMoreCatapults)
{
    // A capital's limit is the fixture's 2 plus two.
    Use(OwnProvince(true));
    ASSERT_EQ(Castle().capital, 1);
    Castle().catapults = 2;
    // A pending moat makes the catapult button unavailable while the count (2) is below the limit
    // (4).
    Castle().pending = CCastle::kMoat;
    m_wnd->Fill(&m_request);
    EXPECT_EQ(m_wnd->CatapultLimit(), 4);
    ExpectLook(CCastle::kCatapult, 1, "CastleCatap3");
    Castle().catapults = 4;
    Castle().pending = CCastle::kNone;
    // At the limit, idle, the catapult looks present and a tap only hints.
    Open();
    ExpectLook(CCastle::kCatapult, 2, "CastleCatap4Big");
    HideHint();
    EXPECT_TRUE(RequestsOfTap(m_wnd->GetUpgradeButton(CCastle::kCatapult)).empty());
    EXPECT_TRUE(HintShown());
    // Counts past the pictures (from a save) still name picture 4.
    Castle().catapults = 7;
    m_wnd->Refresh();
    EXPECT_EQ(m_wnd->UpgradePicture(CCastle::kCatapult), "CastleCatap4");
}

TEST_F(CastleInfo, DemolitionIsOfferedOutsideTheCapitalWhileSomethingStands)
{
    struct Case {
        bool capital;
        uint8_t condition;
        bool offered;
    };
    // A capital is never offered demolition, a castle at condition 0 is not offered it either, and
    // a non-capital at 50 is.
    for (const Case& c : {Case{true, 100, false}, Case{false, 0, false}, Case{false, 50, true}}) {
        SCOPED_TRACE(testing::Message() << c.capital << " " << int(c.condition));
        Use(OwnProvince(c.capital));
        Castle().condition = c.condition;
        m_wnd->Fill(&m_request);
        EXPECT_EQ(m_wnd->GetDemolish()->IsVisible(), c.offered);
    }
    // Demolish sends its bit without a test.
    Use(OwnProvince(false));
    Castle().condition = 50;
    Open();
    EXPECT_EQ(RequestsOfTap(m_wnd->GetDemolish()), std::vector<int32_t>{kUiReqDemolishCastle});
}

TEST_F(CastleInfo, PicturesOfTheWindow)
{
    // A window is built for each screen size after UseSize switches to it, then shot damaged, idle
    // and fully built.
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(w);
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        auto* wnd = new CCastleInfoWnd(nullptr, "/Map/MapWnd/CastleInfoWnd");
        Castle().condition = 60;
        Castle().buildings = CCastle::kHasMarket;
        Castle().moat = 1;
        Human().hero.builder = 2;
        wnd->Fill(&m_request);
        wnd->Show(true, false);
        Shoot(wnd, "castle-damaged");
        ExpectOnScreenAndTranslated(wnd);
        Castle().condition = 100;
        wnd->Refresh();
        Shoot(wnd, "castle-idle");
        ExpectOnScreenAndTranslated(wnd);
        // Everything built, the guild at its last level.
        Castle().buildings = 0x3f;
        Castle().guildLevel = CCastle::kMaxGuildLevel;
        Castle().fortifiedWalls = 1;
        // Catapults are set at the window's own limit, so that button looks present as well.
        Castle().catapults = uint8_t(wnd->CatapultLimit());
        wnd->Refresh();
        Shoot(wnd, "castle-complete");
        ExpectOnScreenAndTranslated(wnd);
        delete wnd;
    }
}
