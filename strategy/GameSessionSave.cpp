#include "strategy/GameSessionSave.h"

#include <cstdlib>
#include <new>

#include "core/File.h"
#include "core/Stream.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"
#include "world/StreamUtil.h"

namespace {

// Saves are far smaller; a file above this is not one of ours and is not read.
constexpr int32_t kMaxSaveBytes = 16 * 1024 * 1024;

// The body but its check byte, in the direction of the stream.
bool SerializeBody(CStream& stream)
{
    if (!CSaveSlotHeader::WriteCurrent(stream))
        return false;
    stream.SerializeString(&MissionPath);
    g_world->PrepareSave();
    g_world->Serialize(stream);
    return CGameSession::SerializeSession(stream) && !stream.HasError();
}

} // namespace

namespace CGameSession {

void SerializePendingBattle(CStream& stream)
{
    stream.SerializeByte(&PendingBattle.quick);
    stream.SerializeByte(&PendingBattle.attacker);
    stream.SerializeByte(&PendingBattle.defender);
    stream.SerializeByte(&PendingBattle.province);
}

bool SerializeSession(CStream& stream)
{
    if (!g_world)
        return false;
    const bool loading = !stream.IsStoring();
    uint32_t turn = TurnNumber;
    stream.SerializeDword(&turn);
    g_world->SerializeState(stream);
    const int32_t players = g_world->GetPlayerCount();
    const int32_t provinces = g_world->GetProvinceCount();
    // Eliminated players have no block: their has-controller flags above dropped the
    // controllers the load made, so the blocks line up.
    for (int32_t p = 0; p < players && !stream.HasError(); ++p) {
        CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(p));
        if (!ctl)
            continue;
        if (!ctl->Serialize(stream)) {
            FailStream(stream);
            break;
        }
        for (int32_t i = 0; loading && i < ctl->scouted.GetSize(); ++i) {
            if (ctl->scouted[i] >= provinces)
                FailStream(stream);
        }
    }
    uint8_t current = g_world->GetCurrentPlayerIndex();
    stream.SerializeByte(&current);
    uint8_t selected = SelectedProvince;
    stream.SerializeByte(&selected);
    uint32_t value = SessionValue;
    stream.SerializeDword(&value);
    uint32_t difficulty = Difficulty;
    stream.SerializeDword(&difficulty);
    uint8_t battle = BattleInProgress;
    stream.SerializeByte(&battle);
    PendingBattleRecord pending = PendingBattle;
    if (battle)
        SerializePendingBattle(stream);
    if (!loading || stream.HasError())
        return true;

    // Every index must name something of this world.
    const bool pendingValid = !battle || (PendingBattle.attacker < players && PendingBattle.defender < players &&
                                          PendingBattle.province < provinces);
    if (current >= players || selected >= provinces || difficulty > 3 || !pendingValid) {
        PendingBattle = pending;
        FailStream(stream);
        return true;
    }
    TurnNumber = turn;
    g_world->SetCurrentPlayerIndex(current);
    SelectedProvince = selected;
    SessionValue = value;
    Difficulty = difficulty;
    BattleInProgress = battle;
    return true;
}

bool SaveGame(const CString& name)
{
    if (!g_world)
        return false;
    CStreamSizer sizer;
    sizer.SetVersion(CStream::kWriteVersion);
    if (!SerializeBody(sizer) || sizer.Size() == 0 || sizer.Size() >= uint32_t(kMaxSaveBytes))
        return false;
    const uint32_t size = sizer.Size();
    uint8_t* buffer = new (std::nothrow) uint8_t[size + 1];
    if (!buffer)
        return false;
    CMemWriter writer(buffer, size);
    writer.SetVersion(CStream::kWriteVersion);
    bool ok = SerializeBody(writer) && writer.Position() == size;
    if (ok) {
        buffer[size] = 0;
        SetSaveIntegrity(buffer, size + 1);
        // Written under a temporary name first: a failed write keeps the previous save.
        ok = FileWriteWhole(name, buffer, size + 1, true);
    }
    delete[] buffer;
    return ok;
}

bool LoadGame(const CString& name)
{
    // Only into the empty world of NewWorld.
    if (!g_world || g_world->GetPlayerCount() != 0 || g_world->GetProvinceCount() != 0)
        return false;
    const uint16_t version = FileReadVersion(name);
    if (version < kFileMinVersion || version > kFileVersion)
        return false;
    FileHandle f = FileOpenVersioned(name, kFileRead);
    if (!f)
        return false;
    uint8_t* body = nullptr;
    uint32_t size = 0;
    const bool read = ReadFileRestWithin(f, kMaxSaveBytes, &body, &size);
    FileClose(f);
    if (!read || size == 0 || !CheckSaveIntegrity(body, size)) {
        std::free(body);
        return false;
    }
    CMemReader reader(body, size);
    reader.SetVersion(version);
    // The slot header is for the slot chooser: only its size is read, to skip it.
    uint32_t headerSize = 0;
    reader.SerializeDword(&headerSize);
    reader.SkipTo(headerSize);
    reader.SerializeString(&MissionPath);
    bool ok = !reader.HasError() && !MissionPath.IsEmpty();
    ok = ok && ReadWorld(reader);
    ok = ok && SerializeSession(reader) && !reader.HasError();
    std::free(body);
    // The mission path names resources of the packs (the texts the save does not hold).
    return ok && ReadMissionText();
}

} // namespace CGameSession
