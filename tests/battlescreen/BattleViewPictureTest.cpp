// The view over the shipped art on both screen shapes: a siege and an open field painted
// after a round, written as PNG files for people to look at, and probed for both sides'
// colours and the unit-count strips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleUiHooks.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleView.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "platform/headless/Headless.h"
#include "tests/battle/BattleHarness.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/support/Paths.h"
#include "tests/support/SeenDamage.h"
#include "world/BattleEvent.h"

namespace {

using BattleHarness::CHeadlessBattle;

class BattleViewPictureTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    BattleTest::KeptBattleGlobals m_keptBattle;
    TestSupport::KeptGlobal<uint8_t> m_palette{CurrentPalette};

protected:
    void Open(int w, int h)
    {
        Plat::HeadlessReset();
        Plat::HeadlessSetScreen(w, h);
        ASSERT_TRUE(CDeviceMgr::Init());
        ASSERT_TRUE(BattleHarness::MountData(TestSupport::BinDir() + "/Data/")) << "build the content target";
        FontData font;
        ASSERT_TRUE(LoadFontRes(PathTable[kPathLocaleFonts] + "font", font));
        FontList.Append(font);
        opened = true;
    }
    void TearDown() override { Close(); }
    void Close()
    {
        if (!opened)
            return;
        view.reset();
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleInputMode);
        ReleaseDelegate(FrameDelegate); // a test's watch of every frame
        SetBattleRoundLimit(0);
        ReleaseDelegate(g_onBattleAnimWait);
        CBatlAniCacheMgr::Done();
        FontList.RemoveAll();
        BattleHarness::UnmountData();
        CDeviceMgr::Done();
        Plat::HeadlessReset();
        opened = false;
    }
    // The field palette with the attacker's ramp (red) and the defender's (blue), as the
    // battle screen sets it.
    void UseBattlePalette(const char* field)
    {
        PaletteData pal, units;
        ASSERT_TRUE(LoadPaletteRes(CString("/Palettes/") + field, pal));
        ASSERT_TRUE(LoadPaletteRes("/Palettes/BattleUnits", units));
        PaletteEntry entries[256];
        std::memcpy(entries, pal.data, 768);
        std::memcpy(entries + 220, units.data, 18 * 3);           // flag colour 0
        std::memcpy(entries + 238, units.data + 18 * 3, 18 * 3);  // flag colour 1
        g_display->SetPalette(0, 256, entries);
    }

    // Opens the screen with the siege field's palette, as the battle screen sets it.
    void OpenSiege(int w, int h)
    {
        Open(w, h);
        UseBattlePalette("BattleSiege");
        PaletteData pal;
        ASSERT_TRUE(LoadPaletteRes("/Palettes/BattleSiege", pal));
        siegeRgb.assign(pal.data, pal.data + PaletteData::kSize);
    }
    // Whether the siege palette's entry is of the moat's blues (no ground, wall or sky
    // colour of the field is among them).
    bool IsWater(uint8_t v) const
    {
        const int r = siegeRgb[v * 3u], g = siegeRgb[v * 3u + 1], b = siegeRgb[v * 3u + 2];
        return b >= r + 30 && b >= g + 20;
    }
    // Whether the entry is of the planks' browns (neither the chains' greys nor the water).
    bool IsWood(uint8_t v) const
    {
        const int r = siegeRgb[v * 3u], g = siegeRgb[v * 3u + 1], b = siegeRgb[v * 3u + 2];
        return r >= b + 30 && r >= g;
    }
    // The screen as a PNG file for people to look at, named for what it shows and the size.
    static void WriteShot(const std::string& what, std::pair<int, int> size)
    {
        g_display->Flush();
        EXPECT_TRUE(Plat::HeadlessWritePng(
            ("battle_view_" + what + "_" + std::to_string(size.first) + "x" + std::to_string(size.second) + ".png").c_str()));
    }

    // One round of the battle with the view bound, the counts and a caption shown; a siege is
    // fought over the castle given.
    void PlayARound(bool siege, const CCastle& castle = BattleHarness::FullCastle())
    {
        CHeadlessBattle b;
        Shown(b, siege, castle);
        b.roundLimit = 1;
        b.Run(555);
        view->OnCaption("PrepareBtl");
    }
    // A new view bound to the battle's hooks, as the battle screen binds it.
    void NewView()
    {
        view.reset(); // its hooks go with it: the new one binds its own
        view = std::make_unique<CBattleView>();
        ASSERT_TRUE(view->IsComplete());
        BindFuncDataDelegate(g_onBattleViewReset, view.get(), +[](CBattleView* v) { v->ResetField(); });
        BindFuncDataDelegate(g_onSquadHit, view.get(), +[](CBattleView* v, void* key, int32_t n) {
            v->SetUnitCount(key, n);
        });
    }
    // A siege of the computer sides over the castle given, begun in a view of the size given
    // with the siege palette; its field, or null.
    CSiegeBattleField* BeginSiege(CHeadlessBattle& b, int w, int h, const CCastle& castle)
    {
        OpenSiege(w, h);
        Shown(b, true, castle);
        b.roundLimit = 1;
        b.Begin(555);
        return GetSiegeField();
    }
    // The view bound to the battle's hooks; the battle shown, of the computer sides.
    void Shown(CHeadlessBattle& b, bool siege, const CCastle& castle = BattleHarness::FullCastle())
    {
        NewView();
        ASSERT_TRUE(BattleHarness::AddSixAgainstSix(b));
        if (siege)
            b.UseSiege(castle);
        b.obstacleSeed = 3;
        b.silent = 0;
        b.attackerControl = kSideComputer;
        b.defenderControl = kSideComputer;
    }

    // Paints the view at the origin on the screen canvas; the bytes of the view's area.
    std::vector<uint8_t> Paint(Point origin)
    {
        CCanvas* screen = g_display->GetScreenCanvas();
        screen->FillRect(g_display->GetScreenRect(), 0);
        screen->PushOrigin(origin);
        view->Paint(*screen);
        screen->PopOrigin();
        std::vector<uint8_t> bytes;
        for (int y = 0; y < view->GetViewHeight(); ++y)
            for (int x = 0; x < view->GetViewWidth(); ++x)
                bytes.push_back(*screen->GetSurface().At(origin.GetX() + x, origin.GetY() + y));
        screen->Invalidate(g_display->GetScreenRect());
        return bytes;
    }

    // Where a squad's count strip stands (a strip is 9 pixels high): left of an attacker's
    // frame, right of a defender's, pushed in at the view's edges; top at the frame's top.
    Rect StripPlace(const CBattleDrawable& d) const
    {
        const Rect f = d.FrameRect();
        const int32_t x = (d.flags & CBattleDrawable::kAttacker) ? std::max(f.GetLeft() - d.stripWidth, 0)
                                                           : std::min(f.GetRight() + 1, view->GetViewWidth() - d.stripWidth);
        return Rect(x, f.GetTop(), x + d.stripWidth - 1, f.GetTop() + 8);
    }
    // The part of the gate's cell before the door, at the door's height: the moat shows there
    // unless something lies over it.
    Rect BeforeTheDoor() const
    {
        const Point& gate = view->GetMoatPoint();
        const int32_t w = view->GetCellSize().GetX(), h = view->GetCellSize().GetY();
        return Rect(gate.GetX() - w / 2 + 1, gate.GetY() - h / 4, gate.GetX() - w / 4 - 1, gate.GetY() + h / 4);
    }

    // One frame of an animation drawn alone where the drawable stands, over the view's area:
    // each pixel's entry, -1 where the frame is clear.
    std::vector<int> Alone(const CBattleDrawable& d, const AnimData& anim, uint8_t frame)
    {
        CCanvas* screen = g_display->GetScreenCanvas();
        const Point at = d.PixelPosition();
        std::vector<uint8_t> over[2];
        for (int k = 0; k < 2; ++k) { // over two grounds: where both agree the frame is opaque
            screen->FillRect(g_display->GetScreenRect(), uint8_t(k ? 255 : 0));
            screen->DrawAnimFrame(at.GetX(), at.GetY(), anim, frame);
            for (int y = 0; y < view->GetViewHeight(); ++y)
                for (int x = 0; x < view->GetViewWidth(); ++x)
                    over[k].push_back(*screen->GetSurface().At(x, y));
        }
        screen->Invalidate(g_display->GetScreenRect());
        std::vector<int> alone(over[0].size(), -1);
        for (size_t i = 0; i < alone.size(); ++i)
            if (over[0][i] == over[1][i])
                alone[i] = over[0][i];
        return alone;
    }
    // The pixels where the drawable is seen in the picture painted now (those that its drawing
    // changes), as indexes into the view's area.
    std::vector<size_t> Seen(CBattleDrawable& d)
    {
        const bool visible = d.IsVisible();
        d.flags |= CBattleDrawable::kVisible;
        const std::vector<uint8_t> with = Paint(Point(0, 0));
        d.flags &= uint8_t(~CBattleDrawable::kVisible);
        const std::vector<uint8_t> without = Paint(Point(0, 0));
        if (visible)
            d.flags |= CBattleDrawable::kVisible;
        std::vector<size_t> seen;
        for (size_t i = 0; i < with.size(); ++i)
            if (with[i] != without[i])
                seen.push_back(i);
        return seen;
    }
    // In percent, how many of the pixels the picture shows as the frame drawn alone has them.
    static int Shows(const std::vector<uint8_t>& shown, const std::vector<int>& alone, const std::vector<size_t>& at)
    {
        int same = 0;
        for (size_t i : at)
            same += alone[i] == shown[i];
        return at.empty() ? 0 : same * 100 / int(at.size());
    }

    std::unique_ptr<CBattleView> view;
    std::vector<uint8_t> siegeRgb;
    bool opened = false;
};

