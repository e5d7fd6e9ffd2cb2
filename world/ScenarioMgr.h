#pragma once
// Which scenarios and missions the resource packs hold. A scenario is a folder under
// "/Scenarios/", a mission a folder "MissionNNN" inside it. Missions are addressed by
// (scenario, mission) or by one running index over all scenarios in list order.

#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"

namespace Map {

struct ScenarioEntry {
    CString path;             // "/Scenarios/" + the folder's name
    int16_t missionCount = 0; // "Mission*" folders inside it
};

class CSrenarionMgr {
public:
    static bool Init();
    // Lists the scenario folders in the tree's order, "scenario01" first when there is
    // one, and counts each one's missions. Replaces the list; always true.
    static bool Scan();
    static void Clear();

    static int16_t GetScenarioCount();
    // 0 for a scenario index outside the list.
    static int16_t GetMissionCount(int16_t scenario);
    static int16_t GetTotalMissions();
    // False, outputs untouched, for a running index outside every scenario.
    static bool SplitMissionIndex(int16_t index, int16_t& scenario, int16_t& mission);
    // -1 when the pair names no mission.
    static int16_t JoinMissionIndex(int16_t scenario, int16_t mission);

    // The mission folder "<scenario path>/MissionNNN" (NNN = mission + 1); empty when the
    // pair names no mission.
    static CString GetMissionPath(int16_t scenario, int16_t mission);
    // First line of the mission's "mission" text; empty when it is missing.
    static CString GetMissionTitle(int16_t scenario, int16_t mission);
    static CString GetMissionTitleAt(const CString& missionPath);
    static bool HasAuthor(int16_t scenario, int16_t mission);
    static CString GetAuthor(int16_t scenario, int16_t mission); // empty when absent
    static bool HasAuthorNotes(int16_t scenario, int16_t mission);
    static CString GetAuthorNotes(int16_t scenario, int16_t mission);
    static CString GetShortDescrPath(int16_t scenario, int16_t mission);
    // The first pair whose mission path matches, ignoring case; outputs untouched (and
    // false) when none does.
    static bool FindMission(const CString& missionPath, int16_t& scenario, int16_t& mission);
};

} // namespace Map
