#pragma once
// An army's or a garrison's squads by their unit counts, in squad order: what tests compare
// to tell what a battle, a retreat or a load left of them.

#include <cstdint>
#include <vector>

#include "world/Army.h"
#include "world/Squad.h"

namespace TestSupport {

inline std::vector<int32_t> ArmyCounts(const CArmy& army)
{
    std::vector<int32_t> counts;
    for (int32_t k = 0; k < army.GetCount(); ++k)
        counts.push_back(army.GetAt(k)->count);
    return counts;
}

} // namespace TestSupport
