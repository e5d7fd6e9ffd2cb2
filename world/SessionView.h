#pragma once
// The running game's mission path, turn number and difficulty as the world records read
// them (save headers, hall-of-fame entries, rules). The game session keeps the values and
// binds a view of them; unbound, there is no mission, turn 0 and difficulty 1 (Normal).

#include <cstdint>

#include "core/CString.h"

struct SessionView {
    const CString* missionPath = nullptr;
    const uint32_t* turnNumber = nullptr;
    const uint32_t* difficulty = nullptr;
};

// The view must outlive its binding; null unbinds.
void BindSessionView(const SessionView* view);

const CString& SessionMissionPath();
uint32_t SessionTurnNumber();
uint32_t SessionDifficulty(); // 0 Easy .. 3 Expert
