/*
 * Table-driven Google Test cases that drive the battle view through the fixture's helpers and
 * check what it does in response. Place and Animate build drawables and feed them battle events,
 * and InvokeDelegate fires the battle's notification delegates. The view's visible results are
 * then checked through the fixture's recorders: the repaints list of reported rectangles, the
 * engine log lines, the recorded sounds, RunRecorder's colour runs and g_battleAnimQueue. Most
 * tests first call MakeView from SetUp and then place their own objects, so each case starts from
 * a view with no drawables of its own.
 */
#include <gtest/gtest.h>

#include "battle/BattleState.h"
#include "core/TimerTask.h"
#include "tests/battlescreen/BattleViewFixture.h"

namespace BattleViewTest {
namespace {

class BattleViewHandlersTest : public Fixture {
protected:
    // Every test in this suite starts with a fresh view, built after the fixture's own setup so
    // that the view sees the mounted items.
    void SetUp() override
    {
        Fixture::SetUp();
        MakeView();
    }
    // The drawable's position on screen in view pixels. The expectations compare it with a cell
    // centre shifted by the view offset of (5, 36).
    static Point Px(const CBattleDrawable* d) { return d->PixelPosition(); }
    // Builds a heap marker whose fields are filled exactly as given. The tests append it to a
    // CCellMarkList, so the list's owner decides when it is freed.
    static CellMarker* NewMarker(uint8_t plain, Point point, uint8_t cell, uint32_t code)
    {
        CellMarker* m = new CellMarker();
        m->plain = plain;
        m->point = point;
        m->cell = cell;
        m->code = code;
        return m;
    }
    // A reference to the shared engine log, so that a test can clear it or compare it in place.
    std::vector<std::string>& Engine() { return EngineLog::Lines(); }
};

TEST_F(BattleViewHandlersTest, PlacementTable)
{
    ResetEngineErrors();
    const Point cellUp = CellCentre(24);   // row 2: y 25 of the grid, upper half
    const Point cellDown = CellCentre(90); // row 8: y 115, lower half
    struct Case {
        const char* name;
        uint32_t type;
        const char* folder;
        Point point;
        uint8_t attacker, visible;
        Point position; // unset: none
        uint8_t order, flags;
        int32_t kind;             // -1: no set
        const char* cachedFolder; // the set's folder
        int16_t hotspot;
    };
    // The view offset. A grid point p appears at p + (5, 36) in view pixels, so cellDown's centre
    // at y 115 is drawn at y 151.
    const Point o(5, 36);
    // Maps a grid point to the pixel position the view is expected to give it.
    auto at = [&](Point p) { return Point(p.GetX() + o.GetX(), p.GetY() + o.GetY()); };
    // Short names for the flag bits, so that each row can state the drawable's exact flags word.
    constexpr uint8_t V = CBattleDrawable::kVisible, A = CBattleDrawable::kAttacker, U = CBattleDrawable::kUpperWall;
    // One row per object type: its type and folder, where it stands, whether it attacks or is
    // shown, and then what the view must produce. That means the position, draw order, flags, the
    // animation set kind and its cached folder, and the hotspot written back. The two wall rows
    // differ only in the cell: the cell's half of the grid chooses the Up or Dn folder and whether
    // kUpperWall is set.
    const Case cases[] = {
        {"squad", 0x2001, "/Objects/Units/Foot", cellDown, 1, 1, at(cellDown), 0x88, V | A, kAnimSetSquad,
         "/Objects/Units/Foot", 11},
        {"trebuchet", 0x2002, "/Objects/Battle/Trebuchet", cellDown, 0, 1, Point(0, 0), 0x88, V, kAnimSetSiege,
         "/Objects/Battle/Trebuchet", 0},
        {"catapult", 0x2003, "/Objects/Battle/Catapult", cellDown, 0, 1, at(cellDown), 0xA8, V, kAnimSetSiege,
         "/Objects/Battle/Catapult", 18},
        {"obstacle", 0x2004, "/Objects/Battle/Rock", cellUp, 0, 1, at(cellUp), 0x88, V, kAnimSetStatic,
         "/Objects/Battle/Rock", 14},
        {"tower", 0x2006, "/Objects/Battle/Tower", cellUp, 0, 1, at(cellUp), 0x88, V, kAnimSetSiege,
         "/Objects/Battle/Tower", 30},
        {"gates", 0x2007, "/Objects/Battle/Gates", cellUp, 0, 1, at(cellUp), 0x88, V, kAnimSetSiege,
         "/Objects/Battle/Gates", 25},
        {"bridge", 0x2008, "/Objects/Battle/Bridge", cellUp, 0, 1, at(cellUp), 0x82, V, kAnimSetSiege,
         "/Objects/Battle/Bridge", 5},
        {"missile", 0x2009, "/Objects/Units/Foot", UnsetPoint, 1, 0, UnsetPoint, 0x8E, 0, kAnimSetMissile,
         "/Objects/Units/Foot", 1},
        {"wall below the middle", 0x2100, "/Objects/Battle/Wall", cellDown, 0, 1, at(cellDown), 0x88, V,
         kAnimSetSiege, "/Objects/Battle/Wall/Dn", 25},
        {"wall above the middle", 0x2100, "/Objects/Battle/Wall", cellUp, 0, 1, at(cellUp), 0x88, V | U,
         kAnimSetSiege, "/Objects/Battle/Wall/Up", 25},
        {"fortified wall, folder missing", 0x2200, "/Objects/Battle/FortWall", cellDown, 0, 1, at(cellDown), 0x88, V,
         kAnimSetSiege, "/Objects/Battle/FortWall/Dn", 0},
        {"unknown type", 0x2005, "/Objects/Battle/Rock", cellUp, 0, 1, at(cellUp), 0x88, V, -1, nullptr, 0},
    };
    // SCOPED_TRACE names the failing row, because every row runs through the same assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with -99 so that a placement which never writes the hotspot shows up as a
        // mismatch, not as a lucky zero.
        int16_t hotspot = -99;
        CBattleDrawable* d = Place(c.type, c.folder, c.point, c.attacker, c.visible, &hotspot);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(view->FindDrawable(d), d);
        EXPECT_EQ(hotspot, c.hotspot);
        // The trebuchet row expects (0, 0) and still takes this branch. The missile row has an
        // unset position and so must have no animation position at all.
        if (c.position.IsSet()) {
            EXPECT_EQ(Px(d), c.position);
        } else {
            EXPECT_FALSE(d->anim.GetPosition().IsSet());
        }
        EXPECT_EQ(d->order, c.order);
        EXPECT_EQ(d->flags, c.flags);
        // For a type with no set, the view leaves anims null. For every other row, the pointer
        // must be the cache entry's own array and the count that kind's slot count.
        if (c.kind < 0) {
            EXPECT_EQ(d->anims, nullptr);
        } else {
            // Finding the entry under the row's cached folder proves which folder was loaded; for
            // walls this differs from the folder passed in.
            AniCacheEntry* e = CBatlAniCacheMgr::Find(c.kind, c.cachedFolder);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(d->anims, e->anims);
            EXPECT_EQ(d->animCount, AnimSlotCount(c.kind));
        }
        EXPECT_EQ(EngineErrorStack.count, 0);
    }
    // Another battle: every set comes from the cache.
    const int32_t cached = CBatlAniCacheMgr::GetCount();
    // Stop must empty the view, so the second pass places everything again from nothing.
    view->Stop();
    EXPECT_EQ(view->GetDrawableCount(), 0);
    // The cache count taken before Stop must not grow, so the second battle loaded no set again.
    for (const Case& c : cases)
        Place(c.type, c.folder, c.point, c.attacker, c.visible);
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), cached);
}