TEST_F(BattleViewPictureTest, SiegeAndOpenFieldOnBothScreens)
{
    struct Case {
        const char* name;
        bool siege;
        int w, h;
    };
    const Case cases[] = {{"siege", true, 240, 320}, {"siege", true, 320, 240},
                          {"field", false, 240, 320}, {"field", false, 320, 240}};
    for (const Case& c : cases) {
        const std::string shot = std::string("battle_view_") + c.name + "_" + std::to_string(c.w) + "x" +
                                 std::to_string(c.h) + ".png";
        SCOPED_TRACE(shot);
        Open(c.w, c.h);
        UseBattlePalette(c.siege ? "BattleSiege" : "BattleTopImg4");
        PlayARound(c.siege);
        const Point origin((c.w - view->GetViewWidth()) / 2, 0);
        Prefs.ShowNumbers = 0;
        const std::vector<uint8_t> plain = Paint(origin);
        Prefs.ShowNumbers = 1;
        const std::vector<uint8_t> counted = Paint(origin);
        g_display->Flush();
        EXPECT_TRUE(Plat::HeadlessWritePng(shot.c_str()));

        // Both sides in their own ramps.
        int attacker = 0, defender = 0;
        for (uint8_t v : counted) {
            attacker += v >= 220 && v <= 237;
            defender += v >= 238;
        }
        EXPECT_GT(attacker, 50);
        EXPECT_GT(defender, 50);
        // Every shown squad has its strip beside it: the numbers change the picture there.
        const int vw = view->GetViewWidth();
        int squads = 0;
        for (int32_t i = 0; i < view->GetDrawableCount(); ++i) {
            CBattleDrawable* d = view->GetDrawable(i);
            if (d->typeId != 0x2001 || !d->IsVisible() || d->digits.IsEmpty())
                continue;
            ++squads;
            const Rect s = StripPlace(*d);
            int changed = 0;
            for (int x = s.GetLeft(); x <= s.GetRight(); ++x) {
                const size_t at = size_t((s.GetTop() + 2) * vw + x);
                changed += at < plain.size() && plain[at] != counted[at];
            }
            EXPECT_GT(changed, 0) << "squad " << i;
        }
        EXPECT_GE(squads, 6);
        Close();
    }
}

