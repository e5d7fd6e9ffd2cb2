#pragma once
// The battle screen's way in: taps, keys and commands, delivered inside the engine frames
// that the battle's own waits run. Each goes to the active side unless the battle itself
// handles it (quit, pause, retreat); nothing reaches a side in a silent battle.

#include <cstdint>

#include "core/Point.h"

// Field-local points. A squad on the tapped cell is reported even while paused; the point
// (0, 0) is special input 1 (a tap outside the field), a point off the grid cell 255.
void BattleTapAt(Point point);
void BattleDoubleTapAt(Point point);
// Cell 0 is special input 1.
void BattleTapCell(uint8_t cell);
void BattleDoubleTapCell(uint8_t cell);
void BattleKey(uint16_t key);
void BattleCommand(uint32_t command);
// Pumps frames until the pause command comes again or the battle is aborted.
void BattlePauseLoop();
void BattleSpecialInput(int32_t code);
void RefreshBattleState();
