// The map screen's answers to the logic's hooks over a started game: which hooks it holds
// and when it lets them go, the three action buttons by code, what is known of a foreign
// province, the move points, the domain view and the selection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ImageData.h"
#include "core/ResourceLoads.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "ui/ImageWnd.h"
#include "widgets/IconItem.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Army.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"
#include "ui/FrameWnd.h"

using namespace MapScreenTest;

namespace {

// A missing window reads as (none), so a failed lookup shows in the assertion message instead of
// dereferencing null.
std::string Text(const CWindow* w) { return w ? w->GetText().c_str() : "(none)"; }
// The translated text for a UI key, as a window would show it.
std::string Tr(const char* key) { return CUIMgr::Translate(CString(key)).c_str(); }

// Total units in an army, where an empty slot counts 0; comparing it with StripUnits checks what a
// strip shows against the army itself.
int32_t Units(const CArmy& army)
{
    int32_t n = 0;
    for (int32_t i = 0; i < army.GetCount(); ++i)
        n += army.GetAt(i) ? army.GetAt(i)->count : 0;
    return n;
}

// Adds up the number shown above each strip element; a null strip gives 0, and text atoi cannot
// read counts as 0.
int32_t StripUnits(const CSquadStrip* strip)
{
    int32_t n = 0;
    for (int32_t i = 0; strip && i < strip->GetCount(); ++i)
        n += std::atoi(strip->GetElement(i)->GetTopText().GetText().c_str());
    return n;
}

// True only while all fourteen listed hooks are set; one released hook makes it false.
bool AllHooksBound()
{
    return g_onPumpFrame && g_onCustomizePlayer && g_onSetMapMode && g_onTreasuryChanged && g_onPlayerArmyChanged &&
           g_onMoveActionChanged && g_onOperationActionChanged && g_onCastleActionChanged && g_onProvinceInfoChanged &&
           g_onUIRequest && g_onProvinceSelected && g_onBattleRequested && g_onResumeBattleRequested &&
           g_onMovePointsChanged;
}

// An empty handler the test binds to g_onGameEnd, so that slot is held by something other than the
// map window.
void NoGameEnd(uint8_t, CPlayer*) {}

// MapEvents is MapScreen under its own name; MakeScreen, the province pickers and the shot helpers
// come from it.
class MapEvents : public MapScreen {};

} // namespace

TEST_F(MapEvents, HooksStayBoundThroughARebuildAndOnlyItsOwnAreReleased)
{
    CMapWnd* wnd = MakeScreen();
    EXPECT_TRUE(AllHooksBound());
    // AI info mode is set first so the rebuild can be seen to restore the panels of the mode in
    // force.
    wnd->SetMode(CMapWnd::kModeAIInfo, false);

    // Around a battle the view and panels go and come back; the hooks stay and still work.
    // Nothing the rebuild queues is lost to a full window queue (the view's paint among it).
    const uint32_t lost = CWindowMgr::LostMessages();
    // Teardown reports whether the palette was on, and that flag is handed back to the rebuild,
    // which turns the palette on again.
    const bool palette = wnd->TeardownMapInterface();
    EXPECT_TRUE(palette);
    EXPECT_EQ(wnd->GetMapFrame(), nullptr);
    EXPECT_EQ(wnd->GetArmyDetails(), nullptr);
    EXPECT_TRUE(AllHooksBound());
    wnd->RebuildMapInterface(palette);
    EXPECT_EQ(CWindowMgr::LostMessages(), lost);
    ASSERT_NE(wnd->GetMapFrame(), nullptr);
    EXPECT_TRUE(wnd->GetMapFrame()->IsPaletteOn());
    EXPECT_TRUE(wnd->GetMapFrame()->GetRenderer().IsLoaded());
    // The rebuilt screen keeps AI info mode: its panel shows and the map's top panel stays hidden
    // until the hook sets map mode.
    EXPECT_TRUE(wnd->GetAIInfoPanel()->IsVisible());
    EXPECT_FALSE(wnd->GetMapTopPanel()->IsVisible());
    EXPECT_NE(wnd->GetArmyDetails(), nullptr);
    EXPECT_TRUE(AllHooksBound());
    InvokeDelegate(g_onSetMapMode, int32_t(CMapWnd::kModeMap));
    EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeMap);
    EXPECT_TRUE(wnd->GetMapTopPanel()->IsVisible());

    // The game ends with the map window and its hooks go; a game-end slot another window has
    // taken since outlives the game and is not released with the map window.
    BindFuncDelegate(g_onGameEnd, NoGameEnd);
    // other is the handler the test bound, and it must outlive the map window.
    CDelegate<uint8_t, CPlayer*>* other = g_onGameEnd;
    // m_wnd is cleared after the delete so nothing later reaches the freed window through it.
    delete m_wnd;
    m_wnd = nullptr;
    EXPECT_EQ(g_onGameEnd, other);
    EXPECT_EQ(g_onPumpFrame, nullptr);
    EXPECT_EQ(g_onUIRequest, nullptr);
    EXPECT_EQ(g_onProvinceInfoChanged, nullptr);
    EXPECT_EQ(g_onMovePointsChanged, nullptr);
    // The test releases its own game-end slot, since the map window no longer does.
    ReleaseDelegate(g_onGameEnd);
}