TEST_F(BattleViewHandlersTest, EventDecoding)
{
    // The squad at cell 60 takes every case except the last, which targets the wall. State
    // therefore carries from one case to the next on the same drawable.
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    CBattleDrawable* wall = Place(0x2100, "/Objects/Battle/Wall", CellCentre(90));
    struct Case {
        const char* name;
        CBattleDrawable* CBattleDrawable::*unused;
        bool onWall;
        uint16_t code;
        int32_t playMode;
        bool plays;            // the animation changed
        uint8_t colour;        // of the frames then shown
        uint16_t loopsPlayed;  // the preset
        std::vector<uint32_t> sounds;
        uint8_t layer;
        bool body;
    };
    // The event code's low byte picks the animation slot and the high byte the sound: 0x0A21 plays
    // slot 9's sound and 0x0921 slot 8's, so the high byte is the sound slot plus one, and 0 means
    // no sound. A death moves the squad to layer 3 and sets kBody, so every case after it sees
    // that state.
    const Case cases[] = {
        {"stand", nullptr, false, 0x0101, 0, true, kIdle, 0, {kSndIdle}, 8, false},
        {"low byte 0: sound only", nullptr, false, 0x0200, 0, false, kIdle, 0, {kSndMove}, 8, false},
        {"slot past the count", nullptr, false, 0x0123, 0, false, kIdle, 0, {kSndIdle}, 8, false},
        {"empty slot", nullptr, false, 0x0011, 0, false, kIdle, 0, {}, 8, false},
        {"damaged slot", nullptr, false, 0x001B, 0, false, kIdle, 0, {}, 8, false},
        {"sound past the count", nullptr, false, 0x0B03, 0, true, kMove, 0, {}, 8, false},
        {"play mode 1, two frames", nullptr, false, 0x0003, 1, true, kMove, 1, {}, 8, false},
        {"play mode 1, one frame", nullptr, false, 0x0005, 1, true, kStrike, 0, {}, 8, false},
        {"play mode 2", nullptr, false, 0x0021, 2, true, kDeath, 2, {}, 8, false},
        {"death on sound slot 8 is silent", nullptr, false, 0x0921, 2, true, kDeath, 2, {}, 3, true},
        {"death on sound slot 9", nullptr, false, 0x0A21, 2, true, kDeath, 2, {kSndDeath}, 3, true},
        {"wall destroyed", nullptr, true, 0x0505, 0, true, kWallRubble, 0, {kSndWall}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleDrawable* d = c.onWall ? wall : squad;
        // Clears the recorded sounds and any unplayed entry left by the previous case, so the
        // counts below belong to this case alone.
        ForgetSounds();
        view->ReleaseUnplayed();
        // A copy of the animation data taken before the event, so that an event which must not
        // change the animation can be checked by its header.
        const AnimData before = d->anim.GetAnim();
        Animate(Event(d, c.code, 1, c.playMode));
        // Only an event that does not play is checked for an unchanged header. A played event is
        // checked instead by its colour and its loop count.
        if (!c.plays) {
            EXPECT_EQ(d->anim.GetAnim().header, before.header);
        }
        // An event that changed nothing waits for the release task; a played one cancels it.
        EXPECT_EQ(view->GetUnplayedCount(), c.plays ? 0 : 1);
        // The first colour run drawn shows which animation the drawable now shows, since each
        // animation in the set is painted in its own colour.
        RunRecorder rec;
        d->anim.Draw(canvas);
        ASSERT_FALSE(RunRecorder::Runs().empty());
        EXPECT_EQ(RunRecorder::Runs().front(), c.colour);
        if (c.plays) {
            EXPECT_EQ(d->anim.GetLoopsPlayed(), c.loopsPlayed);
        }
        EXPECT_EQ(Sounds(), c.sounds);
        // The layer and body flag are checked in every case. They stay at 8 and clear until the
        // death cases set 3 and kBody.
        EXPECT_EQ(d->Layer(), c.layer);
        EXPECT_EQ((d->flags & CBattleDrawable::kBody) != 0, c.body);
    }
}

TEST_F(BattleViewHandlersTest, TravelAndArrivalReleaseOnlyTheirOwnEntry)
{
    // The missile is placed hidden with no position. The event below must both show it and place
    // it.
    CBattleDrawable* a = Place(0x2009, "/Objects/Units/Foot", UnsetPoint, 1, 0);
    CBattleDrawable* b = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    // The queue holds b, a, b. The missile's arrival must remove only its own entry, leaving both
    // of b's entries in order.
    g_battleAnimQueue.Append(static_cast<void*>(b));
    g_battleAnimQueue.Append(static_cast<void*>(a));
    g_battleAnimQueue.Append(static_cast<void*>(b));
    // A travelling event with no cycles still travels one and arrives.
    BattleEvent e = Event(a, 0x0004, 0, 0);
    // From (10, 20) plus the offset (5, 36) gives the start at (15, 56). The target (50, 20) gives
    // (55, 56).
    e.from = Point(10, 20);
    e.to = Point(50, 20);
    // The last argument of Event is 0, so the event has no cycles. The missile must still be shown
    // and take the whole journey.
    Animate(e);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(Px(a), Point(15, 56));
    // Steps the animation until it has arrived.
    StepOut(a);
    EXPECT_EQ(Px(a), Point(55, 56));
    // Exactly one engine call, the removal of the missile's queue entry, is logged by the arrival.
    EXPECT_EQ(Engine(), std::vector<std::string>{"remove"});
    ASSERT_EQ(g_battleAnimQueue.GetSize(), 2);
    EXPECT_EQ(g_battleAnimQueue[0], static_cast<void*>(b));
    EXPECT_EQ(g_battleAnimQueue[1], static_cast<void*>(b));
    // Moving re-sorts it: the missile stays in front of everything.
    EXPECT_EQ(a->Index(), 0);
}

// Starting an animation shows its first frame, and arriving its last at the target, with no
// frame notice of their own: unless the view repaints them, a frame that covers more than the
// one before leaves the old picture around it.
TEST_F(BattleViewHandlersTest, StartAndArrivalRepaintTheFramesTheyShow)
{
    // True when some single reported repaint contains the whole frame rectangle. Several smaller
    // rectangles that only cover it together do not count.
    auto covered = [&](const Rect& frame) {
        for (const Rect& r : repaints)
            if (r.GetLeft() <= frame.GetLeft() && r.GetTop() <= frame.GetTop() && r.GetRight() >= frame.GetRight() &&
                r.GetBottom() >= frame.GetBottom())
                return true;
        return false;
    };
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    // Play mode 1 with a journey from cell 70 to cell 72, so the first frame appears away from
    // cell 60, where the squad stood.
    BattleEvent e = Event(squad, 0x0003, 1, 0);
    e.from = CellCentre(70);
    e.to = CellCentre(72);
    // Clears the placement's repaints, so that only the event's own reports are searched.
    repaints.clear();
    Animate(e);
    EXPECT_TRUE(covered(squad->FrameRect())) << "the first frame, away from where the squad stood";
    StepOut(squad);
    // The squad must end on the target's cell centre plus the offset (5, 36) before its last frame
    // is checked.
    ASSERT_EQ(Px(squad), Point(CellCentre(72).GetX() + 5, CellCentre(72).GetY() + 36));
    EXPECT_TRUE(covered(squad->FrameRect())) << "the last frame, at the target";
}

TEST_F(BattleViewHandlersTest, TapPriority)
{
    // Four objects for the tap table. The wall sits just below the squad, so only a point under
    // the wall's base hits the wall alone.
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    CBattleDrawable* wall = Place(0x2100, "/Objects/Battle/Wall", CellCentre(71)); // just below the squad
    CBattleDrawable* trebuchet = Place(0x2002, "/Objects/Battle/Trebuchet", UnsetPoint);
    // A rock placed hidden. The Shown delegate below hides it again after its stand event, so a
    // tap on its cell falls through to the ground.
    CBattleDrawable* hidden = Place(0x2004, "/Objects/Battle/Rock", CellCentre(30), 0, 0);
    for (CBattleDrawable* d : {squad, wall, trebuchet, hidden})
        Animate(Event(d, 0x0101));
    // Hides the rock once its stand event has played.
    InvokeDelegate(g_onBattleObjectShown, static_cast<void*>(hidden), uint8_t(0));
    const Point squadPx = Px(squad);
    const Point squadCell = CellCentre(60);
    Point wallOnly = Px(wall);
    // Three pixels below the wall's pixel position the point is still on the wall but off the
    // squad.
    wallOnly.Offset(0, 3); // under the wall's base, off the squad
    Point c40;
    ASSERT_TRUE(view->CellPoint(40, c40));
    Point rock;
    ASSERT_TRUE(view->CellPoint(30, rock));
    // The log line for a ground tap. It carries grid coordinates: a view point less (5, 36), or
    // the cell centre when a squad is hit.
    auto tapText = [](Point p) { return std::string("tap ") + std::to_string(p.GetX()) + "," + std::to_string(p.GetY()); };
    CCellMarkList markers;
    markers.Append(NewMarker(1, CellCentre(40), 40, 2));      // tappable
    markers.Append(NewMarker(0, CellCentre(60), 60, 4));      // the melee mark: not tappable
    markers.Append(NewMarker(1, CellCentre(50), 50, 1));      // kind 1: nothing
    markers.Append(NewMarker(1, CellCentre(51), 51, 77));     // kind out of range: nothing
    // The view takes its own copy of the list. The final check shows the engine's marker points
    // are left unchanged.
    InvokeDelegate(g_onBattleMarkersChanged, &markers);
    Point c50, c51;
    ASSERT_TRUE(view->CellPoint(50, c50));
    ASSERT_TRUE(view->CellPoint(51, c51));
    struct Case {
        const char* name;
        int32_t filter;
        Point at;
        bool doubleTap;
        std::string expected;
    };
    // Markers come first, then objects, then the ground. Only the kind 2 marker with plain set is
    // tappable. A tap 12 left and 10 up of c40 misses the marker's corner and falls to the ground
    // at (c40 - 12 - 5, c40 - 10 - 36), that is c40 less (17, 46). With the input filter 0x2001,
    // only squads can be hit: the trebuchet tap at (20, 20) becomes a ground tap at (15, -16).
    const Case cases[] = {
        {"marker", 0xFFFF, c40, false, "cell 40"},
        {"marker, double", 0xFFFF, c40, true, "dcell 40"},
        {"marker's clear corner", 0xFFFF, Point(c40.GetX() - 12, c40.GetY() - 10), false,
         tapText(Point(c40.GetX() - 17, c40.GetY() - 46))},
        {"melee mark over the squad: the squad", 0xFFFF, squadPx, false, tapText(squadCell)},
        {"kind 1 marker", 0xFFFF, c50, false, tapText(Point(c50.GetX() - 5, c50.GetY() - 36))},
        {"unknown kind marker", 0xFFFF, c51, false, tapText(Point(c51.GetX() - 5, c51.GetY() - 36))},
        {"wall", 0xFFFF, wallOnly, false, tapText(CellCentre(71))},
        {"wall filtered out: ground", 0x2001, wallOnly, false,
         tapText(Point(wallOnly.GetX() - 5, wallOnly.GetY() - 36))},
        {"trebuchet", 0xFFFF, Point(20, 20), false, "special 1"},
        {"trebuchet, double", 0xFFFF, Point(20, 20), true, "special 1"},
        {"trebuchet filtered out", 0x2001, Point(20, 20), false, "tap 15,-16"},
        {"squad double", 0x2001, squadPx, true, std::string("d") + tapText(squadCell)},
        {"hidden rock: ground", 0xFFFF, rock, false, tapText(Point(rock.GetX() - 5, rock.GetY() - 36))},
    };
    // The filter is set anew for each case, and the engine log cleared, so each tap must produce
    // exactly one log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvokeDelegate(g_onBattleInputMode, c.filter);
        Engine().clear();
        // Both handlers must report the tap as handled, even when it lands on the ground.
        EXPECT_TRUE(c.doubleTap ? view->OnDoubleTap(c.at) : view->OnTap(c.at));
        EXPECT_EQ(Engine(), std::vector<std::string>{c.expected});
    }
    // The engine's list is left as it was.
    EXPECT_EQ(markers[0]->point, CellCentre(40));
}

