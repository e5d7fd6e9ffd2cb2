#pragma once
// The battle view's fixture: a pack with every picture the view needs (one colour each, so
// that a run recorder tells them apart), a unit "Foot" with a few animation and sound slots,
// field objects, the window harness for the display and sounds, and the battle's globals
// reset around each test. Cells are 24 x 20 and the top band 240 x 40, as shipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleView.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceMgr.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/support/ui/PackUiTest.h"
#include "tests/ui/UIData.h"
#include "tools/SpriteEncoder.h"
#include "world/BattleEvent.h"

namespace BattleViewTest {

using TestSupport::PackUi::Items;
using TestSupport::PackUi::Sounds;
using TestSupport::PackUi::Wave;

// Colours of the fixture pictures.
enum Colour : uint8_t {
    kTop = 1, kGrass = 2, kMasonry = 3, kCell = 4, kCellSel = 5, kMoat = 6, kCmdCell = 7, kPointer = 8,
    kTitleL = 10, kTitleR = 11, kTitleC = 12,
    kLBorderL = 20, kLBorderR = 21, kRBorderL = 23, kRBorderR = 24,
    kMarker = 40,            // + kind
    kLDigit = 60, kRDigit = 70, // + digit
    kIdle = 100, kMove = 101, kDeath = 102, kStrike = 103, kArrow = 110, kImpact = 111,
    kWallDn = 120, kWallUp = 121, kWallRubble = 122, kTrebuchet = 130, kBridge = 131, kRock = 132,
    kCatapult = 133, kStone = 134, kGates = 135, kTower = 136, kStoneSoundless = 137,
};

// Sound lengths.
enum SoundLength : uint16_t { kSndIdle = 1000, kSndMove = 1100, kSndDeath = 1200, kSndArrow = 1300, kSndWall = 1400 };

inline std::string Img(int w, int h, uint8_t colour, int hotX = 0, int hotY = 0)
{
    return UITest::Image(UITest::Picture(w, h, colour), hotX, hotY);
}

// frames of w x h in one colour.
inline std::string Ani(int frames, int w, int h, uint8_t colour, int hotX, int hotY, uint8_t loop = 0,
                       uint8_t rate = 100)
{
    std::vector<Sprites::Picture> pictures(size_t(frames), UITest::Picture(w, h, colour));
    Sprites::AnimOptions options;
    options.palette = 0xFE;
    options.hotspotX = hotX;
    options.hotspotY = hotY;
    options.rate = rate;
    options.loopFrame = loop;
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildAnimation(pictures, options, out, error)) << error;
    return out;
}

inline const char* const kMarkerFiles[19] = {
    "CmdCell",    "",           "CmdMove",  "CmdSplit",  "StateAtk",    "CmdAtkCatap", "CmdAtkTreb",
    "CmdAtkRtDn", "CmdAtkLfDn", "CmdAtkRt", "CmdAtkLf",  "CmdAtkRtUp",  "CmdAtkLfUp",  "CmdRngAtk",
    "CmdRngAtkHf", "CmdJoin",   "StateGuard", "StateEndTurn", "StateInfo",
};

// The view's pictures; cell w x h and a top band of width x height.
inline void AddViewItems(Items& items, int w = 24, int h = 20, int topWidth = 240, int topHeight = 40)
{
    const std::string f = "Images/Battle/";
    // "topimg" and the siege's "TopImg" are one resource: names ignore case.
    items.push_back({f + "TopImg.img", Img(topWidth, topHeight, kTop)});
    items.push_back({f + "TopImg1.img", Img(topWidth, topHeight, 14)});
    items.push_back({f + "TopImg3.img", Img(topWidth, topHeight, 15)});
    items.push_back({f + "grass.img", Img(16, 16, kGrass)});
    items.push_back({f + "masonry.img", Img(16, 16, kMasonry)});
    items.push_back({f + "cell.img", Img(w, h, kCell, w / 2, h / 2)});
    items.push_back({f + "cell_sel.img", Img(w, h, kCellSel, w / 2, h / 2)});
    items.push_back({f + "moat.img", Img(w, h, kMoat, w / 2, h / 2)});
    items.push_back({f + "pointer.ani", Ani(2, 9, 10, kPointer, 4, 10)});
    // The backdrop: a hexagon-ish cell with its corners clear, tappable only on its pixels.
    items.push_back({f + "CmdCell.img", UITest::Image(UITest::Picture(w, h, kCmdCell, [w](int x, int y) {
                                                          return y < 3 && (x < 4 || x >= w - 4);
                                                      }),
                                                      w / 2, h / 2)});
    for (int k = 2; k < 19; ++k)
        items.push_back({f + kMarkerFiles[k] + ".img", Img(8, 8, uint8_t(kMarker + k), 4, 4)});
    items.push_back({f + "title_l.img", Img(6, 16, kTitleL)});
    items.push_back({f + "title_r.img", Img(6, 16, kTitleR)});
    items.push_back({f + "title_c.img", Img(8, 16, kTitleC)});
    items.push_back({f + "LNumBorderL.img", Img(2, 9, kLBorderL)});
    items.push_back({f + "LNumBorderR.img", Img(2, 9, kLBorderR)});
    items.push_back({f + "RNumBorderL.img", Img(3, 9, kRBorderL)});
    items.push_back({f + "RNumBorderR.img", Img(3, 9, kRBorderR)});
    for (int d = 0; d < 10; ++d) {
        items.push_back({f + "LNum" + std::to_string(d) + ".img", Img(5, 9, uint8_t(kLDigit + d))});
        items.push_back({f + "RNum" + std::to_string(d) + ".img", Img(6, 9, uint8_t(kRDigit + d))});
    }
}