// Neighbours' counts of one to five digits on the open field, written as PNG files for people
// to look at: rows of attackers side by side, rows of defenders, and rows where the sides
// stand mixed. Two squads of one side in neighbouring cells keep their strips apart: at every
// width beside foot squads, up to four digits beside a horseman, whose frame fills its cell
// (a five-digit strip still stays narrower than a cell).
TEST_F(BattleViewPictureTest, NeighboursCountsOfEveryWidthStayApart)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Open(size.first, size.second);
        UseBattlePalette("BattleTopImg4");
        view = std::make_unique<CBattleView>();
        ASSERT_TRUE(view->IsComplete());
        g_battleFieldKind = 0;
        view->ResetField();
        CBattleGrid grid;
        grid.SetCellSize(view->GetCellSize());
        const char* const units[] = {"Archer", "Pikeman", "Swordsman", "Knight", "Crossbowman"};
        const int32_t counts[] = {9, 13, 365, 4821, 65000};
        struct Placed {
            CBattleDrawable* d;
            int row, column;
        };
        std::vector<Placed> placed;
        // Rows 1, 3: attackers; 5, 7: defenders; 2, 4, 6, 8: the sides in turn.
        for (int row = 1; row <= 8; ++row)
            for (int column = 2; column <= 8; ++column) {
                const int i = (row * 3 + column) % 5;
                const bool attacker = row % 2 == 0 ? column % 2 == 0 : row < 5;
                BattleViewRecord r;
                r.typeId = 0x2001;
                r.path = CString("/Objects/Units/") + units[(row + column) % 5];
                ASSERT_TRUE(grid.CellOrigin(uint8_t(row * kGridSide + column), r.point));
                r.attacker = attacker ? 1 : 0;
                r.visible = 1;
                InvokeDelegate(g_onBattleObjectAdded, r);
                ASSERT_NE(r.viewKey, nullptr);
                InvokeDelegate(g_onBattleObjectAnimate,
                               BattleEvent(nullptr, r.viewKey, 0, uint16_t(attacker ? 2 : 1), 0, 0));
                view->SetUnitCount(r.viewKey, counts[i]);
                placed.push_back({static_cast<CBattleDrawable*>(r.viewKey), row, column});
            }
        Paint(Point((size.first - view->GetViewWidth()) / 2, 0));
        WriteShot("counts", size);
        int pairs = 0;
        for (const Placed& a : placed)
            for (const Placed& b : placed) {
                if (a.row != b.row || b.column != a.column + 1 ||
                    ((a.d->flags ^ b.d->flags) & CBattleDrawable::kAttacker) != 0)
                    continue;
                const bool horseman = a.d->FrameRect().Width() >= 20 || b.d->FrameRect().Width() >= 20;
                if (horseman && (a.d->digits.GetSize() > 4 || b.d->digits.GetSize() > 4))
                    continue;
                ++pairs;
                const Rect ra = StripPlace(*a.d), rb = StripPlace(*b.d);
                EXPECT_FALSE(ra.Overlaps(rb))
                    << "row " << a.row << ", columns " << a.column << " and " << b.column << ": " << a.d->stripWidth
                    << " and " << b.d->stripWidth << " pixels";
            }
        EXPECT_GE(pairs, 20);
        for (const Placed& p : placed)
            EXPECT_LT(p.d->stripWidth, view->GetCellSize().GetX()) << p.d->digits.GetSize() << " digits";
        Close();
    }
}