TEST_F(BattleViewHandlersTest, MarkersAreCopiedInViewCoordinates)
{
    // The trebuchet is placed first, so that its target mark at grid (0, 0) has an object to
    // belong to. The copy's point (17, 26) differs from the plain offset of (5, 36).
    Place(0x2002, "/Objects/Battle/Trebuchet", UnsetPoint);
    auto* list = new CCellMarkList();
    // Marker kind 6 with plain set, kept first so it is index 0 in the view's copy.
    list->Append(NewMarker(1, Point(0, 0), 0, 6)); // the trebuchet's target mark
    list->Append(NewMarker(1, CellCentre(40), 40, 2));
    InvokeDelegate(g_onBattleMarkersChanged, list);
    ASSERT_EQ(view->GetMarkers().GetSize(), 2);
    // The view converts each marker's point when it copies the list, so the cell 40 marker must
    // equal CellPoint(40) exactly.
    EXPECT_EQ(view->GetMarkers()[0].point, Point(17, 26));
    Point c40;
    view->CellPoint(40, c40);
    EXPECT_EQ(view->GetMarkers()[1].point, c40);
    // Sent again with one more: nothing is offset twice.
    list->Append(NewMarker(0, CellCentre(41), 41, 4));
    repaints.clear();
    // The same list is sent again with a third marker. Because the view converts from the list's
    // own points each time, nothing is offset twice.
    InvokeDelegate(g_onBattleMarkersChanged, list);
    ASSERT_EQ(view->GetMarkers().GetSize(), 3);
    EXPECT_EQ(view->GetMarkers()[1].point, c40);
    // Each marker's area is 24 by 20 pixels around its point, from x - 12 to x + 11 and from y -
    // 10 to y + 9. The view repaints both old areas before the three new ones.
    EXPECT_EQ(repaints.size(), 5u); // the two old areas, then the three new
    EXPECT_EQ(repaints[0], Rect(17 - 12, 26 - 10, 17 + 11, 26 + 9));
    // The battle deletes its list without a clear: the view holds nothing of it.
    delete list;
    // The paint runs after the list has been deleted. It must use only the view's copy.
    view->Paint(canvas);
    // The first clear empties the view's markers. The second has nothing left to repaint.
    InvokeDelegate(g_onBattleMarkersCleared);
    EXPECT_FALSE(view->HasMarkers());
    repaints.clear();
    InvokeDelegate(g_onBattleMarkersCleared);
    EXPECT_TRUE(repaints.empty());
}