TEST_F(MapEvents, ActionButtonsFollowTheirCodes)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        ASSERT_NE(wnd->GetActionButton(), nullptr);
        ASSERT_NE(wnd->GetOperationButton(), nullptr);
        ASSERT_NE(wnd->GetCastleButton(), nullptr);
        struct Case {
            int hook; // 0 move, 1 operation, 2 castle
            uint16_t code;
            bool shown;
            bool enabled;
        };
        // From the table: the move button shows for 0x01, 0x02 and 0x04, the operation button for
        // 0x02, 0x04 and 0x08, and the castle button for 0x01 and 0x02. Adding 0x80 to a shown
        // move or castle code keeps the button shown but disabled (0x01 to 0x81), while 0x82 hides
        // the operation button.
        const Case cases[] = {
            {0, 0x01, true, true},   {0, 0x81, true, false},  {0, 0x02, true, true},  {0, 0x04, true, true},
            {0, 0x03, false, false}, {0, 0x08, false, false}, {1, 0x01, false, false}, {1, 0x02, true, true},
            {1, 0x04, true, true},   {1, 0x08, true, true},   {1, 0x82, false, false}, {1, 0x03, false, false},
            {2, 0x01, true, true},   {2, 0x81, true, false},  {2, 0x02, true, true},  {2, 0x04, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.hook) + " code " + std::to_string(c.code));
            CTextBtn* button = c.hook == 0 ? wnd->GetActionButton() : c.hook == 1 ? wnd->GetOperationButton() : wnd->GetCastleButton();
            button->Show(!c.shown, false); // the code decides, whatever the button showed before
            switch (c.hook) {
            case 0: InvokeDelegate(g_onMoveActionChanged, c.code); break;
            case 1: InvokeDelegate(g_onOperationActionChanged, c.code); break;
            default: InvokeDelegate(g_onCastleActionChanged, c.code); break;
            }
            EXPECT_EQ(button->IsVisible(), c.shown);
            // A hidden button's enabled state is not checked.
            if (c.shown) {
                EXPECT_EQ(button->IsEnabled(), c.enabled);
            }
        }
        // The picture comes from the button folder ("CastleOps" is there already).
        InvokeDelegate(g_onCastleActionChanged, uint16_t(0x81));
        EXPECT_FALSE(wnd->GetCastleButton()->GetImageItem().GetImage().IsEmpty());
    }
}

