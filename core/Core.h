#pragma once
// The engine's spine: quit request and the small engine error stack.

#include <cstdint>

extern uint8_t QuitFlag;
extern uint8_t InactiveFlag;

void CoreRequestQuit();

bool ResetEngineErrors();
void PushEngineError(int32_t code);
int32_t PopEngineError();
