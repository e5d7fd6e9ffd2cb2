/*
 * Reads and writes a player's statistics by the stream's archive version, and copies them between
 * records. SerializeSized wraps Serialize. When storing, it first runs the body through a sizer so
 * that the size field written at the body's head is right. When reading, it uses that field to
 * step over anything a later version appended.
 */
#include "world/PlayerStats.h"

#include "core/Stream.h"

void CPlayerStats::SerializeSized(CStream& stream)
{
    const int32_t version = stream.Version();
    if (version > 6 && stream.IsStoring()) {
        CStreamSizer sizer; // archive version 9
        // The sizer runs the same body with its size field, so the size counts from the position
        // before that field, just as start does when reading.
        Serialize(sizer);
        bodySize = sizer.Size();
    }
    const uint32_t start = stream.Position();
    Serialize(stream);
    // Reading only skips forward. With start 100 and a stored size of 60, a reader that stops at
    // 150 moves on to 160, while one already at or past 160 stays where it is. An end beyond 32
    // bits fails the stream instead.
    if (version >= 7 && !stream.IsStoring() && !stream.HasError()) {
        const uint64_t end = uint64_t(start) + bodySize;
        if (end > UINT32_MAX)
            stream.Fail();
        else if (stream.Position() < end)
            stream.SkipTo(uint32_t(end));
    }
}

void CPlayerStats::Serialize(CStream& stream)
{
    const int32_t version = stream.Version();
    if (version > 6)
        stream.SerializeDword(&bodySize);
    taxes.Serialize(stream);
    spent.Serialize(stream);
    stolen.Serialize(stream);
    theft.Serialize(stream);
    if (version <= 6) {
        CResourceSet dropped;
        dropped.Serialize(stream);
    }
    recruited.Serialize(stream);
    joined.Serialize(stream);
    if (version <= 6) {
        CArmy dropped;
        dropped.Serialize(stream);
    }
    stream.SerializeLong(&battles);
    stream.SerializeLong(&victories);
    stream.SerializeLong(&defeats);
    killed.Serialize(stream);
    lost.Serialize(stream);
    fifthArmy.Serialize(stream);
    assassinated.Serialize(stream);
    if (version > 7)
        stream.SerializeLong(&retreats);
    if (version >= 7) {
        stream.SerializeShort(&incomeStanding);
        stream.SerializeShort(&strengthStanding);
    }
}

void CPlayerStats::CopyStats(const CPlayerStats& other)
{
    // bodySize is not copied: it describes the stored form, not the statistics.
    if (this == &other)
        return;
    taxes.Assign(other.taxes);
    spent.Assign(other.spent);
    stolen.Assign(other.stolen);
    theft.Assign(other.theft);
    recruited.Assign(other.recruited);
    joined.Assign(other.joined);
    battles = other.battles;
    victories = other.victories;
    defeats = other.defeats;
    retreats = other.retreats;
    killed.Assign(other.killed);
    lost.Assign(other.lost);
    fifthArmy.Assign(other.fifthArmy);
    assassinated.Assign(other.assassinated);
    incomeStanding = other.incomeStanding;
    strengthStanding = other.strengthStanding;
}