TEST_F(BattleViewHandlersTest, StateIconsCursorAndCells)
{
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    CBattleDrawable* trebuchet = Place(0x2002, "/Objects/Battle/Trebuchet", UnsetPoint);
    Animate(Event(squad, 0x0101));
    Animate(Event(trebuchet, 0x0101));
    const Point p = Px(squad);
    // The icon's area is an 8 by 8 square around the squad's pixel position, from p - 4 to p + 3.
    const Rect icon(p.GetX() - 4, p.GetY() - 4, p.GetX() + 3, p.GetY() + 3);

    // State icons and their areas.
    repaints.clear();
    // A redraw with 2 selects marker image 17 and repaints exactly the icon's square.
    InvokeDelegate(g_onBattleObjectRedraw, static_cast<void*>(squad), uint8_t(2));
    EXPECT_EQ(squad->icon, &view->GetMarkerImage(17));
    EXPECT_EQ(repaints, std::vector<Rect>{icon});
    repaints.clear();
    // A side highlight of 1 records state icon 2 without repainting. A highlight of 2 clears the
    // icon and repaints the same square.
    InvokeDelegate(g_onBattleSideHighlight, static_cast<void*>(squad), uint16_t(1));
    EXPECT_EQ(squad->stateIcon, 2u);
    EXPECT_TRUE(repaints.empty());
    InvokeDelegate(g_onBattleSideHighlight, static_cast<void*>(squad), uint16_t(2));
    EXPECT_EQ(squad->icon, nullptr);
    EXPECT_EQ(repaints, std::vector<Rect>{icon});
    InvokeDelegate(g_onBattleObjectRedraw, static_cast<void*>(squad), uint8_t(1));
    EXPECT_EQ(squad->icon, &view->GetMarkerImage(16));
    {
        RunRecorder rec;
        // Draws the sprite first and its icon, marker image 16, on top. The runs show that order.
        view->DrawSprite(canvas, *squad);
        EXPECT_EQ(RunRecorder::Runs(), (std::vector<uint8_t>{kIdle, kMarker + 16}));
    }

    // The cursor: at the object's x and the top of its frame; centred on the trebuchet.
    InvokeDelegate(g_onBattleCursor, static_cast<void*>(squad));
    ASSERT_TRUE(view->IsPointerShown());
    // The pointer's coordinates are four times the view pixels. For the squad they are its x and
    // 11 pixels above its position; for the trebuchet, view x 20 at y 0.
    EXPECT_EQ(view->GetPointer().GetPosition(), Point(p.GetX() * 4, (p.GetY() - 11) * 4));
    InvokeDelegate(g_onBattleCursor, static_cast<void*>(trebuchet));
    EXPECT_EQ(view->GetPointer().GetPosition(), Point(20 * 4, 0));
    repaints.clear();
    InvokeDelegate(g_onBattleCursor, static_cast<void*>(nullptr));
    EXPECT_FALSE(view->IsPointerShown());
    // Hiding the pointer repaints its 9 by 10 area around x 20, from x 16 to 24 and from y -10 to
    // -1.
    EXPECT_EQ(repaints, std::vector<Rect>{Rect(20 - 4, -10, 20 + 4, -1)});

    // Cells: nothing highlighted, nothing repainted; else exactly the drawn pictures.
    repaints.clear();
    // With no marks and then with all marks clear, a cells redraw reports nothing.
    InvokeDelegate(g_onBattleCellsRedraw);
    EXPECT_TRUE(repaints.empty());
    UseMarks();
    InvokeDelegate(g_onBattleCellsRedraw);
    EXPECT_TRUE(repaints.empty());
    // Two marked cells on one row. The view reports one rectangle from cell 60's area to cell
    // 62's, instead of one rectangle per cell.
    marks[60] = 2;
    marks[62] = 2;
    InvokeDelegate(g_onBattleCellsRedraw);
    Point a, b;
    view->CellPoint(60, a);
    view->CellPoint(62, b);
    EXPECT_EQ(repaints, std::vector<Rect>{Rect(a.GetX() - 12, a.GetY() - 10, b.GetX() + 11, b.GetY() + 9)});
}