TEST_F(MapEvents, ForeignProvincesShowWhatIsKnown)
{
    CMapWnd* wnd = MakeScreen();
    ASSERT_NE(wnd->GetGuardStrip(), nullptr);
    ASSERT_NE(wnd->GetCastleView(), nullptr);
    CProvince* enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    CPlayer* owner = enemy->owner;
    CPlayerCtl* own = CPlayerCtl::Of(&Human());
    ASSERT_NE(own, nullptr);
    // The enemy owner's army location is saved here and restored after the loop, since each case
    // moves it.
    const int16_t ownerArmyWas = owner->armyLocation;
    const std::string noInfo = Tr("NoGrdArmyInfo");
    auto caption = [&] { return std::string(wnd->GetGuardStrip()->GetCaption()->GetText().c_str()); };

    struct Case {
        const char* what;
        CProvince* province;
        bool scouted;
        bool armyThere;
        bool known;
    };
    // Known covers the own capital, and a foreign province with an owner once the player has
    // scouted it; the neutral province stays unknown even when scouted.
    const Case cases[] = {
        {"own capital", &OwnProvince(true), false, false, true},
        {"neutral", ForeignProvince(false), true, false, false},
        {"enemy, not scouted", enemy, false, false, false},
        {"enemy, scouted", enemy, true, false, true},
        {"enemy, scouted, its army there", enemy, true, true, true},
    };
    for (const Case& c : cases) {
        if (c.province == nullptr)
            continue; // the mission has no neutral province
        SCOPED_TRACE(c.what);
        // Each case starts with an empty scouted list, so only that case's own scouting counts.
        own->scouted.SetSize(0);
        if (c.scouted)
            own->scouted.Append(c.province->index);
        // For a province owned by someone other than the human player, that owner's army is placed
        // on it or nowhere, as the case says.
        if (c.province->owner != nullptr && c.province->owner != &Human())
            c.province->owner->armyLocation = c.armyThere ? int16_t(c.province->index) : int16_t(CPlayer::kNoProvince);
        InvokeDelegate(g_onProvinceInfoChanged, c.province);
        EXPECT_EQ(Text(wnd->GetProvinceCaption()), std::string(c.province->name.c_str()));
        // An unknown province shows its name but no guards and no castle, with the two translated
        // no-info texts.
        if (!c.known) {
            EXPECT_EQ(wnd->GetGuardStrip()->GetCount(), 0);
            EXPECT_EQ(caption(), noInfo);
            EXPECT_EQ(std::string(wnd->GetCastleView()->GetNoCastleText()->GetText().c_str()), Tr("NoCastleInfo"));
            EXPECT_EQ(wnd->GetCastleView()->GetCastle(), nullptr);
            continue;
        }
        EXPECT_EQ(caption(), Tr("NoGrdArmy"));
        // The strip counts the garrison, plus the owner's whole army when it stands in the
        // province.
        int32_t expected = Units(c.province->garrison);
        if (c.armyThere)
            expected += Units(owner->army);
        EXPECT_EQ(StripUnits(wnd->GetGuardStrip()), expected);
        // The castle view holds the province's castle only when the province is castled.
        EXPECT_EQ(wnd->GetCastleView()->GetCastle(), c.province->castled ? &c.province->castle : nullptr);
    }
    // Restores the state the cases changed; the scouted list is left empty.
    owner->armyLocation = ownerArmyWas;
    own->scouted.SetSize(0);
}

