/*
 * Builds and queries a file-level list of scenarios found in the resource packs, each entry
 * holding its path and mission count. Scan clears and refills the list, and every query reads it,
 * so results reflect the last Scan and are empty before one. Mission paths, titles, author texts
 * and running indices all come from an entry's path and count. An invalid pair gives an empty or
 * negative result rather than an error.
 */
#include "world/ScenarioMgr.h"

#include <new>

#include "core/DataToString.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/StringList.h"

namespace Map {

namespace {

// Scan allocates each entry and Clear deletes it; once Scan returns, no slot holds null.
CGrowArray<ScenarioEntry*> Scenarios; // owned

const char* const kFirstScenario = "scenario01";

const ScenarioEntry* EntryAt(int16_t scenario)
{
    if (scenario < 0 || scenario >= Scenarios.GetSize())
        return nullptr;
    return Scenarios[scenario];
}

bool IsMission(int16_t scenario, int16_t mission)
{
    const ScenarioEntry* entry = EntryAt(scenario);
    return entry && mission >= 0 && mission < entry->missionCount;
}

// The pair is checked before any load, so an invalid pair never reaches the packs.
bool LoadText(int16_t scenario, int16_t mission, const char* name, RawData& raw)
{
    return IsMission(scenario, mission) &&
           LoadRawTextRes(CSrenarionMgr::GetMissionPath(scenario, mission) + name, kTagText, raw);
}

// Loads the whole text just to learn whether it exists.
bool HasText(int16_t scenario, int16_t mission, const char* name)
{
    RawData raw;
    return LoadText(scenario, mission, name, raw);
}

CString GetText(int16_t scenario, int16_t mission, const char* name)
{
    RawData raw;
    return LoadText(scenario, mission, name, raw) ? DataToString(raw) : CString();
}

} // namespace

bool CSrenarionMgr::Init()
{
    return Scan();
}

bool CSrenarionMgr::Scan()
{
    Clear();
    const CString& base = PathTable[kPathScenarios];
    CStringList names;
    CResourceMgr::ListDir(base, CString(), kTagDirectory, names);
    // If the list cannot be sized, Scan ends with no scenarios and still returns true.
    if (!Scenarios.SetSize(names.GetCount()))
        return true;

    int32_t found = names.Find(CString(kFirstScenario), false, true);
    // A found index above 0 means the name is not already first. Inserting at 0 shifts the old
    // copy to found + 1, which is then removed: for found 3, insert, then remove position 4.
    if (found > 0 && names.InsertAt(CString(kFirstScenario), 0))
        names.RemoveAt(found + 1);

    for (int32_t i = 0; i < names.GetCount() && i < Scenarios.GetSize(); ++i) {
        // With nothrow, a failed allocation stops the loop instead of throwing, and the trim below
        // drops the unfilled slots.
        ScenarioEntry* entry = new (std::nothrow) ScenarioEntry;
        if (!entry)
            break;
        entry->path = base + names.GetAt(i);
        CStringList missions;
        CResourceMgr::ListDir(entry->path, CString("Mission"), kTagDirectory, missions);
        entry->missionCount = int16_t(missions.GetCount());
        Scenarios[i] = entry;
    }
    // Slots left empty by a failed allocation are dropped, so every entry is real.
    int32_t used = 0;
    while (used < Scenarios.GetSize() && Scenarios[used])
        ++used;
    Scenarios.SetSize(used);
    return true;
}

void CSrenarionMgr::Clear()
{
    for (int32_t i = Scenarios.GetSize() - 1; i >= 0; --i)
        delete Scenarios[i];
    Scenarios.SetSize(0);
}

int16_t CSrenarionMgr::GetScenarioCount()
{
    return int16_t(Scenarios.GetSize());
}

int16_t CSrenarionMgr::GetMissionCount(int16_t scenario)
{
    const ScenarioEntry* entry = EntryAt(scenario);
    return entry ? entry->missionCount : 0;
}

int16_t CSrenarionMgr::GetTotalMissions()
{
    int16_t total = 0;
    for (int32_t i = 0; i < Scenarios.GetSize(); ++i)
        total = int16_t(total + Scenarios[i]->missionCount);
    return total;
}

bool CSrenarionMgr::SplitMissionIndex(int16_t index, int16_t& scenario, int16_t& mission)
{
    if (index < 0)
        return false;
    int32_t rest = index;
    // With mission counts {3, 5}, index 4 passes scenario 0 (rest 4 >= 3 becomes 1) and lands on
    // (1, 1).
    for (int32_t i = 0; i < Scenarios.GetSize(); ++i) {
        const int32_t count = Scenarios[i]->missionCount;
        if (rest < count) {
            scenario = int16_t(i);
            mission = int16_t(rest);
            return true;
        }
        rest -= count;
    }
    return false;
}

int16_t CSrenarionMgr::JoinMissionIndex(int16_t scenario, int16_t mission)
{
    if (!IsMission(scenario, mission))
        return -1;
    int32_t index = mission;
    // This reverses SplitMissionIndex: (1, 1) with counts {3, 5} gives 1 + 3 = 4.
    for (int32_t i = 0; i < scenario; ++i)
        index += Scenarios[i]->missionCount;
    return int16_t(index);
}

CString CSrenarionMgr::GetMissionPath(int16_t scenario, int16_t mission)
{
    CString path;
    // Mission 0 gives "<scenario path>/Mission001".
    if (IsMission(scenario, mission))
        path.Format("%s/Mission%03ld", EntryAt(scenario)->path.GetText(), long(mission) + 1);
    return path;
}

CString CSrenarionMgr::GetMissionTitle(int16_t scenario, int16_t mission)
{
    if (!IsMission(scenario, mission))
        return CString();
    return GetMissionTitleAt(GetMissionPath(scenario, mission));
}

CString CSrenarionMgr::GetMissionTitleAt(const CString& missionPath)
{
    TextData text;
    // A missing text and a text with no lines both give an empty title.
    if (!LoadTextRes(missionPath + "/mission", kTagText, text) || text.lines.GetCount() == 0)
        return CString();
    return text.lines.GetAt(0);
}

bool CSrenarionMgr::HasAuthor(int16_t scenario, int16_t mission)
{
    return HasText(scenario, mission, "/author");
}

CString CSrenarionMgr::GetAuthor(int16_t scenario, int16_t mission)
{
    return GetText(scenario, mission, "/author");
}

bool CSrenarionMgr::HasAuthorNotes(int16_t scenario, int16_t mission)
{
    return HasText(scenario, mission, "/authnotes");
}

CString CSrenarionMgr::GetAuthorNotes(int16_t scenario, int16_t mission)
{
    return GetText(scenario, mission, "/authnotes");
}

CString CSrenarionMgr::GetShortDescrPath(int16_t scenario, int16_t mission)
{
    if (!IsMission(scenario, mission))
        return CString();
    return GetMissionPath(scenario, mission) + "/shortdescr";
}

bool CSrenarionMgr::FindMission(const CString& missionPath, int16_t& scenario, int16_t& mission)
{
    for (int32_t s = 0; s < Scenarios.GetSize(); ++s) {
        for (int32_t m = 0; m < Scenarios[s]->missionCount; ++m) {
            // Each path is rebuilt and compared without case, so the search formats one path per
            // mission until it finds a match.
            if (GetMissionPath(int16_t(s), int16_t(m)).CompareNoCase(missionPath.GetText()) == 0) {
                scenario = int16_t(s);
                mission = int16_t(m);
                return true;
            }
        }
    }
    return false;
}

} // namespace Map
