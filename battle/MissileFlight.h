#pragma once
// Missiles fly along a parabola from the shooter to the target, one view animation per
// position, each waited for. Slopes and coefficients carry 12 fraction bits.

#include <cstdint>

#include "core/CString.h"
#include "core/Point.h"

class CMissile;

struct MissileFlightRecord {
    MissileFlightRecord() { Clear(); }
    void Clear(); // unsets both points

    void* viewKey = nullptr;
    uint32_t typeId = 0;
    Point from;
    Point to;
    int16_t arc = 0;        // height of the arc's middle above the chord
    uint8_t playMode = 0;
    int16_t stepLength = 0; // pixels per position
    int16_t viewValue = 0;
    int32_t landing = 0;    // offset taken off the view value where it lands
};

struct MissileTrajectory {
    Point p;            // the chord's middle and the arc height, or the vertical step
    int32_t a = 0;      // parabola coefficient; 800 for a vertical flight
    int32_t b = 0;      // chord slope
    int32_t c = 0;      // chord intercept
    uint8_t vertical = 0;
};

constexpr int32_t kVerticalFlight = 800;

extern MissileTrajectory g_missileTrajectory;

void SetUpTrajectory(const Point& from, const Point& to, int16_t height);
// The screen y at x; a vertical flight advances by its step on every call.
int32_t TrajectoryHeight(int32_t x);
void PlayMissileFlight(const MissileFlightRecord& record);
// The missile's flight from one point to another, then its drawable hidden again.
void FlyMissile(CMissile* missile, const Point& from, const Point& to, int16_t arc, int32_t landing);
// The missile's impact animation at a point; with wait, hidden once it has played.
void PlayMissileImpact(CMissile* missile, const Point& at, bool wait);

// Flight animation codes: level, rising, falling, flying left; flying right adds 3.
constexpr uint16_t kFlightLeft = 257;
constexpr uint16_t kFlightRight = 260;
constexpr uint16_t kAnimImpact = 519;
