#pragma once
// The record at the start of every save body: what the slot chooser shows without loading
// the game, the header's own length (so that readers skip headers longer than they know)
// and the identity of the mission data the save was made from.

#include <cstdint>

#include "core/CString.h"

class CStream;

class CSaveSlotHeader {
public:
    // Both ways. When storing, the header size is measured first: the stream's position
    // plus the header's length.
    void Serialize(CStream& stream);
    // False when the stream ran short.
    static bool Read(CStream& stream, CSaveSlotHeader& header);
    // The running game's header (MissionChecksum of its mission, the world's title, the
    // session's difficulty and turn, the players), serialised. False when the stream failed.
    static bool WriteCurrent(CStream& stream);

    uint32_t headerSize = 0;
    uint32_t missionId = 0;
    CString title;
    uint32_t difficulty = 0;
    uint32_t turn = 0;
    uint8_t players = 0;     // still in the game
    uint8_t singleHuman = 0; // 1: exactly one human player, whose name and skills follow
    CString humanName;
    uint8_t skills[3] = {0, 0, 0}; // battle, builder, stealth
};