// With a moat, the ground the attackers see before the gates (the cell-wide strip left of the
// gate's cell, a cell and a half above and below its centre) shows water: pixels of a blue the
// field has nowhere else, that the same siege without a moat does not show there. The gate, the
// walls and the squads are drawn over the moat as in play.
TEST_F(BattleViewPictureTest, TheMoatShowsWaterBeforeTheGatesOnBothScreens)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        std::vector<uint8_t> shown[2];
        Point gate, cell;
        Rect door;
        int32_t vw = 0;
        for (int moat : {0, 1}) {
            OpenSiege(size.first, size.second);
            CCastle castle = BattleHarness::FullCastle();
            castle.moat = uint8_t(moat);
            PlayARound(true, castle);
            ASSERT_EQ(view->HasMoat(), moat == 1);
            gate = view->GetMoatPoint();
            cell = view->GetCellSize();
            door = BeforeTheDoor();
            vw = view->GetViewWidth();
            shown[moat] = Paint(Point(0, 0));
            if (moat)
                WriteShot("moat", size);
            Close();
        }
        const int32_t w = cell.GetX(), h = cell.GetY();
        int seen = 0;
        for (int32_t y = gate.GetY() - 3 * h / 2; y <= gate.GetY() + 3 * h / 2; ++y)
            for (int32_t x = gate.GetX() - 3 * w / 2; x < gate.GetX() - w / 2; ++x) {
                const size_t at = size_t(y * vw + x);
                ASSERT_LT(at, shown[1].size());
                seen += IsWater(shown[1][at]) && !IsWater(shown[0][at]);
            }
        EXPECT_GE(seen, 150) << "water pixels before the gate at " << gate.GetX() << "," << gate.GetY();
        // The gate stands in a moat cell: the part of its cell before the door, at the door's
        // height, shows water, so that the moat runs on unbroken in front of the raised gate.
        int before = 0, area = 0;
        for (int32_t y = door.GetTop(); y <= door.GetBottom(); ++y)
            for (int32_t x = door.GetLeft(); x <= door.GetRight(); ++x) {
                const size_t at = size_t(y * vw + x);
                before += IsWater(shown[1][at]) && !IsWater(shown[0][at]);
                ++area;
            }
        EXPECT_GE(before, area * 3 / 4) << "water before the door in the gate's cell at " << gate.GetX() << ","
                                        << gate.GetY();
    }
}

