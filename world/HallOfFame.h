#pragma once
// The hall of fame: one table of results per difficulty, kept in the files "trvhof0" to
// "trvhof3", and for a mission the merged list of every difficulty's entries ordered by
// score. Scores come from the entry and a row of weights per difficulty in "/Rules/hof".

#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "world/Army.h"
#include "world/PlayerStats.h"
#include "world/ResourceSet.h"

class CPlayer;
class CStream;

// One result: the player's statistics and what the game looked like at its end.
class CHofEntry : public CPlayerStats {
public:
    CHofEntry() = default;
    ~CHofEntry() override = default;

    void Assign(const CHofEntry& other);
    // The statistics, then the entry's own fields; written whole by SerializeSized.
    void Serialize(CStream& stream) override;

    CString missionPath;
    CString missionTitle;
    int32_t turn = 0;
    int16_t owned = 0;        // provinces the player owned
    int16_t castles = 0;      // of those, with a castle standing (condition above 0)
    int16_t mapProvinces = 0; // provinces of the world
    int32_t difficulty = 0;   // 16 bits in files
    CString name;
    CString secondName;
    CResourceSet treasury;
    CArmy army;
    int16_t battleSkill = 0;
    int16_t builderSkill = 0;
    int16_t stealthSkill = 0;
    int32_t experience = 0;
    int32_t score = 0;
};

using CHofTable = CGrowArray<CHofEntry*>;

struct HofRow {
    static constexpr int32_t kWeights = 13;
    int32_t base = 0;
    int16_t w[kWeights] = {};
};

class CHallOfFame {
public:
    static constexpr int32_t kTables = 4;

    // The rules text, then the four table files. False (tables left empty) when the text
    // or one of its sections is missing.
    static bool Load();
    static void Release();
    static void LoadAll();
    static void SaveTables();
    // A missing, refused or damaged file leaves the table empty or with the entries read
    // whole before the damage.
    static void LoadTable(int32_t difficulty);
    // Replaces the file whole; an unwritable file is skipped and the old one kept.
    static void SaveTable(int32_t difficulty);
    static void ClearTable(int32_t difficulty);
    // Difficulties 0, 2 and 3 have their own tables; any other value means 1.
    static CHofTable& GetTable(int32_t difficulty);
    static int32_t Score(int32_t difficulty, const CHofEntry& entry);
    // Fills the entry from the player and the running game; its score is the result.
    static int32_t BuildEntry(const CPlayer& player, CHofEntry& entry);
    static bool Qualifies(const CPlayer& player);
    static bool AddResult(const CPlayer& player);
    // Entries of the mission from every table (pointers into the tables), highest score
    // first. Rebuilt by every query.
    static CHofTable& BuildMissionView(const CString& missionPath);
    static int32_t GetMissionCount(const CString& missionPath);
    static bool GetMissionEntry(const CString& missionPath, int32_t index, CHofEntry& out);
    static void RemoveMission(const CString& missionPath);
    // Highest score first. Equal scores are never exchanged, but the exchanges of other
    // pairs may still carry them past each other: the order of ties is this sort's own.
    static void SortByScore(CHofTable& table);

    // Read from the rules text by Load.
    static int16_t GetTableSize();
    static void SetTableSize(int16_t size);
    static HofRow& GetRow(int32_t difficulty); // chosen like GetTable
    static CString GetTableFileName(int32_t difficulty);
};
