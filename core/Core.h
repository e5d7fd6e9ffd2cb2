#pragma once
// The engine's spine: entry, start-up and shutdown order, the frame every loop runs, the
// quit request and the small engine error stack.

#include <cstdint>

#include "core/Delegate.h"

extern uint8_t QuitFlag;
extern uint8_t InactiveFlag;
// The program was started with --debug-keys: keys meant for testing (the map screen's
// instant victory and defeat) are honoured.
extern uint8_t DebugKeys;

// Owned delegate slots, null at load; bind them with BindDelegate (or the Bind*Delegate helpers),
// which deletes the delegate a slot held. Whatever is still bound at exit is freed.
extern CDelegate<>* QuitDelegate;  // invoked once, when a quit is first requested
extern CDelegate<>* FrameDelegate; // invoked once per frame

void ReleaseCoreDelegates();

void CoreRequestQuit();

// The engine error stack: up to 25 codes; a push onto a full stack replaces the top entry,
// and a code whose bits 8 to 15 are all set requests quit.
struct EngineErrors {
    static constexpr int32_t kDepth = 25;
    int32_t codes[kDepth];
    int32_t count;
};
extern EngineErrors EngineErrorStack;

bool ResetEngineErrors();
void PushEngineError(int32_t code);
int32_t PopEngineError();

// ---- Entry, start-up, frames and shutdown (CoreMain.cpp) ----

extern void* AppInstance; // what the back end handed to WinMain

// Free memory and the largest free block, as the start-up log prints them. Nothing
// measures them: both stay 0.
struct MemoryCounters {
    uint32_t freeBytes;
    uint32_t largestBlock;
};
extern MemoryCounters MemoryInfo;

int WinMain(void* instance); // 0 in every case
// Set by WinMain when the start-up failed, so that the programs can exit with a failure code.
extern uint8_t StartupFailed;
// Brings up the core managers, then the application; stops at the first failure.
bool CoreStartup();
void CoreMainLoop(); // frames until a quit is requested
// One frame: at most one window message, the 50 ms sleep, and (unless the window is
// inactive) the frame delegate, the display's flush, sound and tasks. Loops may nest.
void CoreFrame();
// The frame's message step: at most one message to the window procedure, then the sleep.
void PumpOneMessage();
void CoreShutdown(); // every Done step, also after a failed start-up
// One manager's start-up under "MAIN": "Initializing NAME...", its Init one level deeper
// in the log, then "NAME initialization ok." or "NAME initialization failed.".
bool InitStep(const char* name, bool (*init)());

// Provided by the application shell (app/): its managers' start-up and shutdown, with
// the log nesting already raised by one. DoneApplication accepts what never started.
bool InitApplication();
void DoneApplication();