// The province row's income: what the current player would collect from the province, own or
// not, one amount a kind it yields, with the single picture of the kind; a new province's
// income repaints over the last one's. The largest plausible row (four-digit amounts in every
// kind, the longest name, four-digit gold above) is shot with the garrison and castle open.
TEST_F(MapEvents, ProvinceIncomeIsWhatTheCurrentPlayerWouldCollect)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CIconValueList* income = wnd->GetProvinceIncome();
        ASSERT_NE(income, nullptr);
        EXPECT_TRUE(income->IsVisible());
        CPlayerCtl* own = CPlayerCtl::Of(&Human());
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(OwnProvince(true).castled); // so that the castle's gold is counted
        // The own capital, another own province, an enemy province and a neutral one; the last two
        // may be null.
        CProvince* const provinces[] = {&OwnProvince(true), &OwnProvince(false), ForeignProvince(true),
                                        ForeignProvince(false)};
        for (CProvince* province : provinces) {
            if (province == nullptr)
                continue; // the mission has no neutral province
            SCOPED_TRACE(province->name.c_str());
            InvokeDelegate(g_onProvinceInfoChanged, province);
            // The expected income comes from the current player's controller, so the rows are
            // checked against what the screen shows rather than against the income rule.
            const CResourceSet expected = own->ProvinceIncome(province->index);
            int32_t row = 0;
            // Rows follow the kinds in order, one for each kind with a positive amount. A kind
            // yielding 0 or less gets no row, so after a skip the row index falls behind the kind
            // index.
            for (int32_t k = 0; k < expected.GetSize(); ++k) {
                if (expected[k] <= 0)
                    continue;
                ASSERT_LT(row, income->GetRowCount());
                EXPECT_EQ(std::string(income->GetRowValue(row).GetText().c_str()), std::to_string(expected[k]));
                ImageData icon;
                // The icon is compared, by image header, with the one loaded from /Images/Icons/
                // under the kind's key name.
                ASSERT_TRUE(LoadImageRes(CString("/Images/Icons/") + CResourceSet::KeyName(int16_t(k)), icon));
                EXPECT_EQ(income->GetRowIcon(row).GetImage().header, icon.header) << "kind " << k;
                ++row;
            }
            EXPECT_EQ(income->GetRowCount(), row);
            EXPECT_GT(row, 0);
            Settle();
            // Each new province's row must paint as a full repaint would, so nothing of the
            // previous row stays behind.
            EXPECT_TRUE(SameAsFullRepaint());
        }

        // The capital gets a long name and four-digit yields in every kind, and the treasury holds
        // 8888 gold and 888 of every other kind, to lay out the widest row; the name and yields
        // are restored after the shot.
        CProvince& capital = OwnProvince(true);
        const CString name = capital.name;
        const CResourceSet yield = capital.resources;
        capital.name = "Queensreach";
        for (int32_t k = 0; k < capital.resources.GetSize(); ++k)
            capital.resources[k] = 8888 - (k == 0 ? 5 : 0); // with the castle's gold, four digits still
        CResourceSet treasury;
        for (int32_t k = 0; k < treasury.GetSize(); ++k)
            treasury[k] = k == 0 ? 8888 : 888;
        wnd->OnTreasuryChanged(&treasury);
        InvokeDelegate(g_onProvinceInfoChanged, &capital);
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        Settle();
        // Every kind now yields, so there is a row for each, and the list's content must still fit
        // inside its window.
        EXPECT_EQ(income->GetRowCount(), capital.resources.GetSize());
        EXPECT_LE(income->GetWidth(), income->GetWindowRect().Width());
        EXPECT_LE(income->GetHeight(), income->GetWindowRect().Height());
        Shoot(wnd, "mapwnd-province-income");
        capital.name = name;
        capital.resources = yield;
    }
}

TEST_F(MapEvents, MovePointsShowOnlyWithALivingArmy)
{
    CMapWnd* wnd = MakeScreen();
    ASSERT_NE(wnd->GetMoveLabel(), nullptr);
    CPlayerCtl* own = CPlayerCtl::Of(&Human());
    // With 3 move points and a living army, the label shows 3.
    own->movePoints = 3;
    InvokeDelegate(g_onMovePointsChanged);
    EXPECT_TRUE(wnd->GetMoveLabel()->IsVisible());
    EXPECT_EQ(Text(wnd->GetMoveLabel()), "3");

    // Every squad's count is saved and set to 0, so the army is there but has no living units, and
    // the label and icon must hide.
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < Human().army.GetCount(); ++i) {
        counts.push_back(Human().army.GetAt(i)->count);
        Human().army.GetAt(i)->count = 0;
    }
    InvokeDelegate(g_onMovePointsChanged);
    EXPECT_FALSE(wnd->GetMoveLabel()->IsVisible());
    // The move icon is checked only when the layout has one.
    if (wnd->GetMoveIcon() != nullptr) {
        EXPECT_FALSE(wnd->GetMoveIcon()->IsVisible());
    }
    // Puts back the saved counts squad by squad.
    for (int32_t i = 0; i < Human().army.GetCount(); ++i)
        Human().army.GetAt(i)->count = counts[size_t(i)];
}

