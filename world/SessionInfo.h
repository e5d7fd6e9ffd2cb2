#pragma once
// The running game's mission path and turn counter, as save headers and hall-of-fame
// entries read them. The game session (the strategic library, not built yet) sets them
// when it starts or loads a game and as turns pass; the difficulty is kept beside the map
// rules (GetGameDifficulty).

#include <cstdint>

#include "core/CString.h"

void SetGameMissionPath(const CString& path);
const CString& GetGameMissionPath(); // empty outside a game
void SetGameTurn(int32_t turn);
int32_t GetGameTurn();
