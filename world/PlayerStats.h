#pragma once
// What a player earned, spent, stole and lost, the units it recruited, gained, killed and
// lost, its battle tallies and its standing among the players. Travels inside saves with
// its own size, so that readers skip fields that later versions add.

#include <cstddef>
#include <cstdint>

#include "core/Clamp.h"
#include "world/Army.h"
#include "world/ResourceSet.h"

class CStream;

class CPlayerStats {
public:
    CPlayerStats() = default;
    virtual ~CPlayerStats() = default;
    CPlayerStats(const CPlayerStats&) = delete;
    CPlayerStats& operator=(const CPlayerStats&) = delete;

    // The sized form used in saves: when writing, the body size is measured first; when
    // reading, whatever the body size covers beyond the fields read is skipped.
    void SerializeSized(CStream& stream);
    // The body, by the stream's archive version: the size from version 7 on, an extra set
    // and army (read and dropped) up to 6, the standings from 7 and retreats from 8.
    virtual void Serialize(CStream& stream);

    // Copies the statistics part of another record.
    void CopyStats(const CPlayerStats& other);

    // The battle tallies stop at the largest count instead of wrapping: a save may bring any.
    static void CountBattle(CPlayerStats& winner, CPlayerStats& loser)
    {
        Count(winner.victories);
        Count(loser.defeats);
    }
    void CountRetreat() { Count(retreats); }

    CResourceSet taxes;
    CResourceSet spent;
    CResourceSet stolen;
    CResourceSet theft;
    CArmy recruited;
    CArmy joined;
    int32_t battles = 0;
    int32_t victories = 0;
    int32_t defeats = 0;
    int32_t retreats = 0;
    CArmy killed;
    CArmy lost;
    CArmy fifthArmy;
    CArmy assassinated;
    int16_t incomeStanding = 0;
    int16_t strengthStanding = 0;
    uint32_t bodySize = 0;

private:
    static void Count(int32_t& tally) { tally = ClampToInt32(int64_t(tally) + 1); }
};