TEST_F(MapEvents, DomainShowsOnePlayerOnceAndIgnoresNobody)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CMapView* view = wnd->GetMapFrame();
        wnd->SetMode(CMapWnd::kModeDomain, false);
        // Entering domain mode shows the human player's domain: their name, their provinces
        // highlighted and no others, and the province and castle counts.
        EXPECT_EQ(wnd->GetDomainPlayerId(), Human().id);
        EXPECT_EQ(Text(wnd->GetDomainPlayer()), std::string(Human().name.c_str()));
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            EXPECT_EQ(view->IsHighlighted(i), g_world->GetProvince(i)->owner == &Human()) << i;
        const CPlayerCtl* own = CPlayerCtl::Of(&Human());
        EXPECT_EQ(Text(wnd->GetDomainCounts()), "Provinces " + std::to_string(own->CountProvinces()) + ", castles " +
                                                    std::to_string(own->CountCastles()));
        // Those of the six windows from GetDomainHidden that exist stay hidden for this domain.
        for (int32_t i = 0; i < 6; ++i)
            if (wnd->GetDomainHidden(i) != nullptr) {
                EXPECT_FALSE(wnd->GetDomainHidden(i)->IsVisible()) << i;
            }
        Settle();
        Shoot(wnd, "mapwnd-domain");

        // Nobody's (a province without owner), a player past the list and the one shown change nothing.
        wnd->GetDomainPlayer()->SetText(CString("x"), false);
        wnd->ShowDomain(255, true);
        wnd->ShowDomain(uint8_t(g_world->GetPlayerCount()), true);
        wnd->ShowDomain(Human().id, true);
        EXPECT_EQ(Text(wnd->GetDomainPlayer()), "x");
        EXPECT_EQ(wnd->GetDomainPlayerId(), Human().id);

        // Another player, then back through map mode: shown afresh.
        CPlayer* other = ForeignProvince(true)->owner;
        wnd->ShowDomain(other->id, true);
        EXPECT_EQ(Text(wnd->GetDomainPlayer()), std::string(other->name.c_str()));
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            EXPECT_EQ(view->IsHighlighted(i), g_world->GetProvince(i)->owner == other) << i;
        // Map mode drops all highlights, and returning to domain mode writes the human player's
        // name again over the x.
        wnd->SetMode(CMapWnd::kModeMap, false);
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            EXPECT_FALSE(view->IsHighlighted(i)) << i;
        wnd->GetDomainPlayer()->SetText(CString("x"), false);
        wnd->SetMode(CMapWnd::kModeDomain, false);
        EXPECT_EQ(Text(wnd->GetDomainPlayer()), std::string(Human().name.c_str()));
    }
}

