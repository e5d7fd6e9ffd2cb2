/*
 * Tests the battle field's drawing view against a fixture that mounts image items, builds the view
 * with MakeView and places drawables on it. A test that needs other pictures calls Remount with a
 * changed item list before MakeView. Paint order is checked through RunRecorder, which records the
 * colour runs a paint writes in order, and single pixels are checked through Pixel after PaintAll.
 * Global battle state such as g_battleFieldKind, g_battleRules and Prefs is set before the view
 * reads it, and several tests restore it straight after.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "battle/BattleRules.h"
#include "battle/BattleState.h"
#include "core/ImageData.h"
#include "tests/battlescreen/BattleViewFixture.h"
#include "world/Castle.h"

namespace BattleViewTest {
namespace {

class BattleViewTest : public Fixture {
protected:
    // Reads the byte the canvas surface holds at (x, y), so checks compare it with the fixture's
    // colour indexes such as kGrass or kMasonry.
    uint8_t Pixel(int x, int y) const { return *canvas.GetSurface().At(x, y); }
    void PaintAll()
    {
        // The whole 240 x 320 screen is cleared to 0 first, so any pixel the view does not draw
        // reads 0, as row 177 below the view does in the siege test.
        canvas.FillRect(Rect(0, 0, 239, 319), 0);
        view->Paint(canvas);
    }
    // Builds the full view and object item sets, then drops every item whose path equals name; a
    // name that matches nothing leaves the set whole.
    static Items WithoutItem(const std::string& name)
    {
        Items items;
        AddViewItems(items);
        AddObjectItems(items);
        items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& i) { return i.path == name; }),
                    items.end());
        return items;
    }
};

TEST_F(BattleViewTest, ShippedGeometryAgreesWithTheBattlesGrid)
{
    CBattleView& v = MakeView();
    ASSERT_TRUE(v.IsComplete());
    EXPECT_EQ(v.GetGridOrigin(), Point(5, 36));
    EXPECT_EQ(v.GetFieldRect(), Rect(0, 36, 239, 176));
    EXPECT_EQ(v.GetViewHeight(), 177);
    EXPECT_EQ(v.GetViewWidth(), 240);
    EXPECT_EQ(g_battleCellSize, Point(24, 20));
    EXPECT_NE(g_onBattleObjectAdded, nullptr);
    EXPECT_NE(g_onBattleInputMode, nullptr);
    // For 24 x 20 every inner cell is drawn where the formula of rows and columns puts it, and
    // where the battle's grid says its centre is.
    CBattleGrid grid;
    grid.SetCellSize(Point(24, 20));
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            Point drawn, engine;
            ASSERT_TRUE(v.CellPoint(uint8_t(r * 11 + c), drawn));
            ASSERT_TRUE(grid.CellOrigin(uint8_t(r * 11 + c), engine));
            // For row 1, column 1 this gives (5 + 24, 36 + 10) = (29, 46); for row 2 it gives x 5
            // + 12 = 17 and y 46 + 15 = 61. Odd rows are shifted a whole cell and even rows half a
            // cell, and rows step 15, three quarters of the 20-row cell.
            EXPECT_EQ(drawn, Point(5 + (r % 2 ? 24 : 12) + (c - 1) * 24, 36 + 10 + (r - 1) * 15)) << r << "," << c;
            EXPECT_EQ(drawn, Point(engine.GetX() + 5, engine.GetY() + 36));
        }
    Point none;
    // Cells are numbered row * 11 + column, and the loop above covers only rows and columns 1 to
    // 9; cell 0 and cell 120 (row 10, column 10) lie on the border and have no drawn point.
    EXPECT_FALSE(v.CellPoint(0, none));
    EXPECT_FALSE(v.CellPoint(120, none));
}

TEST_F(BattleViewTest, AnOddCellSizeStillAgreesWithTheBattlesGrid)
{
    Items items;
    AddViewItems(items, 25, 22);
    Remount(items);
    CBattleView& v = MakeView();
    ASSERT_TRUE(v.IsComplete());
    EXPECT_EQ(g_battleCellSize, Point(25, 22));
    // The 25-wide cells make the grid 237 wide, so centring it in 240 gives (240 - 237) / 2 = 1,
    // and the view places it one column further left, at x 0.
    EXPECT_EQ(v.GetGridOrigin(), Point((240 - 237) / 2 - 1, 36));
    CBattleGrid grid;
    grid.SetCellSize(Point(25, 22));
    // Every cell, border or inner, is checked: the view must have a point exactly where the grid
    // has an origin.
    for (uint8_t cell = 0; cell < kGridCells; ++cell) {
        Point drawn, engine;
        const bool inner = grid.CellOrigin(cell, engine);
        ASSERT_EQ(v.CellPoint(cell, drawn), inner);
        if (inner) {
            EXPECT_EQ(drawn, Point(engine.GetX() + v.GetGridOrigin().GetX(), engine.GetY() + 36)) << int(cell);
        }
    }
}

TEST_F(BattleViewTest, AnIncompleteViewBindsNothingAndIgnoresTaps)
{
    struct Case {
        const char* name;
        Items items;
    };
    Items wide;
    AddViewItems(wide, 24, 20, 520, 40);
    Items tall;
    AddViewItems(tall, 24, 70, 240, 40); // a grid of 490 rows below a 36-row band
    const Case cases[] = {
        {"no cell", WithoutItem("Images/Battle/cell.img")},
        {"no pointer", WithoutItem("Images/Battle/pointer.ani")},
        {"no marker", WithoutItem("Images/Battle/StateInfo.img")},
        {"band too wide", wide},
        {"field too tall", tall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remount(c.items);
        // The cell size is zeroed before each build so the check after MakeView proves an
        // incomplete view writes none.
        g_battleCellSize = Point(0, 0);
        // Cleared so the check on EngineLog below sees only what the incomplete view itself
        // logged.
        ResetEngineErrors();
        CBattleView& v = MakeView();
        EXPECT_FALSE(v.IsComplete());
        EXPECT_EQ(g_battleCellSize, Point(0, 0));
        EXPECT_EQ(g_onBattleObjectAdded, nullptr);
        EXPECT_EQ(g_onBattleInputMode, nullptr);
        EXPECT_FALSE(v.OnTap(Point(50, 50)));
        EXPECT_FALSE(v.OnDoubleTap(Point(50, 50)));
        EXPECT_TRUE(EngineLog::Lines().empty());
        // Paint and ResetField must still run on an incomplete view without using the pieces it
        // lacks.
        v.Paint(canvas); // draws what it has, nothing more
        v.ResetField();
    }
    // Without title pieces the view is complete.
    Items noTitles;
    // Only the title pieces are removed here, so the view is complete without them.
    AddViewItems(noTitles);
    noTitles.erase(std::remove_if(noTitles.begin(), noTitles.end(),
                                  [](const auto& i) { return i.path.find("title_") != std::string::npos; }),
                   noTitles.end());
    Remount(noTitles);
    EXPECT_TRUE(MakeView().IsComplete());
}

TEST_F(BattleViewTest, TheDestructorReleasesOnlyItsOwnHooks)
{
    MakeView();
    // Another binder took the cursor slot meanwhile; it keeps it.
    BindFuncDelegate(g_onBattleCursor, +[](void*) {});
    // The cursor slot now holds a delegate the view did not bind, so the destructor must leave it
    // in place while it still clears its own two slots.
    CDelegate<void*>* other = g_onBattleCursor;
    // Destroys the view the fixture owns, running its destructor.
    view.reset();
    EXPECT_EQ(g_onBattleCursor, other);
    EXPECT_EQ(g_onBattleObjectAdded, nullptr);
    EXPECT_EQ(g_onBattleInputMode, nullptr);
}

TEST_F(BattleViewTest, ComparatorTable)
{
    struct Shape {
        uint8_t layer, sub, flags;
        int x, y;
    };
    auto make = [](const Shape& s) {
        // The drawable has no object behind it; only layer, sub-layer, flags and position are set,
        // the fields the comparator reads.
        auto d = std::make_unique<CBattleDrawable>(nullptr);
        d->SetOrder(s.layer, s.sub);
        d->flags = s.flags;
        d->anim.SetPosition(Point(s.x, s.y));
        return d;
    };
    constexpr uint8_t B = CBattleDrawable::kBody, U = CBattleDrawable::kUpperWall;
    struct Case {
        const char* name;
        Shape a, b;
        int sign;
    };
    const Case cases[] = {
        {"layer decides", {2, 8, 0, 50, 90}, {8, 8, 0, 50, 10}, -1},
        {"bodies by sub-layer alone", {3, 9, B, 10, 10}, {3, 8, 0, 10, 90}, 1},
        {"bodies at equal sub-layers", {3, 8, B, 10, 10}, {3, 8, B, 90, 90}, 0},
        {"lower on the field in front", {8, 8, 0, 10, 60}, {8, 8, 0, 10, 40}, 1},
        {"further left in front", {8, 8, 0, 10, 40}, {8, 8, 0, 30, 40}, 1},
        {"an upper wall reverses left and right", {8, 8, U, 10, 40}, {8, 8, 0, 30, 40}, -1},
        {"two upper walls keep it", {8, 8, U, 10, 40}, {8, 8, U, 30, 40}, 1},
        {"same place: sub-layer", {8, 10, 0, 10, 40}, {8, 8, 0, 10, 40}, 1},
        {"all equal", {8, 8, 0, 10, 40}, {8, 8, 0, 10, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(c.a), b = make(c.b);
        const int r = CBattleView::CompareDrawables(*a, *b);
        // The result is reduced to its sign. The reversed call checks that swapping the arguments
        // flips the sign, so the comparator is antisymmetric.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = CBattleView::CompareDrawables(*b, *a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST_F(BattleViewTest, ResortKeepsTheOrderAndEveryIndexUnderRandomInsertsAndMoves)
{
    CBattleView& v = MakeView();
    // A fixed seed makes the 300 steps the same on every run.
    std::mt19937 random(20261215);
    const struct {
        uint32_t type;
        const char* folder;
    } kinds[] = {{0x2001, "/Objects/Units/Foot"}, {0x2004, "/Objects/Battle/Rock"}, {0x2008, "/Objects/Battle/Bridge"},
                 {0x2003, "/Objects/Battle/Catapult"}, {0x2009, "/Objects/Units/Foot"}};
    std::vector<CBattleDrawable*> placed;
    auto check = [&] {
        for (int i = 0; i < v.GetDrawableCount(); ++i) {
            // Each drawable must know its own place in the view's list, and each pair of
            // neighbours must compare at or above 0; a positive result puts its first argument
            // earlier in the list.
            ASSERT_EQ(v.GetDrawable(i)->Index(), i);
            if (i > 0) {
                ASSERT_GE(CBattleView::CompareDrawables(*v.GetDrawable(i - 1), *v.GetDrawable(i)), 0) << i;
            }
        }
    };
    for (int step = 0; step < 300; ++step) {
        const Point p(int(random() % 200), int(random() % 140));
        // Inserts always while nothing is placed yet, otherwise on about two steps in three, until
        // 40 drawables are placed. Every other step moves a random placed drawable through the
        // moved hook.
        if (placed.size() < 40 && (placed.empty() || random() % 3 != 0)) {
            const auto& k = kinds[random() % 5];
            // The kind 0x2009, the missile of the paint test, is placed at UnsetPoint rather than
            // at the random point.
            CBattleDrawable* d = Place(k.type, k.folder, k.type == 0x2009 ? UnsetPoint : p);
            ASSERT_NE(d, nullptr);
            placed.push_back(d);
        } else {
            InvokeDelegate(g_onBattleObjectMoved, static_cast<void*>(placed[random() % placed.size()]), p);
        }
        check();
        // An ASSERT inside the check lambda returns only from the lambda, so the loop stops here
        // on a fatal failure instead of piling up more.
        if (HasFatalFailure())
            return;
    }
    // Removing keeps the indexes too.
    for (size_t i = 0; i < placed.size(); i += 3)
        InvokeDelegate(g_onBattleObjectRemoved, static_cast<void*>(placed[i]));
    check();
}

TEST_F(BattleViewTest, PaintOrderOfLayersStripsCaptionPointerAndMarkers)
{
    CBattleView& v = MakeView();
    UseMarks();
    CBattleDrawable* bridge = Place(0x2008, "/Objects/Battle/Bridge", CellCentre(60));
    CBattleDrawable* body = Place(0x2001, "/Objects/Units/Foot", CellCentre(61), 1);
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(62), 1);
    CBattleDrawable* rock = Place(0x2004, "/Objects/Battle/Rock", CellCentre(63));
    CBattleDrawable* missile = Place(0x2009, "/Objects/Units/Foot", UnsetPoint);
    ASSERT_TRUE(bridge && body && squad && rock && missile);
    Animate(Event(bridge, 0x0101));
    Animate(Event(rock, 0x0101));
    Animate(Event(squad, 0x0101));
    Animate(Event(body, 0x0A21, 0, 2)); // death: slot 32, sound slot 9, from its last frame
    // The death event moves the body to layer 3, one of the low layers drawn before the cells.
    EXPECT_EQ(body->Layer(), 3);
    BattleEvent flight = Event(missile, 0x0004, 1, 0);
    flight.from = CellCentre(62);
    flight.to = CellCentre(63);
    Animate(flight);
    // The hit and the count give the squad a number strip, the kLBorderL run checked below.
    InvokeDelegate(g_onSquadHit, static_cast<void*>(squad), int32_t(12));
    v.SetUnitCount(squad, 12);
    v.OnCaption("PrepareBtl");
    // The cursor on the squad brings the pointer, drawn as kPointer.
    InvokeDelegate(g_onBattleCursor, static_cast<void*>(squad));
    CCellMarkList markers;
    CellMarker* m = new CellMarker();
    m->plain = 1;
    m->point = CellCentre(40);
    m->cell = 40;
    m->code = 2;
    markers.Append(m);
    InvokeDelegate(g_onBattleMarkersChanged, &markers);

    RunRecorder rec;
    view->Paint(canvas);
    const auto F = RunRecorder::First;
    const auto L = RunRecorder::Last;
    // Each colour must appear; First returns -1 for a colour that never appeared, as the last
    // check shows.
    for (uint8_t c : std::vector<uint8_t>{kTop, kGrass, kBridge, kDeath, kCell, kIdle, kRock, kArrow, kLBorderL, kTitleL, kPointer,
                      kCmdCell, uint8_t(kMarker + 2)})
        ASSERT_GE(F(c), 0) << int(c);
    // L(a) < F(b) means every run of a was recorded before any run of b.
    EXPECT_LT(L(kTop), F(kGrass));
    EXPECT_LT(L(kGrass), F(kBridge));
    EXPECT_LT(L(kBridge), F(kCell));  // bridge and bodies under the cells
    EXPECT_LT(L(kDeath), F(kCell));
    EXPECT_LT(L(kCell), F(kIdle));    // standing objects over them
    EXPECT_LT(L(kCell), F(kRock));
    EXPECT_LT(L(kIdle), F(kArrow));   // the missile over everything
    EXPECT_LT(L(kRock), F(kArrow));
    EXPECT_LT(L(kArrow), F(kLBorderL)); // then strips, caption, pointer, markers
    EXPECT_LT(L(kLBorderR), F(kTitleL));
    EXPECT_LT(L(kTitleC), F(kPointer));
    EXPECT_LT(L(kPointer), F(kCmdCell));
    EXPECT_LT(L(kCmdCell), F(uint8_t(kMarker + 2)));
    // Every drawable drawn once.
    EXPECT_EQ(std::count(RunRecorder::Runs().begin(), RunRecorder::Runs().end(), kBridge), 1);
    EXPECT_EQ(std::count(RunRecorder::Runs().begin(), RunRecorder::Runs().end(), kRock), 1);

    // Numbers off: no strip.
    Prefs.ShowNumbers = 0;
    // A fresh recorder so only the second paint is recorded.
    RunRecorder again;
    view->Paint(canvas);
    EXPECT_EQ(RunRecorder::First(kLBorderL), -1);
}

TEST_F(BattleViewTest, OnlyLowLayersAreDrawnOnce)
{
    MakeView();
    Animate(Event(Place(0x2008, "/Objects/Battle/Bridge", CellCentre(60)), 0x0101));
    Animate(Event(Place(0x2008, "/Objects/Battle/Bridge", CellCentre(30)), 0x0101));
    RunRecorder rec;
    view->Paint(canvas);
    // Both bridges in pass A; nothing of them after the cells.
    EXPECT_LT(RunRecorder::Last(kBridge), RunRecorder::First(kCell));
}

TEST_F(BattleViewTest, EmptyFieldWithAndWithoutTheGrid)
{
    MakeView();
    struct Case {
        uint8_t grid;
        bool marked;
        std::vector<uint8_t> runs;
    };
    // A marked cell 60 adds a kCellSel run. With the grid on, that run splits the cell runs in
    // two, and without the grid it is the only cell run.
    const Case cases[] = {
        {1, false, {kTop, kGrass, kCell}},
        {0, false, {kTop, kGrass}},
        {0, true, {kTop, kGrass, kCellSel}},
        {1, true, {kTop, kGrass, kCell, kCellSel, kCell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grid) + (c.marked ? " marked" : ""));
        Prefs.ShowGrid = c.grid;
        if (c.marked) {
            UseMarks();
            marks[60] = 2;
        }
        RunRecorder rec;
        view->Paint(canvas);
        EXPECT_EQ(RunRecorder::Runs(), c.runs);
        // The marks are freed and both pointers cleared in every case, so the next case starts
        // with no marks and g_battleCellMarks never points into freed memory.
        delete[] marks;
        marks = nullptr;
        g_battleCellMarks = nullptr;
    }
}

TEST_F(BattleViewTest, SiegeFieldInNineBandsWithTheMoat)
{
    CBattleView& v = MakeView();
    CCastle castle;
    castle.moat = 1;
    // The siege globals are set only around ResetField, which reads them, and are restored at
    // once; the checks after show the view kept what it read.
    const uint8_t savedGate = g_battleRules.gateCell;
    g_battleRules.gateCell = 52;
    g_battleCastle = &castle;
    g_battleFieldKind = kSiegeField;
    Prefs.ShowGrid = 0;
    v.ResetField();
    g_battleCastle = nullptr;
    g_battleFieldKind = kOpenField;
    g_battleRules.gateCell = savedGate;
    EXPECT_EQ(v.GetFieldKind(), 1);
    ASSERT_TRUE(v.HasMoat());
    Point gate;
    ASSERT_TRUE(v.CellPoint(52, gate));
    EXPECT_EQ(v.GetMoatPoint(), gate);
    PaintAll();
    // Field rows 36..176: bands of 15 rows; the masonry begins 5, 6, 7, 8 half cells from the
    // right edge in the outer pairs and 9 in the middle.
    const struct {
        int row, masonryFrom;
    } rows[] = {{36, 179}, {50, 179}, {162, 179}, {176, 179}, {51, 167}, {161, 167}, {66, 155},
                {146, 155}, {81, 143}, {131, 143}, {96, 131}, {116, 131}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Rows within 10 above and 9 below the gate's point, the 20 rows of its cell, are skipped
        // because the moat is drawn there.
        if (r.row >= gate.GetY() - 10 && r.row <= gate.GetY() + 9)
            continue;
        // The masonry starts exactly at masonryFrom, with grass just left of it, and reaches the
        // right edge. From band to band it moves by 12 columns, half a 24-wide cell.
        EXPECT_EQ(Pixel(r.masonryFrom - 1, r.row), kGrass);
        EXPECT_EQ(Pixel(r.masonryFrom, r.row), kMasonry);
        EXPECT_EQ(Pixel(239, r.row), kMasonry);
    }
    EXPECT_EQ(Pixel(gate.GetX(), gate.GetY()), kMoat);
    // Row 35 lies in the 36-row band above the field, which holds the top image.
    EXPECT_EQ(Pixel(0, 35), kTop);
    // Row 177 is the first below the 177-row view.
    EXPECT_EQ(Pixel(0, 177), 0); // nothing below the view
}

TEST_F(BattleViewTest, ResetPicksTheTopImageOfTheField)
{
    CBattleView& v = MakeView();
    struct Case {
        int32_t kind;
        uint8_t seed;
        uint8_t colour;
    };
    const Case cases[] = {
        {kOpenField, 7, 15}, // "TopImg3"
        {kOpenField, 1, 14}, // "TopImg2" missing: "TopImg1"
        {kSiegeField, 1, kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.seed));
        g_battleFieldKind = c.kind;
        g_battleObstacleSeed = c.seed;
        v.ResetField();
        PaintAll();
        EXPECT_EQ(Pixel(3, 3), c.colour);
        EXPECT_FALSE(v.HasMoat());
    }
    g_battleFieldKind = kOpenField;
    g_battleObstacleSeed = 0;
    v.ResetField();
    // A silent battle leaves the view alone.
    g_battleSilent = 1;
    g_battleFieldKind = kSiegeField;
    v.ResetField();
    EXPECT_EQ(v.GetFieldKind(), kOpenField);
}

TEST_F(BattleViewTest, SquadSpritesOfTheDefenderTakeTheSecondRamp)
{
    // A 16 x 16 picture holding every index 0 to 255 once, index i at (i % 16, i / 16).
    Sprites::Picture all = UITest::Picture(16, 16, 0);
    for (int i = 0; i < 256; ++i)
        all.index[size_t(i)] = uint8_t(i);
    const std::string bytes = UITest::Image(all);
    ImageData image;
    ASSERT_TRUE(MakeImageData(CDataBlock(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())), image));
    auto expected = [](int i, bool defender) {
        // Indexes up to 219 pass unchanged for both sides. For the defender, higher ones gain 18
        // within a byte, so 220 becomes 238 and 238 wraps to 0.
        if (!defender || i <= 219)
            return i;
        return (i + 18) & 0xFF;
    };
    for (bool defender : {false, true}) {
        SCOPED_TRACE(defender);
        canvas.FillRect(Rect(0, 0, 239, 319), 0);
        SquadSpriteShift = defender ? 1 : 0;
        // The squad blit is hooked in only for this one draw and cleared after, so the canvas's
        // later draws use the plain blit.
        CustomBlitHook = BlitSquadSprite;
        canvas.DrawImage(10, 20, image);
        CustomBlitHook = nullptr;
        SquadSpriteShift = 0;
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(Pixel(10 + i % 16, 20 + i / 16), expected(i, defender)) << i;
    }
    EXPECT_EQ(expected(220, true), 238);
    EXPECT_EQ(expected(237, true), 255);
    EXPECT_EQ(expected(238, true), 0);
    EXPECT_EQ(expected(255, true), 17);
}

TEST_F(BattleViewTest, StripsOfSquadsAtTheEdges)
{
    CBattleView& v = MakeView();
    Prefs.ShowGrid = 0;
    // The squad frame is 10 wide around its hotspot (5, 11).
    CBattleDrawable* left = Place(0x2001, "/Objects/Units/Foot", Point(2 - 5, 60), 1);
    CBattleDrawable* right = Place(0x2001, "/Objects/Units/Foot", Point(230 - 5, 100), 0);
    CBattleDrawable* middle = Place(0x2001, "/Objects/Units/Foot", Point(100 - 5, 60), 0);
    for (CBattleDrawable* d : {left, right, middle}) {
        Animate(Event(d, 0x0001));
        v.SetUnitCount(d, 7);
    }
    PaintAll();
    // Attacker at the left edge: the strip starts at 0, over the squad.
    const Rect l = left->FrameRect();
    // The left strip's first column reads kLBorderL even though the squad's frame begins left of
    // the view.
    EXPECT_EQ(Pixel(0, l.GetTop()), kLBorderL);
    // Defender at the right edge: the strip ends at the view's edge (measured by the left set).
    const Rect r = right->FrameRect();
    // The defender's strip is pushed back so it ends at column 239 rather than past the view.
    EXPECT_EQ(Pixel(240 - 9, r.GetTop()), kRBorderL);
    // In the middle: right after the frame.
    const Rect m = middle->FrameRect();
    EXPECT_EQ(Pixel(m.GetRight() + 1, m.GetTop()), kRBorderL);
    // The frame's last column still holds the squad's idle colour, so the strip begins exactly one
    // column after it.
    EXPECT_EQ(Pixel(m.GetRight(), m.GetTop()), kIdle);
}

// Each change to a squad is held against the view painted whole before and after it: every
// pixel that changed lies in an area the view asked to repaint. The dying frames (12 x 6)
// are shorter than the strip (9 tall), which hangs below them; the defender's strip is drawn
// with its own, wider pieces.
TEST_F(BattleViewTest, EveryPixelASquadOrItsStripChangesIsRepainted)
{
    struct Case {
        const char* name;
        Point at; // the field point; the frame is 10 x 12 around (5, 11), 12 x 6 around (6, 5) dying
        uint8_t attacker;
    } cases[] = {
        {"attacker", Point(100 - 5, 60), 1},
        {"defender", Point(100 - 5, 60), 0},
        {"attacker at the left edge", Point(2 - 5, 60), 1},
        {"defender at the right edge", Point(230 - 5, 100), 0},
    };
    std::vector<uint8_t> before;
    auto snapshot = [&] {
        PaintAll();
        const Surface& s = canvas.GetSurface();
        // 320 rows of bytesPerRow bytes are copied from the surface's origin, so before[] is
        // indexed by the same stride as the surface at the compare below.
        before.assign(s.pixels + s.origin, s.pixels + s.origin + 320 * s.bytesPerRow);
        // Cleared so only the areas requested after this snapshot count as repainted.
        repaints.clear();
    };
    // The changed pixels outside every repainted area, as "(x, y)" of the first and a count.
    auto unrepainted = [&]() -> std::string {
        PaintAll();
        const Surface& s = canvas.GetSurface();
        int n = 0;
        std::string first;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                if (s.pixels[s.origin + y * s.bytesPerRow + x] == before[size_t(y * s.bytesPerRow + x)])
                    continue;
                const bool in = std::any_of(repaints.begin(), repaints.end(), [&](const Rect& r) {
                    return r.GetLeft() <= x && x <= r.GetRight() && r.GetTop() <= y && y <= r.GetBottom();
                });
                if (!in && n++ == 0) {
                    std::ostringstream at;
                    at << "(" << x << ", " << y << ")";
                    first = at.str();
                }
            }
        // Empty when every changed pixel was repainted; otherwise the first such pixel and how
        // many more there were.
        return n == 0 ? std::string() : first + " and " + std::to_string(n - 1) + " more";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleView& v = MakeView();
        Prefs.ShowGrid = 0;
        CBattleDrawable* d = Place(0x2001, "/Objects/Units/Foot", c.at, c.attacker);
        Animate(Event(d, 0x0101));
        snapshot();
        v.SetUnitCount(d, 12);
        EXPECT_EQ(unrepainted(), "") << "a count shown";
        snapshot();
        v.SetUnitCount(d, 7);
        EXPECT_EQ(unrepainted(), "") << "a digit fewer";
        snapshot();
        Animate(Event(d, 0x0A21, 1, 0));
        EXPECT_EQ(unrepainted(), "") << "the dying starts";
        // At most 10 steps, so a dying animation that keeps playing cannot hold the test.
        for (int step = 0; step < 10 && d->anim.IsPlaying(); ++step) {
            snapshot();
            d->anim.Step();
            EXPECT_EQ(unrepainted(), "") << "dying, step " << step;
        }
        snapshot();
        v.SetUnitCount(d, 0);
        EXPECT_EQ(unrepainted(), "") << "no count left";
        // The count is set before the snapshot, so the removal must also repaint where the count
        // strip stood.
        v.SetUnitCount(d, 3);
        snapshot();
        InvokeDelegate(g_onBattleObjectRemoved, static_cast<void*>(d));
        EXPECT_EQ(unrepainted(), "") << "removed with its count";
    }
}

// Title pieces with transparent margins: left 6 x 16 stored at (2, 3) 4 x 11; right 6 x 16 at
// (0, 3) 4 x 11; centre 8 x 16 at (0, 4) 8 x 11.
Items TitleItems(bool left, bool centre, bool right)
{
    Items items;
    AddViewItems(items);
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const auto& i) { return i.path.find("title_") != std::string::npos; }),
                items.end());
    // The predicate is true outside the box x0..x1, y0..y1 and false inside it; these are the
    // stored areas the comment above the function gives for each piece.
    auto piece = [](int w, uint8_t colour, int x0, int x1, int y0, int y1) {
        return UITest::Image(UITest::Picture(w, 16, colour, [=](int x, int y) {
            return x < x0 || x > x1 || y < y0 || y > y1;
        }));
    };
    if (left)
        items.push_back({"Images/Battle/title_l.img", piece(6, kTitleL, 2, 5, 3, 13)});
    if (right)
        items.push_back({"Images/Battle/title_r.img", piece(6, kTitleR, 0, 3, 3, 13)});
    if (centre)
        items.push_back({"Images/Battle/title_c.img", piece(8, kTitleC, 0, 7, 4, 14)});
    return items;
}

TEST_F(BattleViewTest, CaptionLayoutWithAnyTitlePieces)
{
    struct Case {
        const char* name;
        bool left, centre, right;
        Rect box;
        Point text;
    };
    // "Hi" is 10 x 8 in the fixture font; the field is 240 wide.
    const Case cases[] = {
        {"all three", true, true, true, Rect(109, 0, 130, 15), Point(115, 5)},
        {"none", false, false, false, Rect(115, 0, 124, 7), Point(115, 0)},
        {"centre only", false, true, false, Rect(115, 0, 124, 15), Point(115, 6)},
        {"ends only", true, false, true, Rect(114, 0, 125, 15), Point(116, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remount(TitleItems(c.left, c.centre, c.right));
        CBattleView& v = MakeView();
        repaints.clear();
        InvokeDelegate(g_onBattleCaption, CString("Hi"));
        EXPECT_EQ(v.GetCaption(), CString("Hi"));
        EXPECT_EQ(v.GetCaptionRect(), c.box);
        EXPECT_EQ(v.GetCaptionTextPos(), c.text);
        // Setting the caption queues exactly one repaint, the new box.
        EXPECT_EQ(repaints, std::vector<Rect>{c.box});
        RunRecorder rec;
        v.DrawCaption(canvas);
        if (c.left) {
            EXPECT_EQ(RunRecorder::Runs().front(), kTitleL);
        }
        // An empty caption removes the box and repaints where it was.
        repaints.clear();
        InvokeDelegate(g_onBattleCaption, CString());
        EXPECT_EQ(repaints, std::vector<Rect>{c.box});
        // Rect(0, 0, -1, -1) is the empty rectangle, so DrawCaption draws nothing, as the empty
        // recording shows.
        EXPECT_EQ(v.GetCaptionRect(), Rect(0, 0, -1, -1));
        RunRecorder none;
        v.DrawCaption(canvas);
        EXPECT_TRUE(RunRecorder::Runs().empty());
    }
}

} // namespace
} // namespace BattleViewTest
