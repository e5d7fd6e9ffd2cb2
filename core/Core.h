#pragma once
// The engine's spine: quit request and the small engine error stack.

#include <cstdint>

#include "core/Delegate.h"

extern uint8_t QuitFlag;
extern uint8_t InactiveFlag;

// Owned delegate slots, null at load; bind them with BindDelegate (or the Bind*Delegate helpers),
// which deletes the delegate a slot held. Whatever is still bound at exit is freed.
extern CDelegate<>* QuitDelegate;  // invoked once, when a quit is first requested
extern CDelegate<>* FrameDelegate; // invoked once per frame

void ReleaseCoreDelegates();

void CoreRequestQuit();

bool ResetEngineErrors();
void PushEngineError(int32_t code);
int32_t PopEngineError();
