#pragma once
// Saving the running game into one file of the data folder and loading it back. The file
// is the version word and a body: the slot header, the mission path, the world in the
// mission format, the session block (the players' and provinces' state, every
// controller's state, the session's own values) and a closing check byte.

#include "core/CString.h"

class CStream;

namespace CGameSession {

// True when the file was written whole; a failed save leaves the previous file as it was.
bool SaveGame(const CString& name);
// Into the empty world of NewWorld; false for a missing, damaged or foreign file, or a
// world that is not empty. A failed load leaves a partial world for EndGame to release.
bool LoadGame(const CString& name);
// The session block in either direction. A reader fails the stream on values that cannot
// belong to the loaded world.
bool SerializeSession(CStream& stream);
// The last battle request: quick flag, attacker id, defender id, province index.
void SerializePendingBattle(CStream& stream);

} // namespace CGameSession