// Unit "Foot" (squad and missile sets, a few slots each) and the field objects.
inline void AddObjectItems(Items& items)
{
    const std::string u = "Objects/Units/Foot/";
    items.push_back({u + "idle_lf.ani", Ani(2, 10, 12, kIdle, 5, 11)});
    items.push_back({u + "idle_rt.ani", Ani(2, 10, 12, kIdle, 5, 11)});
    items.push_back({u + "move_lf.ani", Ani(2, 10, 12, kMove, 5, 11)});
    items.push_back({u + "move_rt.ani", Ani(2, 10, 12, kMove, 5, 11)});
    items.push_back({u + "melatk_beg_lf.ani", Ani(1, 10, 12, kStrike, 5, 11, 255)});
    items.push_back({u + "dth_lf.ani", Ani(3, 12, 6, kDeath, 6, 5, 255)});
    items.push_back({u + "dth_rt.ani", Ani(3, 12, 6, kDeath, 6, 5, 255)});
    // A damaged animation: its slot stays empty.
    items.push_back({u + "kick_lf.ani", std::string("\x01\x01\x05\x00\x07", 5)});
    items.push_back({u + "idle.wav", Wave(kSndIdle)});
    items.push_back({u + "move.wav", Wave(kSndMove)});
    items.push_back({u + "dth.wav", Wave(kSndDeath)});
    items.push_back({u + "miss_lf.ani", Ani(2, 4, 2, kArrow, 2, 1)});
    items.push_back({u + "miss_rt.ani", Ani(2, 4, 2, kArrow, 2, 1)});
    items.push_back({u + "miss_expl.ani", Ani(2, 6, 6, kImpact, 3, 3, 255)});
    items.push_back({u + "miss_idle.wav", Wave(kSndArrow)});
    // A unit with a single file: every other slot stays empty.
    items.push_back({"Objects/Units/Ghost/idle_lf.ani", Ani(1, 10, 12, kIdle, 5, 11)});
    const std::string b = "Objects/Battle/";
    items.push_back({b + "Wall/Dn/idle.ani", Ani(1, 24, 30, kWallDn, 12, 25)});
    items.push_back({b + "Wall/Dn/destr.ani", Ani(1, 24, 8, kWallRubble, 12, 4, 255)});
    items.push_back({b + "Wall/Dn/destr.wav", Wave(kSndWall)});
    items.push_back({b + "Wall/Up/idle.ani", Ani(1, 24, 30, kWallUp, 12, 25)});
    items.push_back({b + "Trebuchet/idle.ani", Ani(1, 40, 40, kTrebuchet, 0, 0)});
    items.push_back({b + "Bridge/idle.ani", Ani(1, 24, 10, kBridge, 12, 5)});
    items.push_back({b + "Rock/idle.ani", Ani(1, 20, 16, kRock, 10, 14)});
    items.push_back({b + "Catapult/idle.ani", Ani(1, 20, 20, kCatapult, 10, 18)});
    items.push_back({b + "Catapult/miss_rt.ani", Ani(2, 6, 6, kStone, 3, 3)});
    items.push_back({b + "Gates/idle.ani", Ani(1, 24, 30, kGates, 12, 25)});
    items.push_back({b + "Tower/idle.ani", Ani(1, 24, 34, kTower, 12, 30)});
}

// Every run a sprite decode writes, as the sequence of colours (repeats collapsed).
struct RunRecorder {
    static std::vector<uint8_t>& Runs()
    {
        static std::vector<uint8_t> runs;
        return runs;
    }
    static void Note(uint8_t v)
    {
        if (Runs().empty() || Runs().back() != v)
            Runs().push_back(v);
    }
    static void Fill(uint8_t* d, uint8_t v, int32_t n, int32_t c, int32_t r)
    {
        Note(v);
        DefaultRowFill(d, v, n, c, r);
    }
    static void Copy(uint8_t* d, const uint8_t* s, int32_t n, int32_t c, int32_t r)
    {
        for (int32_t i = 0; i < n; ++i)
            Note(s[i]);
        DefaultRowCopy(d, s, n, c, r);
    }
    RunRecorder()
    {
        Runs().clear();
        RowFillHook = Fill;
        RowCopyHook = Copy;
    }
    ~RunRecorder() { ResetDrawHooks(); }
    static int First(uint8_t v)
    {
        auto it = std::find(Runs().begin(), Runs().end(), v);
        return it == Runs().end() ? -1 : int(it - Runs().begin());
    }
    static int Last(uint8_t v)
    {
        auto it = std::find(Runs().rbegin(), Runs().rend(), v);
        return it == Runs().rend() ? -1 : int(Runs().rend() - it) - 1;
    }
};