// The drawbridge as the battle lets it down and raises it: let down, its planks lie over the
// water before the door (the area the moat test probes); at every frame of its rising, and
// raised, they stand against the door and leave that water to show. From frame to frame of
// the rising the planks' top edge goes up. Both screens.
TEST_F(BattleViewPictureTest, TheRisingDrawbridgeLeavesTheWaterBeforeTheGate)
{
    struct Look {
        std::string state; // "lowered", "rising N" (its frame), "raised"
        int water;
        int top; // the highest row of the planks' wood in the picture; -1 when not drawn
    };
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        OpenSiege(size.first, size.second);
        CHeadlessBattle b;
        Shown(b, true);
        b.Begin(555);
        ASSERT_NE(GetSiegeField(), nullptr);
        CBridge* bridge = GetSiegeField()->GetBridge();
        ASSERT_NE(bridge, nullptr);
        CBattleDrawable* d = view->FindDrawable(bridge->viewKey);
        ASSERT_NE(d, nullptr);
        const AnimData* rising = d->Animation(6);
        const AnimData* lowered = d->Animation(0);
        ASSERT_TRUE(rising && lowered);
        const Rect door = BeforeTheDoor();
        const int area = door.Width() * door.Height();
        std::vector<Look> looks;
        std::function<void()> take = [&] {
            std::string state = "other";
            if (!d->IsVisible())
                state = "raised";
            else if (d->anim.GetAnim().header == rising->header)
                state = "rising " + std::to_string(d->anim.GetCurrentFrame());
            else if (d->anim.GetAnim().header == lowered->header)
                state = "lowered";
            // The bridge's own pixels; the wood among them.
            const std::vector<size_t> own = d->IsVisible() ? Seen(*d) : std::vector<size_t>();
            const std::vector<uint8_t> shown = Paint(Point(0, 0)); // last, for the shot
            int water = 0;
            for (int32_t y = door.GetTop(); y <= door.GetBottom(); ++y)
                for (int32_t x = door.GetLeft(); x <= door.GetRight(); ++x)
                    water += IsWater(shown[size_t(y * view->GetViewWidth() + x)]);
            int top = -1;
            for (size_t i = 0; i < own.size() && top < 0; ++i)
                if (IsWood(shown[own[i]]))
                    top = int(own[i] / size_t(view->GetViewWidth()));
            if (!looks.empty() && looks.back().state == state) { // the same frame again: keep the worst
                int& kept = looks.back().water;
                kept = state == "lowered" ? std::max(kept, water) : std::min(kept, water);
                return;
            }
            std::string name = "drawbridge_" + state;
            std::replace(name.begin(), name.end(), ' ', '_');
            WriteShot(name, size);
            looks.push_back({state, water, top});
        };
        // Every frame that the waits for the bridge's animations run is looked at.
        BindFuncDataDelegate(FrameDelegate, &take, +[](std::function<void()>* f) { (*f)(); });
        bridge->Lower();
        take();
        bridge->Raise();
        ReleaseDelegate(FrameDelegate);
        take();
        EndBattle();

        std::vector<std::string> states;
        for (const Look& look : looks) {
            states.push_back(look.state);
            if (look.state == "lowered")
                EXPECT_LE(look.water, area / 10) << "water shows through the lowered bridge";
            else
                EXPECT_GE(look.water, area * 3 / 4) << look.state << ": planks over the water before the door";
        }
        std::vector<std::string> expected{"lowered"};
        for (int i = 0; i < rising->FrameCount(); ++i)
            expected.push_back("rising " + std::to_string(i));
        expected.push_back("raised");
        EXPECT_EQ(states, expected);
        // Lowered, then each rising frame: the planks' top never drops, and is higher at the end.
        ASSERT_EQ(looks.size(), expected.size());
        for (size_t i = 1; i + 1 < looks.size(); ++i) {
            EXPECT_GE(looks[i].top, 0) << looks[i].state;
            EXPECT_LE(looks[i].top, looks[i - 1].top) << looks[i].state << " after " << looks[i - 1].state;
        }
        EXPECT_LT(looks[looks.size() - 2].top, looks[0].top) << "the planks' top when up, and when lowered";
        Close();
    }
}

