/*
 * Reads and writes the save header field by field through one shared routine, so both directions
 * use the same order. When storing, the fields first go through a sizer to learn the header's
 * length before the real write. WriteCurrent fills a header from the session and world state and
 * stores it.
 */
#include "world/SaveSlotHeader.h"

#include "core/Stream.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/SaveMgr.h"
#include "world/SessionView.h"

namespace {

void SerializeFields(CSaveSlotHeader& h, CStream& stream)
{
    stream.SerializeDword(&h.headerSize);
    stream.SerializeDword(&h.missionId);
    stream.SerializeString(&h.title);
    stream.SerializeDword(&h.difficulty);
    stream.SerializeDword(&h.turn);
    stream.SerializeByte(&h.players);
    stream.SerializeByte(&h.singleHuman);
    // The name and skills are in the stream only when this flag is set; when loading, the flag
    // just read decides whether they are read.
    if (h.singleHuman != 0) {
        stream.SerializeString(&h.humanName);
        for (uint8_t& skill : h.skills)
            stream.SerializeByte(&skill);
    }
}

} // namespace

void CSaveSlotHeader::Serialize(CStream& stream)
{
    if (stream.IsStoring()) {
        CStreamSizer own;
        // The sizer also measures the old headerSize, but a dword takes four bytes whatever its
        // value, so the measured length is still right.
        SerializeFields(*this, own);
        // A sizer's position is its count so far, so measuring and writing agree.
        headerSize = stream.Position() + own.Size();
    }
    SerializeFields(*this, stream);
}

bool CSaveSlotHeader::Read(CStream& stream, CSaveSlotHeader& header)
{
    header.Serialize(stream);
    return !stream.HasError();
}

bool CSaveSlotHeader::WriteCurrent(CStream& stream)
{
    CSaveSlotHeader h;
    h.missionId = MissionChecksum(SessionMissionPath());
    h.difficulty = SessionDifficulty();
    h.turn = SessionTurnNumber();
    if (g_world) {
        h.title = g_world->title;
        int32_t active = 0;
        int32_t humans = 0;
        for (int32_t i = 0; i < g_world->GetPlayerCount(); ++i) {
            const CPlayer* p = g_world->GetPlayer(i);
            active += p->GetController() != nullptr;
            humans += p->human != 0;
        }
        h.players = uint8_t(active);
        // Counts every player with the human flag, with or without a controller.
        h.singleHuman = humans == 1;
        // Searches from the last player for one with both a controller and the human flag. If the
        // only human has no controller, the name and skills stay empty.
        for (int32_t i = g_world->GetPlayerCount() - 1; h.singleHuman && i >= 0; --i) {
            const CPlayer* p = g_world->GetPlayer(i);
            if (p->GetController() && p->human) {
                h.humanName = p->name;
                h.skills[0] = p->hero.battle;
                h.skills[1] = p->hero.builder;
                h.skills[2] = p->hero.stealth;
                break;
            }
        }
    }
    h.Serialize(stream);
    return !stream.HasError();
}
