#pragma once
// Distances between the provinces of a world along their neighbour lists: how far each
// province is from a source, the way an army walks to a target, whether a target is within
// reach, and which provinces lie at a distance. One graph per running game; a computation's
// results stay until the next one, so callers computing for someone else save and restore.

#include <cstddef>
#include <cstdint>

#include "core/GrowArray.h"

class CMap;
class CPlayer;
class CProvince;

class CProvGraph {
public:
    static constexpr uint8_t kUnreached = 127;
    static constexpr uint8_t kBlocked = 0x80; // never given a smaller distance

    explicit CProvGraph(CMap* world);
    ~CProvGraph();
    CProvGraph(const CProvGraph&) = delete;
    CProvGraph& operator=(const CProvGraph&) = delete;

    // Every province out of reach; nothing computed.
    void Reset();
    // Level by level from the source; a limit of 0 means the province count. With the
    // owner rule or any limit, a neighbour owned by another than the source's owner gets the
    // limit and is not expanded. False, with the graph as it was, for a source outside the
    // world.
    bool Distances(int32_t source, int32_t limit, bool ownerRule);
    // The same without the owner rule.
    bool DistancesAll(int32_t source, int32_t limit);
    // 0 until something is computed, and for an index outside the world.
    int32_t GetDistance(int32_t province) const;
    void SaveState();
    // Brings back the saved distances once; the computed flag stays as it is.
    void RestoreState();
    // The provinces from the first step after the source to the target; the player (when
    // given) owns every step.
    bool GetRoute(int32_t target, CGrowArray<uint8_t>& route, const CPlayer* player) const;
    bool CanReach(int32_t province, int32_t steps, const CPlayer* player) const;
    // The provinces at one distance (every province for 0), in index order.
    CProvince* FindFirst(int32_t distance);
    CProvince* FindNext();
    bool AreNeighbours(int32_t a, int32_t b) const;

    bool IsComputed() const { return m_computed; }
    int32_t GetProvinceCount() const { return m_count; }

private:
    uint8_t Dist(int32_t province) const { return m_distances[province] & 0x7F; }
    bool Compute(int32_t source, int32_t limit, bool ownerRule);

    CMap* m_world;
    uint8_t* m_distances = nullptr;
    int16_t m_count = 0;
    uint8_t* m_saved = nullptr;
    bool m_savedValid = false;
    bool m_computed = false;
    int16_t m_cursor = -1;
    uint16_t m_filter = 0;
};

// The running game's province graph, null between games.
extern CProvGraph* g_provGraph;