// The trebuchet at the gate of a castle with plain walls, in a live siege: the first hit that
// leaves the raised drawbridge standing changes the gate to its damaged look (the door split
// and splintered, still shut), which it keeps. The hits that follow bring the drawbridge
// down; from then on the gates are hidden at every frame, and the gate's cell shows the fallen drawbridge, not the
// closed door: after the hits, through a round of both sides, and in the battle stored and
// resumed. Both screens; PNG files of each step for people to look at.
TEST_F(BattleViewPictureTest, TheGateShowsItsDrawbridgeHitAndFallenAtEveryFrame)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        CHeadlessBattle b;
        CCastle castle = BattleHarness::FullCastle();
        castle.fortifiedWalls = 0;
        for (uint8_t& s : castle.segments)
            s = uint8_t(CCastle::FullWallStrength());
        CSiegeBattleField* field = BeginSiege(b, size.first, size.second, castle);
        ASSERT_NE(field, nullptr);
        CBridge* bridge = field->GetBridge();
        ASSERT_NE(bridge, nullptr);
        CGates* gates = bridge->gates;
        const int32_t whole = bridge->strength;
        ASSERT_EQ(whole, 30);

        // Every frame from here on: the gates shown while the drawbridge stands, hidden while
        // it lies lowered or broken.
        struct Watch {
            std::unique_ptr<CBattleView>* view;
            CBridge* bridge;
            CGates* gates;
            int frames;
            std::vector<std::string> faults;
            std::function<void()> onFrame;
        } watch{&view, bridge, gates, 0, {}, {}};
        watch.onFrame = [&watch] {
            ++watch.frames;
            const CBattleDrawable* g = (*watch.view)->FindDrawable(watch.gates->viewKey);
            const CBattleDrawable* d = (*watch.view)->FindDrawable(watch.bridge->viewKey);
            const bool down = watch.bridge->IsLowered() || watch.bridge->strength == 0;
            // While it rises the drawbridge stands before the still hidden gates.
            if (g && g->IsVisible() == down && (down || !(d && d->IsVisible())))
                watch.faults.push_back("frame " + std::to_string(watch.frames) + ": the gates " +
                                       (down ? "shown over the fallen drawbridge" : "hidden, the drawbridge up"));
        };
        BindFuncDataDelegate(FrameDelegate, &watch, +[](Watch* w) { w->onFrame(); });
        // Shots at the gate until the drawbridge's strength falls to the given value or below.
        auto shootUntil = [&](int32_t most) {
            for (int shot = 0; shot < 30 && bridge->strength > most; ++shot)
                field->TrebuchetShot(g_attackerHero, g_battleRules.gateCell);
        };

        CBattleDrawable* g = view->FindDrawable(gates->viewKey);
        CBattleDrawable* d = view->FindDrawable(bridge->viewKey);
        ASSERT_TRUE(g && d);
        const AnimData* door = g->Animation(0);
        const AnimData* damaged = g->Animation(5);
        const AnimData* planks = d->Animation(0);
        ASSERT_TRUE(door && damaged && planks);
        const std::vector<int> doorAlone = Alone(*g, *door, 0), damagedAlone = Alone(*g, *damaged, 0);
        const std::vector<int> planksAlone = Alone(*d, *planks, 0);
        const size_t wood = size_t(std::count_if(planksAlone.begin(), planksAlone.end(), [](int v) { return v >= 0; }));
        // The gates where they are seen (the engines and walls before them hide some), and of
        // those the pixels where the damaged look marks the door.
        const std::vector<size_t> gate = Seen(*g);
        std::vector<size_t> marks;
        for (size_t i : gate)
            if (doorAlone[i] != damagedAlone[i])
                marks.push_back(i);
        ASSERT_GE(gate.size(), 200u);
        // The door where it is seen (the wall piece before the gate hides its right part): a
        // quarter of it at least looks otherwise once damaged, in brightness or opening, so
        // that a player tells the hit drawbridge from the whole one at a glance (hairline
        // cracks beside the door do not, nor the planks' shades swapped or moved a row).
        std::vector<size_t> doorSeen;
        for (size_t i : gate)
            if (doorAlone[i] >= 0 && IsWood(uint8_t(doorAlone[i])))
                doorSeen.push_back(i);
        ASSERT_GE(doorSeen.size(), 60u);
        auto doorDamage = [&](const std::vector<int>& look) {
            return TestSupport::SeenDamage(doorAlone, look, view->GetViewWidth(), view->GetViewHeight(),
                                           siegeRgb.data(), doorSeen);
        };
        const int doorMarked = doorDamage(damagedAlone);
        ASSERT_GE(doorMarked * 4, int(doorSeen.size())) << doorMarked << " of the door's " << doorSeen.size()
                                                    << " seen pixels damaged";
        const std::vector<int> fakes[] = {
            TestSupport::WoodShadesSwapped(doorAlone, [this](int v) { return IsWood(uint8_t(v)); }),
            TestSupport::MovedARowDown(doorAlone, view->GetViewWidth())};
        for (const std::vector<int>& fake : fakes)
            EXPECT_LT(doorDamage(fake) * 4, int(doorSeen.size())) << "fake " << &fake - fakes;
        // And the damaged door still reads shut, as the cell stays blocked: over the door as
        // seen (its planks, the leaves' gap and the band), no more fresh near-black or clear than
        // a few cracks, and no run of them wider than the whole door's seams.
        std::vector<size_t> doorArea;
        {
            const int w = view->GetViewWidth();
            int left = w, right = -1, top = view->GetViewHeight(), bottom = -1;
            for (size_t i : doorSeen) {
                left = std::min(left, int(i % size_t(w)));
                right = std::max(right, int(i % size_t(w)));
                top = std::min(top, int(i / size_t(w)));
                bottom = std::max(bottom, int(i / size_t(w)));
            }
            for (size_t i : gate)
                if (const int x = int(i % size_t(w)), y = int(i / size_t(w));
                    x >= left && x <= right && y >= top && y <= bottom)
                    doorArea.push_back(i);
        }
        const TestSupport::Opening shut = TestSupport::OpeningIn(doorAlone, doorAlone, view->GetViewWidth(),
                                                                 siegeRgb.data(), doorArea),
                                   opening = TestSupport::OpeningIn(doorAlone, damagedAlone, view->GetViewWidth(),
                                                                    siegeRgb.data(), doorArea);
        EXPECT_LE(opening.fresh, int(doorArea.size()) / 20)
            << "pixels of the damaged door near-black or clear where the whole one is not, of " << doorArea.size();
        EXPECT_LE(opening.widest, shut.widest) << "the widest near-black or clear run in the damaged door";
        auto changed = [&marks](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
            int n = 0;
            for (size_t i : marks)
                n += a[i] != b[i];
            return n;
        };

        const std::vector<uint8_t> before = Paint(Point(0, 0));
        WriteShot("gate_whole", size);
        EXPECT_GE(Shows(before, doorAlone, gate), 95) << "the closed door before any hit";
        shootUntil(whole - 1);
        ASSERT_GT(bridge->strength, 0);
        ASSERT_FALSE(bridge->IsLowered());
        const std::vector<uint8_t> hit = Paint(Point(0, 0));
        WriteShot("gate_drawbridge_hit", size);
        EXPECT_GE(changed(before, hit), int(marks.size()) * 9 / 10) << "pixels of the door changed by the hit";
        EXPECT_GE(Shows(hit, damagedAlone, marks), 90) << "the damaged look after the hit";

        // Let down, the damaged drawbridge shows its planks broken through; raised again, the
        // gates take its damaged look back.
        const AnimData* broken = d->Animation(5);
        ASSERT_NE(broken, nullptr);
        const std::vector<int> brokenAlone = Alone(*d, *broken, 0);
        field->ToggleBridge();
        ASSERT_TRUE(bridge->IsLowered());
        const std::vector<uint8_t> lowered = Paint(Point(0, 0));
        WriteShot("gate_drawbridge_hit_lowered", size);
        const std::vector<size_t> loweredSeen = Seen(*d);
        ASSERT_GE(loweredSeen.size(), wood / 2);
        EXPECT_GE(Shows(lowered, brokenAlone, loweredSeen), 95) << "the damaged drawbridge's broken planks";
        EXPECT_LE(Shows(lowered, planksAlone, loweredSeen), 80) << "the whole planks of a damaged drawbridge";
        // Squads cross it: no dark gap across the deck's planks (its sagging end's edge aside).
        std::vector<size_t> deckSeen;
        for (size_t i : loweredSeen)
            if (planksAlone[i] >= 0 && IsWood(uint8_t(planksAlone[i])))
                deckSeen.push_back(i);
        const TestSupport::Opening brokenDeck = TestSupport::OpeningIn(planksAlone, brokenAlone, view->GetViewWidth(),
                                                                       siegeRgb.data(), deckSeen);
        EXPECT_LE(brokenDeck.fresh, int(deckSeen.size()) / 20)
            << "pixels of the damaged deck near-black or clear where the whole one is not, of " << deckSeen.size();
        field->ToggleBridge();
        ASSERT_FALSE(bridge->IsLowered());
        EXPECT_GE(Shows(Paint(Point(0, 0)), damagedAlone, marks), 90) << "raised again, the damaged look";

        shootUntil(0);
        ASSERT_EQ(bridge->strength, 0);
        const std::vector<uint8_t> fallen = Paint(Point(0, 0));
        WriteShot("gate_drawbridge_fallen", size);
        EXPECT_FALSE(g->IsVisible());
        EXPECT_LE(Shows(fallen, doorAlone, gate), 40) << "the closed door drawn over the fallen drawbridge";
        const std::vector<size_t> bridgeSeen = Seen(*d);
        EXPECT_GE(bridgeSeen.size(), wood / 2) << "the fallen drawbridge, not under the gates";
        EXPECT_GE(Shows(fallen, planksAlone, bridgeSeen), 95) << "the fallen drawbridge's planks";
        RunBattle(); // a round of both sides, squads on and about the open gate
        const std::vector<uint8_t> stored = Paint(Point(0, 0));
        EXPECT_LE(Shows(stored, doorAlone, gate), 40) << "the closed door after a round";

        // Stored, resumed on a new view (the battle screen's), a round more.
        const int framesBefore = watch.frames;
        ReleaseDelegate(FrameDelegate); // its objects go with the battle
        ASSERT_TRUE(b.StoreAndReload());
        NewView();
        ASSERT_NE(GetSiegeField(), nullptr);
        watch.bridge = GetSiegeField()->GetBridge();
        watch.gates = watch.bridge->gates;
        BindFuncDataDelegate(FrameDelegate, &watch, +[](Watch* w) { w->onFrame(); });
        std::vector<uint8_t> resumed;
        watch.onFrame = [&, inner = watch.onFrame] {
            inner();
            if (!resumed.empty())
                return;
            resumed = Paint(Point(0, 0));
            WriteShot("gate_drawbridge_fallen_resumed", size);
        };
        ResumeBattle();
        ReleaseDelegate(FrameDelegate);
        ASSERT_FALSE(resumed.empty()) << "the resumed battle ran no frame";
        EXPECT_LE(Shows(resumed, doorAlone, gate), 40) << "the closed door over the fallen drawbridge, resumed";
        int same = 0;
        for (size_t i : gate)
            same += resumed[i] == stored[i];
        EXPECT_GE(same * 100 / int(gate.size()), 90) << "the gate's cell as it was stored";
        EXPECT_LE(Shows(Paint(Point(0, 0)), doorAlone, gate), 40) << "the closed door after the resumed round";
        EXPECT_GT(watch.frames, framesBefore);
        EXPECT_EQ(watch.faults, std::vector<std::string>());
        EndBattle();
        Close();
    }
}

