#pragma once
// The running game's mission path, turn and difficulty as tests set them: the values the
// game session would keep, bound as the world's view of the session by every setter.

#include <cstdint>

#include "core/CString.h"
#include "world/SessionView.h"

namespace WorldTest {

inline CString g_missionPath;
inline uint32_t g_turn = 0;
inline uint32_t g_difficulty = 1;
inline const SessionView g_sessionView{&g_missionPath, &g_turn, &g_difficulty};

inline void SetMissionPath(const CString& path)
{
    BindSessionView(&g_sessionView);
    g_missionPath = path;
}
inline void SetTurn(uint32_t turn)
{
    BindSessionView(&g_sessionView);
    g_turn = turn;
}
inline void SetDifficulty(uint32_t difficulty)
{
    BindSessionView(&g_sessionView);
    g_difficulty = difficulty;
}

} // namespace WorldTest
