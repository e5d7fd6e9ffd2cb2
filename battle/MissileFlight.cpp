/*
 * Plays a missile's flight as a sequence of view animations. SetUpTrajectory fills the shared
 * g_missileTrajectory with a parabola whose peak lies over the chord's middle. TrajectoryHeight
 * reads a screen y from it for each x. PlayMissileFlight steps along x, queuing one animation per
 * position and waiting for it, then resets the coefficients. FlyMissile builds the record from a
 * missile and hides the missile afterwards, while PlayMissileImpact plays its landing. Because the
 * trajectory is global, SetUpTrajectory must run before TrajectoryHeight, and two flights cannot
 * overlap.
 */
#include "battle/MissileFlight.h"

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleUiHooks.h"
#include "world/BattleEvent.h"
#include "world/Missile.h"

MissileTrajectory g_missileTrajectory;

namespace {

// Without a grid, 32 pixels is used for both the cell width and the cell height.
int16_t CellWidth()
{
    return g_battleGrid ? g_battleGrid->cellWidth : 32;
}

int16_t CellHeight()
{
    return g_battleGrid ? g_battleGrid->cellHeight : 32;
}

// Drops the 12 fraction bits; for example, 3*4096 gives 3.
int32_t Fraction(int64_t value)
{
    return int32_t(value >> 12);
}

} // namespace

void MissileFlightRecord::Clear()
{
    from = UnsetPoint;
    to = UnsetPoint;
}

void SetUpTrajectory(const Point& from, const Point& to, int16_t height)
{
    MissileTrajectory& t = g_missileTrajectory;
    const int64_t dx = int64_t(to.GetX()) - from.GetX();
    const int64_t dy = int64_t(to.GetY()) - from.GetY();
    // A dx of 0 or 1 gives a half of 0 and takes the vertical branch, which avoids dividing by dx
    // and by half squared.
    const int64_t half = dx >> 1;
    t.p.SetY(height);
    if (half != 0) {
        t.vertical = 0;
        t.b = int32_t(dy * 4096 / dx);
        t.c = int32_t(to.GetY() - Fraction(int64_t(to.GetX()) * t.b));
        // a is scaled so that at either end, f*a*f>>12 comes back to about height and cancels p.y.
        // From (0,100) to (100,100) at height 20: a=32, x=50 gives y=80, and x=0 gives
        // 100+19-20=99.
        t.a = int32_t(int64_t(height) * 4096 / (half * half));
        t.p.SetX(int32_t(from.GetX() + half));
    } else {
        // Straight up or down: p.x holds the step of every position.
        t.vertical = 1;
        t.a = kVerticalFlight;
        t.p.SetY(from.GetY());
        // p.x becomes dy divided by the cell height, a per-call step; a is set to the vertical
        // flag value and p.y starts at from.y.
        t.p.SetX(int32_t(dy / CellHeight()));
        t.c = 0;
    }
}

int32_t TrajectoryHeight(int32_t x)
{
    MissileTrajectory& t = g_missileTrajectory;
    if (t.vertical) {
        // A vertical flight ignores x and moves p.y by one step on each call.
        t.p.SetY(t.p.GetY() + t.p.GetX());
        return t.p.GetY();
    }
    const int64_t f = int64_t(x) - t.p.GetX();
    const int64_t y = Fraction(int64_t(x) * t.b) + int64_t(t.c) + ((f * t.a * f) >> 12) - t.p.GetY();
    return int32_t(y);
}

void PlayMissileFlight(const MissileFlightRecord& record)
{
    if (g_battleSilent || !record.viewKey)
        return;
    BattleEvent event(nullptr, record.viewKey, record.typeId, 0, record.playMode, 0);
    SetUpTrajectory(record.from, record.to, record.arc);

    // A vertical move of more than a quarter cell between positions picks the rising or falling
    // code; anything smaller counts as level.
    const int32_t q = CellHeight() >> 2;
    const int32_t dx = record.to.GetX() - record.from.GetX();
    const int32_t dy = record.to.GetY() - record.from.GetY();
    const int32_t adx = dx < 0 ? -dx : dx;
    const int32_t ady = dy < 0 ? -dy : dy;
    const int32_t m = adx > ady ? adx : ady;
    const int32_t step = record.stepLength > 1 ? record.stepLength : 1;
    // n is the number of positions; 100 pixels at a step of 32 gives n=4, so 3 intermediate
    // positions are drawn and then the exact end point.
    const int32_t n = m / step + 1;
    const int32_t xStep = dx / n;
    // The view value minus landing is spread over the positions with 2 extra fraction bits, added
    // as z>>2, so a small total does not round to zero on each step.
    const int64_t zStep = (int64_t(record.viewValue) - record.landing) * 4 / n;
    int64_t z = zStep;

    const uint16_t base = dx > 0 ? kFlightRight : kFlightLeft;
    event.code = base;
    event.from = record.from;
    event.to = record.from;
    for (int32_t i = 1; i < n; ++i) {
        // An abort stops the flight at once, and the final position is skipped too.
        if (IsBattleAborted())
            break;
        event.to.SetX(event.to.GetX() + xStep);
        event.to.SetY(int32_t(TrajectoryHeight(event.to.GetX()) + (z >> 2)));
        const int32_t d = event.to.GetY() - event.from.GetY();
        event.code = uint16_t(d > q ? base + 2 : d < -q ? base + 1 : base);
        QueueAnimation(event.viewKey);
        InvokeDelegate(g_onBattleObjectAnimate, static_cast<const BattleEvent&>(event));
        WaitForAnimations();
        z += zStep;
        event.from = event.to;
        // Every position after the first starts its animation at frame 1.
        event.startFrame = 1;
    }
    if (!IsBattleAborted()) {
        event.to = record.to;
        event.to.SetY(int32_t(record.to.GetY() + (z >> 2)));
        QueueAnimation(event.viewKey);
        InvokeDelegate(g_onBattleObjectAnimate, static_cast<const BattleEvent&>(event));
        WaitForAnimations();
    }
    // Only the coefficients and the vertical flag are reset; p keeps its last values.
    g_missileTrajectory.a = 0;
    g_missileTrajectory.b = 0;
    g_missileTrajectory.c = 0;
    g_missileTrajectory.vertical = 0;
}

void FlyMissile(CMissile* missile, const Point& from, const Point& to, int16_t arc, int32_t landing)
{
    if (!missile)
        return;
    MissileFlightRecord record;
    record.viewKey = missile->viewKey;
    record.typeId = kTypeMissile;
    record.from = from;
    record.to = to;
    record.arc = arc;
    record.playMode = missile->playMode;
    const int32_t stepLength = CellWidth() * missile->speed;
    // The step length is clamped to fit the record's int16 field.
    record.stepLength = int16_t(stepLength > INT16_MAX ? INT16_MAX : stepLength);
    record.viewValue = missile->viewValue;
    record.landing = landing;
    PlayMissileFlight(record);
    // In a silent battle nothing was played, so nothing is hidden either.
    if (!g_battleSilent)
        HideBattleObject(missile);
}

void PlayMissileImpact(CMissile* missile, const Point& at, bool wait)
{
    if (!missile)
        return;
    BattleEvent event(missile, missile->viewKey, kTypeMissile, kAnimImpact, 1, 0);
    event.from = at;
    event.to = at;
    PlayBattleAnimation(event, wait);
    if (wait && !g_battleSilent)
        HideBattleObject(missile);
}