// A hit on the raised drawbridge plays on the gate as long over whole, damaged and fallen gates
// (the drawbridge is what the stone strikes): the door is seen shaken, and the hitting shot
// takes as many frames before play goes on.
TEST_F(BattleViewPictureTest, AHitOnTheRaisedDrawbridgePlaysAsLongOverAnyGates)
{
    struct Row {
        uint8_t gates;
        int frames = 0, shaken = 0;
    } rows[] = {{50}, {10}, {0}};
    for (Row& row : rows) {
        SCOPED_TRACE("gates " + std::to_string(row.gates));
        CHeadlessBattle b;
        CCastle castle = BattleHarness::FullCastle();
        castle.fortifiedWalls = 0;
        castle.gate = row.gates;
        CSiegeBattleField* field = BeginSiege(b, 240, 320, castle);
        ASSERT_NE(field, nullptr);
        CBridge* bridge = field->GetBridge();
        ASSERT_NE(bridge, nullptr);
        CBattleDrawable* g = view->FindDrawable(bridge->gates->viewKey);
        ASSERT_TRUE(g && g->Animation(3));
        struct Watch {
            const CBattleDrawable* gate;
            const AnimationHeader* hit;
            int frames = 0, shaken = 0;
        } watch{g, g->Animation(3)->header};
        BindFuncDataDelegate(FrameDelegate, &watch, +[](Watch* w) {
            ++w->frames;
            w->shaken += w->gate->IsVisible() && w->gate->anim.GetAnim().header == w->hit;
        });
        const int32_t whole = bridge->strength;
        for (int shot = 0; shot < 30 && bridge->strength == whole; ++shot) {
            watch.frames = watch.shaken = 0;
            field->TrebuchetShot(g_attackerHero, g_battleRules.gateCell);
        }
        ReleaseDelegate(FrameDelegate);
        ASSERT_LT(bridge->strength, whole);
        ASSERT_FALSE(bridge->IsLowered());
        row.frames = watch.frames;
        row.shaken = watch.shaken;
        EXPECT_GT(row.shaken, 0) << "frames of the door shaken by the hit";
        EXPECT_EQ(row.shaken, rows[0].shaken) << "frames of the door shaken, against the whole gates'";
        EXPECT_EQ(row.frames, rows[0].frames) << "the hitting shot's frames, against the whole gates'";
        EndBattle();
        Close();
    }
}