TEST_F(BattleViewHandlersTest, ShownMovedCountsAndRemoved)
{
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    Animate(Event(squad, 0x0101));
    const Rect frame = squad->FrameRect();
    repaints.clear();
    // Showing an object that is already shown changes nothing, so nothing is repainted. Hiding it
    // repaints exactly its frame.
    InvokeDelegate(g_onBattleObjectShown, static_cast<void*>(squad), uint8_t(1)); // already shown
    EXPECT_TRUE(repaints.empty());
    InvokeDelegate(g_onBattleObjectShown, static_cast<void*>(squad), uint8_t(0));
    EXPECT_FALSE(squad->IsVisible());
    EXPECT_EQ(repaints, std::vector<Rect>{frame});

    // Counts: a negative one shows nothing; the attacker's strip widens the area to the left.
    repaints.clear();
    InvokeDelegate(g_onBattleObjectShown, static_cast<void*>(squad), uint8_t(1));
    // A negative count leaves the digits empty.
    view->SetUnitCount(squad, -5);
    EXPECT_TRUE(squad->digits.IsEmpty());
    // A count of 255 gives the attacker's strip a width of 19. The last repaint is the frame
    // widened by that much to the left.
    view->SetUnitCount(squad, 255);
    EXPECT_EQ(squad->stripWidth, 4 + 15);
    Rect wide = frame;
    wide.SetLeft(frame.GetLeft() - 19);
    EXPECT_EQ(repaints.back(), wide);

    // Moved: the new place, visible, played again.
    repaints.clear();
    // Moving to cell 62 places the squad at that cell's centre plus (5, 36) and restarts its
    // animation.
    InvokeDelegate(g_onBattleObjectMoved, static_cast<void*>(squad), CellCentre(62));
    EXPECT_EQ(Px(squad), Point(CellCentre(62).GetX() + 5, CellCentre(62).GetY() + 36));
    EXPECT_TRUE(squad->anim.IsPlaying());
    // One rectangle for where it stood and one for where it stands.
    EXPECT_EQ(repaints.size(), 2u); // where it stood, then where it stands

    // Removed: its area repainted, gone from the list, the others renumbered.
    CBattleDrawable* rock = Place(0x2004, "/Objects/Battle/Rock", CellCentre(20));
    CBattleDrawable* other = Place(0x2001, "/Objects/Units/Foot", CellCentre(80));
    // Removing the squad leaves two drawables. Each remaining drawable's Index must still find
    // that drawable, so the indices are renumbered.
    InvokeDelegate(g_onBattleObjectRemoved, static_cast<void*>(squad));
    EXPECT_EQ(view->GetDrawableCount(), 2);
    EXPECT_EQ(view->FindDrawable(squad), nullptr);
    EXPECT_EQ(view->GetDrawable(rock->Index()), rock);
    EXPECT_EQ(view->GetDrawable(other->Index()), other);
    // Keys the view does not know are ignored.
    int stranger = 0;
    // An address that was never placed must be ignored by removal, moving and counts alike, and
    // the drawable count stays at 2.
    InvokeDelegate(g_onBattleObjectRemoved, static_cast<void*>(&stranger));
    InvokeDelegate(g_onBattleObjectMoved, static_cast<void*>(&stranger), Point(1, 1));
    view->SetUnitCount(&stranger, 3);
    EXPECT_EQ(view->GetDrawableCount(), 2);
}