// What the view asks of the battle.
struct EngineLog {
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void TapAt(Point p) { Lines().push_back("tap " + std::to_string(p.GetX()) + "," + std::to_string(p.GetY())); }
    static void DoubleTapAt(Point p)
    {
        Lines().push_back("dtap " + std::to_string(p.GetX()) + "," + std::to_string(p.GetY()));
    }
    static void TapCell(uint8_t c) { Lines().push_back("cell " + std::to_string(c)); }
    static void DoubleTapCell(uint8_t c) { Lines().push_back("dcell " + std::to_string(c)); }
    static void Special(int32_t code) { Lines().push_back("special " + std::to_string(code)); }
    static void Remove(void* key)
    {
        Lines().push_back("remove");
        RemoveQueuedAnimation(key);
    }
    static BattleViewEngine Engine() { return {TapAt, DoubleTapAt, TapCell, DoubleTapCell, Special, Remove}; }
};

class Fixture : public TestSupport::PackUiTest {
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    std::vector<std::string> FixtureFonts() const override
    {
        return {TestSupport::PackUi::Font(8, [](int c) { return c == ' ' ? 3 : 5; })};
    }
    void AddFixtureItems(Items& items) const override
    {
        AddViewItems(items);
        AddObjectItems(items);
    }

    void SetUp() override
    {
        TestSupport::PackUiTest::SetUp();
        Prefs.ShowGrid = 1;
        Prefs.ShowNumbers = 1;
        g_battleSilent = 0;
        g_battleAborted = 0;
        g_battleCellSize = Point(0, 0);
        g_battleAnimQueue.SetSize(0);
        EngineLog::Lines().clear();
        ASSERT_TRUE(canvas.Create(240, 320, kScreenPixelFormat));
    }
    void TearDown() override
    {
        view.reset();
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleInputMode);
        ReleaseDelegate(g_onBattleAnimWait);
        CBatlAniCacheMgr::Done();
        delete[] marks;
        marks = nullptr;
        g_battleCellMarks = nullptr;
        g_battleCellCount = 0;
        g_battleAnimQueue.SetSize(0);
        ResetDrawHooks();
        canvas.Create(0, 0, kScreenPixelFormat);
        TestSupport::PackUiTest::TearDown();
    }

    // A new view over the mounted pack, recording its repaints and engine calls.
    CBattleView& MakeView()
    {
        view.reset();
        view = std::make_unique<CBattleView>();
        view->engine = EngineLog::Engine();
        BindFuncDataDelegate(view->RepaintDelegate, &repaints,
                             +[](std::vector<Rect>* list, const Rect& r) { list->push_back(r); });
        return *view;
    }

    // The pack replaced by these items.
    void Remount(const Items& items)
    {
        view.reset();
        CBatlAniCacheMgr::Done();
        CResourceMgr::Done();
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "base.pak", items));
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());
        // The resource manager's start empties the font table.
        for (const std::string& f : m_fonts) {
            FontData font;
            ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(f.data()), uint16_t(f.size()), font));
            ASSERT_TRUE(FontList.Append(font));
        }
    }

    // Places an object as the battle does; the drawable, or null.
    CBattleDrawable* Place(uint32_t type, const char* folder, Point cellPoint, uint8_t attacker = 0,
                           uint8_t visible = 1, int16_t* hotspot = nullptr)
    {
        BattleViewRecord r;
        r.typeId = type;
        r.path = folder;
        r.point = cellPoint;
        r.attacker = attacker;
        r.visible = visible;
        InvokeDelegate(g_onBattleObjectAdded, r);
        if (hotspot)
            *hotspot = r.viewValue;
        return static_cast<CBattleDrawable*>(r.viewKey);
    }
    // The field-local centre of a cell, as the battle gives it.
    static Point CellCentre(uint8_t cell)
    {
        CBattleGrid grid;
        grid.SetCellSize(Point(24, 20));
        Point p;
        grid.CellOrigin(cell, p);
        return p;
    }
    // An event with no travel.
    static BattleEvent Event(void* key, uint16_t code, int16_t cycles = 1, int32_t playMode = 0)
    {
        return BattleEvent(nullptr, key, 0, code, cycles, playMode);
    }
    void Animate(const BattleEvent& e) { InvokeDelegate(g_onBattleObjectAnimate, e); }
    // Cell marks as the battle keeps them (all plain).
    void UseMarks()
    {
        marks = new uint8_t[kGridCells];
        std::fill(marks, marks + kGridCells, uint8_t(1));
        g_battleCellMarks = marks;
        g_battleCellCount = kGridCells;
    }
    // Steps the drawable's animation until it stops (at most n steps).
    static void StepOut(CBattleDrawable* d, int n = 50)
    {
        for (int i = 0; i < n && d->anim.IsPlaying(); ++i)
            d->anim.Step();
    }

    std::unique_ptr<CBattleView> view;
    std::vector<Rect> repaints;
    CCanvas canvas;
    uint8_t* marks = nullptr;
};

} // namespace BattleViewTest