// A wall that falls fills the moat cell before it, which squads may then cross: there the
// field shows the fallen stones, not water (where the standing wall leaves water). Every wall
// cell (the upper half's pictures and the lower half's), plain and fortified, on both screens.
TEST_F(BattleViewPictureTest, AFallenWallShowsTheMoatBeforeItFilled)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}})
        for (int fortified : {0, 1}) {
            const std::string where =
                std::to_string(size.first) + "x" + std::to_string(size.second) + (fortified ? " fortified" : " plain");
            SCOPED_TRACE(where);
            std::vector<int> water[2];
            std::vector<int> area;
            for (int fallen : {0, 1}) {
                OpenSiege(size.first, size.second);
                CCastle castle = BattleHarness::FullCastle();
                castle.fortifiedWalls = uint8_t(fortified);
                for (uint8_t& s : castle.segments) // every wall falls as the battle starts, or stands whole
                    s = fallen ? 0
                               : uint8_t(fortified ? CCastle::FullFortWallStrength() : CCastle::FullWallStrength());
                PlayARound(true, castle);
                ASSERT_EQ(g_battleRules.wallCells.GetSize(), 4);
                const std::vector<uint8_t> shown = Paint(Point(0, 0));
                if (fallen)
                    WriteShot(fortified ? "breach_fort" : "breach", size);
                CBattleGrid grid;
                grid.SetCellSize(view->GetCellSize());
                const int32_t w = view->GetCellSize().GetX(), h = view->GetCellSize().GetY();
                area.clear();
                for (int32_t i = 0; i < 4; ++i) {
                    Point filled;
                    ASSERT_TRUE(grid.CellOrigin(uint8_t(g_battleRules.wallCells[i] - 1), filled));
                    filled.Add(view->GetGridOrigin());
                    // The cell's middle: its width less the rims, half its height.
                    int count = 0, cells = 0;
                    for (int32_t y = filled.GetY() - h / 4; y < filled.GetY() + h / 4; ++y)
                        for (int32_t x = filled.GetX() - w / 2 + 2; x < filled.GetX() + w / 2 - 2; ++x) {
                            count += IsWater(shown[size_t(y * view->GetViewWidth() + x)]);
                            ++cells;
                        }
                    water[fallen].push_back(count);
                    area.push_back(cells);
                }
                Close();
            }
            for (size_t i = 0; i < 4; ++i) {
                // The towers' pictures of the next row reach over part of some moat cells.
                EXPECT_GE(water[0][i], area[i] * 2 / 5) << "the moat before the standing wall " << i;
                EXPECT_LE(water[1][i], area[i] / 20) << "the moat the fallen wall " << i << " filled";
            }
        }
}

} // namespace