// A squad that leaves its place (the deployment's moves, the computer's squads placed at
// Start) starts its animation again from the first frame: nothing of the frame it showed, of
// its count strip nor of its state icon may stay behind. The unit "Sway" stands a pixel taller
// in its second idle frame, as the shipped squads do; every pixel that changes must lie in a
// reported area. Every row, both sides, counts of one to five digits, moved within its cell
// and to the next row.
TEST_F(BattleViewHandlersTest, AMovedSquadLeavesNothingOfItsFrameCountOrIcon)
{
    Items items;
    AddViewItems(items);
    AddObjectItems(items);
    // The two pictures differ only in their top row. Built with hotspot (5, 12) at rate 100 and
    // mounted as both the left and the right idle animation, they make up the squad "Sway".
    std::vector<Sprites::Picture> sway{UITest::Picture(10, 13, kIdle, [](int, int y) { return y == 0; }),
                                       UITest::Picture(10, 13, kIdle)};
    // These options go to BuildAnimation together with the two pictures. On failure the error text
    // is added to the assertion message.
    Sprites::AnimOptions options;
    options.palette = 0xFE;
    options.hotspotX = 5;
    options.hotspotY = 12;
    options.rate = 100;
    std::string anim, error;
    ASSERT_TRUE(Sprites::BuildAnimation(sway, options, anim, error)) << error;
    items.push_back({"Objects/Units/Sway/idle_lf.ani", anim});
    items.push_back({"Objects/Units/Sway/idle_rt.ani", anim});
    // Remounts the view and object items together with the new animation, so that
    // "/Objects/Units/Sway" can be loaded.
    Remount(items);
    // Clears the whole 240 by 320 canvas to 0 and paints the view. It returns the pixels row by
    // row, so index y * 240 + x is pixel (x, y).
    auto picture = [&] {
        canvas.FillRect(Rect(0, 0, 239, 319), 0);
        view->Paint(canvas);
        std::vector<uint8_t> px;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                px.push_back(*canvas.GetSurface().At(x, y));
        return px;
    };
    int checked = 0;
    // 9 rows by 2 sides by 5 counts by 2 moves makes 180 cases, each on a fresh view.
    for (int row = 1; row <= 9; ++row)
        for (uint8_t attacker : {0, 1})
            for (int32_t count : {7, 42, 365, 4821, 65000})
                for (bool newPoint : {false, true}) {
                    SCOPED_TRACE("row " + std::to_string(row) + (attacker ? " attacker " : " defender ") +
                                 std::to_string(count) + (newPoint ? " to the next row" : " in place"));
                    MakeView();
                    // Column 2 for the attacker and 8 for the defender. On row 3 with kGridSide
                    // cells to a row, the attacker stands in cell 3 * kGridSide + 2.
                    const uint8_t cell = uint8_t(row * kGridSide + (attacker ? 2 : 8));
                    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Sway", CellCentre(cell), attacker);
                    ASSERT_NE(squad, nullptr);
                    view->SetUnitCount(squad, count);
                    Animate(Event(squad, 0x0001, 0));
                    squad->anim.Step(); // the first step keeps frame 0
                    // The second step shows frame 1, the frame that differs from the frame a
                    // restart shows.
                    squad->anim.Step();
                    // Puts state icon 16 on the squad, so the icon's area must be reported too
                    // when it moves.
                    InvokeDelegate(g_onBattleObjectRedraw, static_cast<void*>(squad), uint8_t(1));
                    const std::vector<uint8_t> before = picture();
                    repaints.clear();
                    // The next row down, or the row above when the squad is on row 9, the last. An
                    // unset point instead moves it within its own cell.
                    const uint8_t to = uint8_t(row < 9 ? cell + kGridSide : cell - kGridSide);
                    InvokeDelegate(g_onBattleObjectMoved, static_cast<void*>(squad),
                                   newPoint ? CellCentre(to) : UnsetPoint);
                    const std::vector<uint8_t> after = picture();
                    // Counts changed pixels that lie in no reported rectangle. Each must be zero.
                    int stale = 0;
                    for (int y = 0; y < 320; ++y)
                        for (int x = 0; x < 240; ++x) {
                            const size_t at = size_t(y * 240 + x);
                            if (before[at] == after[at])
                                continue;
                            ++checked;
                            stale += std::none_of(repaints.begin(), repaints.end(), [&](const Rect& r) {
                                return x >= r.GetLeft() && x <= r.GetRight() && y >= r.GetTop() && y <= r.GetBottom();
                            });
                        }
                    EXPECT_EQ(stale, 0);
                }
    // Proves that some pixel changed, so the stale counts above checked something.
    EXPECT_GT(checked, 0);
}

