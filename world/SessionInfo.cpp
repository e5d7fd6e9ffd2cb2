/*
 * Keeps the mission path and turn in file-local globals; each setter overwrites what the matching
 * getter returns.
 */
#include "world/SessionInfo.h"

namespace {

CString MissionPath;
int32_t Turn = 0;

} // namespace

void SetGameMissionPath(const CString& path)
{
    MissionPath = path;
}

const CString& GetGameMissionPath()
{
    return MissionPath;
}

void SetGameTurn(int32_t turn)
{
    Turn = turn;
}

int32_t GetGameTurn()
{
    return Turn;
}
