/*
 * Computes, for one source province at a time, the number of neighbour steps to every province,
 * one byte per province, and answers route, reach and listing questions from those bytes.
 * Distances and DistancesAll both run Compute, a level-by-level search. GetRoute and CanReach walk
 * from a target back down the distances. FindFirst and FindNext share one cursor, so only one
 * listing runs at a time.
 */
#include "world/ProvGraph.h"

#include <cstring>
#include <new>

#include "world/Map.h"
#include "world/Province.h"

CProvGraph* g_provGraph = nullptr;

CProvGraph::CProvGraph(CMap* world) : m_world(world)
{
    int32_t count = world ? world->GetProvinceCount() : 0;
    // Both buffers get at least one byte, so a world without provinces needs no special case.
    m_distances = new (std::nothrow) uint8_t[size_t(count > 0 ? count : 1)];
    m_saved = new (std::nothrow) uint8_t[size_t(count > 0 ? count : 1)];
    // If either buffer is missing the count drops to 0, so every later index check fails and no
    // buffer is touched; a null world gives the same.
    m_count = (m_distances && m_saved) ? int16_t(count) : 0;
    Reset();
}

CProvGraph::~CProvGraph()
{
    delete[] m_distances;
    delete[] m_saved;
}

void CProvGraph::Reset()
{
    if (m_distances && m_count > 0)
        memset(m_distances, kUnreached, size_t(m_count));
    m_computed = false;
}

bool CProvGraph::Distances(int32_t source, int32_t limit, bool ownerRule)
{
    return Compute(source, limit, ownerRule || limit != 0);
}

bool CProvGraph::DistancesAll(int32_t source, int32_t limit)
{
    return Compute(source, limit, false);
}

bool CProvGraph::Compute(int32_t source, int32_t limit, bool ownerRule)
{
    if (source < 0 || source >= m_count)
        return false;
    Reset();
    const uint8_t levels = uint8_t(limit) != 0 ? uint8_t(limit) : uint8_t(m_count);
    const CProvince* from = m_world->GetProvince(source);
    const CPlayer* sourceOwner = from ? from->owner : nullptr;
    m_distances[source] = 0;
    // Each pass expands only the provinces found at the previous level, so a province first gets
    // its shortest distance. With limit 2 the source is 0, its neighbours 1 and theirs 2; the rest
    // keep 127 because level 2 is never expanded.
    for (int32_t level = 0; level < levels; ++level) {
        for (int32_t j = 0; j < m_count; ++j) {
            if (Dist(j) != level)
                continue;
            const CProvince* province = m_world->GetProvince(j);
            if (!province)
                continue;
            for (int32_t k = province->neighbours.GetSize() - 1; k >= 0; --k) {
                const int32_t n = province->neighbours[k];
                const CProvince* neighbour = m_world->GetProvince(n);
                if (n >= m_count || !neighbour)
                    continue; // a damaged neighbour list never reaches past the buffer
                // A foreign neighbour gets the search depth as its distance and is never expanded,
                // since the loop stops below that depth.
                if (ownerRule && neighbour->owner != sourceOwner) {
                    m_distances[n] = levels;
                } else if (Dist(n) > level && !(m_distances[n] & kBlocked)) {
                    m_distances[n] = uint8_t(level + 1);
                }
            }
        }
    }
    m_computed = true;
    return true;
}

int32_t CProvGraph::GetDistance(int32_t province) const
{
    if (!m_computed || province < 0 || province >= m_count)
        return 0;
    return Dist(province);
}

void CProvGraph::SaveState()
{
    // Nothing is saved before a computation, and a second save replaces the first.
    if (!m_computed || m_count <= 0)
        return;
    memcpy(m_saved, m_distances, size_t(m_count));
    m_savedValid = true;
}

void CProvGraph::RestoreState()
{
    if (!m_savedValid)
        return;
    memcpy(m_distances, m_saved, size_t(m_count));
    m_savedValid = false;
}

bool CProvGraph::GetRoute(int32_t target, CGrowArray<uint8_t>& route, const CPlayer* player) const
{
    route.SetSize(0);
    if (target < 0 || target >= m_count)
        return false;
    // Walks from the target to the neighbour with the smallest distance, taking the first listed
    // among equals, and records each province visited. The source is not recorded, because the
    // walk stops on reaching distance 0. With 5 at 3, 4 at 2, 2 at 1 and 0 at 0, the walk gives 5,
    // 4, 2, reversed below to 2, 4, 5.
    int32_t current = target;
    while (true) {
        route.Append(uint8_t(current));
        const CProvince* province = m_world->GetProvince(current);
        int32_t best = current;
        for (int32_t k = 0; province && k < province->neighbours.GetSize(); ++k) {
            const int32_t n = province->neighbours[k];
            const CProvince* neighbour = m_world->GetProvince(n);
            if (n >= m_count || !neighbour)
                continue;
            if (Dist(n) < Dist(best) && (!player || neighbour->owner == player))
                best = n;
        }
        // With no lower neighbour, as for an unreached target or the source itself, the walk ends
        // here and the call still returns true, so a route may be just the target.
        if (best == current)
            break;
        current = best;
        if (Dist(current) == 0)
            break;
    }
    const int32_t size = route.GetSize();
    for (int32_t k = 0; k < size / 2; ++k) {
        uint8_t swap = route[k];
        route[k] = route[size - 1 - k];
        route[size - 1 - k] = swap;
    }
    return true;
}

bool CProvGraph::CanReach(int32_t target, int32_t steps, const CPlayer* player) const
{
    if (target < 0 || target >= m_count)
        return false;
    // Each pass is one move, and a neighbour at distance 0 ends the walk as soon as it is seen,
    // whoever owns it. Without a player, a target at 2 with 2 steps gives true and a target at 3
    // with 2 steps gives false. Steps of 0 or less always give false.
    int32_t current = target;
    while (steps > 0) {
        const CProvince* province = m_world->GetProvince(current);
        int32_t candidate = current;
        for (int32_t k = 0; province && k < province->neighbours.GetSize(); ++k) {
            const int32_t n = province->neighbours[k];
            const CProvince* neighbour = m_world->GetProvince(n);
            if (n >= m_count || !neighbour)
                continue;
            if (Dist(n) == 0)
                return true;
            // Unlike GetRoute, this takes the last listed neighbour below the current province,
            // not the lowest one.
            if (Dist(n) < Dist(current) && (!player || neighbour->owner == player))
                candidate = n;
        }
        if (candidate == current)
            return false;
        --steps;
        current = candidate;
        if (Dist(current) == 0)
            return true;
    }
    return false;
}

CProvince* CProvGraph::FindFirst(int32_t distance)
{
    m_cursor = 0;
    m_filter = uint16_t(distance);
    return FindNext();
}

CProvince* CProvGraph::FindNext()
{
    if (m_cursor < 0)
        return nullptr;
    for (int32_t i = m_cursor; i < m_count; ++i) {
        // A filter of 0 lists every province, so the source alone cannot be asked for this way.
        if (m_filter == 0 || Dist(i) == m_filter) {
            m_cursor = int16_t(i + 1);
            return m_world->GetProvince(i);
        }
    }
    m_cursor = -1;
    return nullptr;
}

bool CProvGraph::AreNeighbours(int32_t a, int32_t b) const
{
    const CProvince* province = m_world ? m_world->GetProvince(a) : nullptr;
    // Only a's list is searched for b.
    if (!province || a >= m_count)
        return false;
    for (int32_t k = province->neighbours.GetSize() - 1; k >= 0; --k)
        if (province->neighbours[k] == b)
            return true;
    return false;
}