TEST_F(BattleViewHandlersTest, PauseFreezesEveryTimer)
{
    CBattleDrawable* a = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    CBattleDrawable* b = Place(0x2004, "/Objects/Battle/Rock", CellCentre(20));
    Animate(Event(a, 0x0101, 0));
    Animate(Event(b, 0x0101, 0));
    InvokeDelegate(g_onBattleCursor, static_cast<void*>(a));
    // Three frames run first, so the animations and the pointer are mid-play when paused.
    RunFrames(3);
    view->PauseAnimations();
    for (CBattleDrawable* d : {a, b})
        EXPECT_TRUE(d->anim.GetTimer()->IsPaused());
    EXPECT_TRUE(view->GetPointer().GetTimer()->IsPaused());
    // The frames shown at the pause must still be shown after twenty more frames.
    const uint8_t frame = a->anim.GetCurrentFrame();
    const uint8_t pointerFrame = view->GetPointer().GetCurrentFrame();
    RunFrames(20);
    EXPECT_EQ(a->anim.GetCurrentFrame(), frame);
    EXPECT_EQ(view->GetPointer().GetCurrentFrame(), pointerFrame);
    // After resuming, five frames must move the squad past the frame it was paused on.
    view->ResumeAnimations();
    for (CBattleDrawable* d : {a, b})
        EXPECT_FALSE(d->anim.GetTimer()->IsPaused());
    RunFrames(5);
    EXPECT_NE(a->anim.GetCurrentFrame(), frame);
}