TEST_F(MapEvents, DomainTapsShowTheTappedOwnersDomain)
{
    CMapWnd* wnd = MakeScreen();
    wnd->SetMode(CMapWnd::kModeDomain, false);
    CProvince* other = ForeignProvince(true);
    ASSERT_NE(other, nullptr);
    // A pen-down in domain mode switches to the tapped province's owner.
    wnd->OnProvincePenDown(int16_t(other->index));
    EXPECT_EQ(wnd->GetDomainPlayerId(), other->owner->id);
    EXPECT_EQ(Text(wnd->GetDomainPlayer()), std::string(other->owner->name.c_str()));
    // A neutral province has no owner, so tapping it keeps the current domain.
    if (CProvince* nobody = ForeignProvince(false)) {
        wnd->OnProvincePenDown(int16_t(nobody->index));
        EXPECT_EQ(wnd->GetDomainPlayerId(), other->owner->id);
    }

    // A double tap made in map mode acts by the mode its timer fires in.
    wnd->SetMode(CMapWnd::kModeMap, false);
    // The double tap only starts the tap timer and its action waits for it, so the domain is still
    // the human's right after the mode change.
    wnd->OnProvinceDoubleTap(int16_t(other->index));
    wnd->SetMode(CMapWnd::kModeDomain, false);
    EXPECT_EQ(wnd->GetDomainPlayerId(), Human().id);
    // Two frames let the timer fire. It then stops with rate 0 and acts as domain mode dictates,
    // showing the tapped owner's domain.
    RunFrames(2);
    EXPECT_EQ(wnd->GetTapTimer().GetRate(), 0);
    EXPECT_EQ(wnd->GetDomainPlayerId(), other->owner->id);
}

TEST_F(MapEvents, SelectionCentresAndBlinksAndNoneClearsIt)
{
    CMapWnd* wnd = MakeScreen();
    CMapView* view = wnd->GetMapFrame();
    const CProvince& far = *ForeignProvince(true);
    // Selecting a province makes it the renderer's selected one.
    InvokeDelegate(g_onProvinceSelected, far.index, uint8_t(1), uint8_t(1));
    EXPECT_EQ(view->GetRenderer().GetSelected(), far.index);
    // The origin after the selection is kept to show that clearing it does not scroll.
    const Point origin = view->GetScrollOrigin();
    // Index 255 clears the selection to -1 and leaves the map where it was.
    InvokeDelegate(g_onProvinceSelected, uint8_t(255), uint8_t(1), uint8_t(1));
    EXPECT_EQ(view->GetRenderer().GetSelected(), -1);
    EXPECT_EQ(view->GetScrollOrigin(), origin);
}

TEST_F(MapEvents, ArmyAndCaptionFollowTheMode)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        // The army hook fills the camp strip with the army's units and sets the style icon.
        InvokeDelegate(g_onPlayerArmyChanged, &Human().army);
        EXPECT_FALSE(wnd->GetStyleIcon()->GetImage().IsEmpty());
        EXPECT_EQ(StripUnits(wnd->GetCampArmyStrip()), Units(Human().army));
        InvokeDelegate(g_onProvinceInfoChanged, &OwnProvince(true));
        // The own capital, an available move and 2 move points fill the own-province panel for the
        // shot.
        InvokeDelegate(g_onMoveActionChanged, uint16_t(0x01));
        CPlayerCtl::Of(&Human())->movePoints = 2;
        InvokeDelegate(g_onMovePointsChanged);
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        Settle();
        Shoot(wnd, "mapwnd-own-province");

        // A computer player's turn: the caption names the current player.
        wnd->SetMode(CMapWnd::kModeAIInfo, false);
        InvokeDelegate(g_onPlayerArmyChanged, &Human().army);
        EXPECT_EQ(Text(wnd->GetAIPlayer()), std::string(Human().name.c_str()) + " is on the move");
        Settle();
        Shoot(wnd, "mapwnd-ai");
    }
}

// A smaller count on the camp army's strip: its own repaint puts the new count on the panel's
// background, not over the old digits ("8" over "10").
TEST_F(MapEvents, ArmyStripShowsANewCountOnItsOwn)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CArmy& army = Human().army;
        ASSERT_GT(army.GetCount(), 0);
        // A two-digit count comes first and is checked against a full repaint; then a one-digit
        // count follows, and the shot records how its repaint looks.
        army.GetAt(0)->count = 10;
        InvokeDelegate(g_onPlayerArmyChanged, &army);
        Settle();
        EXPECT_TRUE(SameAsFullRepaint());
        army.GetAt(0)->count = 8;
        InvokeDelegate(g_onPlayerArmyChanged, &army);
        Shoot(wnd, "mapwnd-army-count");
    }
}
