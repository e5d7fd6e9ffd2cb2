#pragma once
// The bridge to the handheld: the main window, the display driver, the hardware keys and
// the stylus. Messages reach MainWndProc only from the message step of a frame; it turns
// them into the input signals below.

#include <cstdint>

#include "core/CString.h"
#include "core/Point.h"
#include "core/Signal.h"

// Game key codes: (group << 8) | key index.
enum GameKey : uint32_t {
    kGameKeyPageUp = 0x205,
    kGameKeyPageDown = 0x206,
    kGameKeyUp = 0x407,
    kGameKeyDown = 0x408,
    kGameKeyLeft = 0x409,
    kGameKeyRight = 0x40A,
    kGameKeyAction = 0x40B,
};

// One hardware button: the virtual key it sends and the game key code it raises.
struct HardwareKey {
    uint16_t virtualKey;
    uint32_t code;
    uint8_t enabled;
};

class CDeviceMgr {
public:
    static constexpr int kKeySlots = 14;

    // The display driver it creates is g_display (core/Display.h), null outside
    // CreateDisplay..Done.
    static bool WindowCreated;
    static uint8_t DeviceReady;        // 1 from a successful Init until Done
    static int32_t SystemOrientation;  // 0, 1 (90 degrees), 2 (180) or 4 (270); read at Init
    static int32_t KeyLayout;          // 0..3
    static HardwareKey Keys[kKeySlots];
    // For each key index, a code whose low byte is the slot that now carries the index.
    static uint32_t KeyIndex[kKeySlots];

    static bool Init();
    static void Done(); // also after a failed or missing Init
    static bool CreateDisplay();
    static void InitKeyCodes();
    static void InitHardwareKeys();
    // 0..3 choose the arrows' row; another value is recorded but keeps the current row.
    static void SetKeyLayout(int32_t layout);
    static bool OnKeyDown(int message, uint32_t virtualKey);
    // Whether the button that now carries the key index is held; false for an index
    // outside 0..13.
    static bool IsKeyDown(int32_t index);
};

// Input signals, raised from MainWndProc in the frame's message step.
extern CSignal<Point*> PenDownSignal;
extern CSignal<Point*> PenUpSignal;
extern CSignal<Point*> PenMoveSignal;
extern CSignal<int16_t> CharSignal;   // one code-page byte, sign-extended
extern CSignal<uint32_t> KeySignal;   // game key code
extern CSignal<uint8_t*> CloseSignal; // allow flag, preset to 1; clear it to refuse
extern CSignal<> HotKeySignal;        // never raised by the engine

// The window procedure: message kinds and arguments as the platform's queue hands them.
int32_t MainWndProc(int message, int32_t a, int32_t b);
// Takes at most one message and hands it to MainWndProc; false when there was none.
bool PeekOneMessage();

// A modal box with the caption "Error!"; usable before any window exists.
void ErrorBox(const CString& text);