// Each order in which the battle fires and queues an event, for an event with an empty slot
// and one for an object without a set: the wait ends within two frames.
TEST_F(BattleViewHandlersTest, EventsThatCannotPlayReleaseTheirQueueEntry)
{
    // The default engine is used, so that queueing and waiting go through the real queue and wait
    // code, bound by BindBattleAnimWait.
    view->engine = DefaultBattleViewEngine();
    CBattleDrawable* squad = Place(0x2001, "/Objects/Units/Foot", CellCentre(60), 1);
    CBattleDrawable* stranger = Place(0x2001, "/Objects/Units/Nobody", CellCentre(62), 1);
    CBattleDrawable* untyped = Place(0x2005, "/Objects/Battle/Rock", CellCentre(64));
    // Each target's event cannot play: an empty slot, a folder with no set, and a type that has
    // none. Each is tried in all three orders.
    BindBattleAnimWait();
    struct Target {
        const char* name;
        CBattleDrawable* d;
        uint16_t code;
    };
    const Target targets[] = {{"empty slot", squad, 0x0011}, {"missing set", stranger, 0x0101},
                              {"no set", untyped, 0x0101}};
    for (const Target& t : targets)
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(std::string(t.name) + " order " + std::to_string(order));
            // The frame limit stops a wait that never ends. The difference in Frames then checks
            // that the wait ended within two frames.
            SetFrameLimit(20);
            const int before = Frames();
            BattleEvent e = Event(t.d, t.code, 1, 0);
            if (order == 0) { // queue, then fire
                QueueAnimation(t.d);
                Animate(e);
                WaitForAnimations();
            } else if (order == 1) { // fire, then queue
                // Fired without waiting before the entry exists. The release must still find the
                // entry queued after it.
                PlayBattleAnimation(e, false);
                QueueAnimation(t.d);
                WaitForAnimations();
            } else { // fire with wait
                // Fired with a wait. The wait returns only once the queue has emptied.
                PlayBattleAnimation(e, true);
            }
            // An empty queue and a clear QuitFlag show that the entry was released, not that the
            // wait ran into the frame limit.
            EXPECT_TRUE(g_battleAnimQueue.IsEmpty());
            EXPECT_LE(Frames() - before, 2);
            EXPECT_EQ(QuitFlag, 0);
        }
    // A playable event of the drawable cancels the mark: its own arrival releases it.
    Animate(Event(squad, 0x0011));
    // The empty slot event leaves one unplayed mark. The squad's playable stand event then removes
    // that mark, leaving its own arrival to release the queue entry.
    EXPECT_EQ(view->GetUnplayedCount(), 1);
    Animate(Event(squad, 0x0101));
    EXPECT_EQ(view->GetUnplayedCount(), 0);
}

} // namespace
} // namespace BattleViewTest
