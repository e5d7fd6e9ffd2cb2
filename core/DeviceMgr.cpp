/*
 * Sets up and tears down the window, the display driver and the input, keeps the table of hardware
 * keys, and turns platform messages into the input signals. Init runs its steps in order and stops
 * at the first failure, leaving what it made for Done to undo. InitKeyCodes must run before
 * SetKeyLayout, which overwrites the arrow slots' codes and KeyIndex entries. PeekOneMessage hands
 * each message to MainWndProc.
 */
#include "core/DeviceMgr.h"

#include <new>

#include "core/Core.h"
#include "core/GapiDisplay.h"
#include "platform/Platform.h"

bool CDeviceMgr::WindowCreated = false;
uint8_t CDeviceMgr::DeviceReady = 0;
int32_t CDeviceMgr::SystemOrientation = 0;
int32_t CDeviceMgr::KeyLayout = 0;
HardwareKey CDeviceMgr::Keys[CDeviceMgr::kKeySlots];
uint32_t CDeviceMgr::KeyIndex[CDeviceMgr::kKeySlots];

CSignal<Point*> PenDownSignal;
CSignal<Point*> PenUpSignal;
CSignal<Point*> PenMoveSignal;
CSignal<int16_t> CharSignal;
CSignal<uint32_t> KeySignal;
CSignal<uint8_t*> CloseSignal;
CSignal<> HotKeySignal;

namespace {

// Lets Done close the input only when it was opened, so Done also works after a failed Init.
bool g_inputOpen = false;

// The codes the arrow slots 7..10 (Up, Down, Left, Right) raise in each layout.
const uint32_t kLayoutRows[4][4] = {
    {kGameKeyUp, kGameKeyDown, kGameKeyLeft, kGameKeyRight},
    {kGameKeyLeft, kGameKeyRight, kGameKeyDown, kGameKeyUp},
    {kGameKeyDown, kGameKeyUp, kGameKeyRight, kGameKeyLeft},
    {kGameKeyRight, kGameKeyLeft, kGameKeyUp, kGameKeyDown},
};
// The row in use; it stays put when SetKeyLayout gets a value outside 0..3.
int32_t g_layoutRow = 0;

// Game key code of a key index 1..13: the group in the second byte.
uint32_t CodeOfIndex(uint32_t index)
{
    if (index == 0)
        return 0;
    // Indexes 1..4 fall in group 1, 5..6 in 2, 7..11 in 4, the rest in 8: index 10 gives 0x40A,
    // kGameKeyRight.
    uint32_t group = index <= 4 ? 1 : index <= 6 ? 2 : index <= 11 ? 4 : 8;
    return (group << 8) | index;
}

// Cuts a value to the 12-bit coordinate a Point holds.
int32_t Cut12(int32_t v) { return Coord::Read(Coord::Write(0, v)); }

void DeleteDisplay()
{
    if (CDisplay* display = g_display) {
        display->Close();
        delete display; // which clears g_display
    }
}

} // namespace

bool CDeviceMgr::Init()
{
    // Stays 0 until every step has succeeded, so the activate message never queues a repaint on a
    // half-built display.
    DeviceReady = 0;
    if (!Plat::CreateMainWindow("Tarnvale", Plat::ScreenWidth(), Plat::ScreenHeight()))
        return false;
    WindowCreated = true;
    if (!CreateDisplay())
        return false;
    if (!Plat::OpenInput())
        return false;
    g_inputOpen = true;
    InitKeyCodes();
    SetKeyLayout(0);
    InitHardwareKeys();
    // Read once here; pen messages are rotated with this value until the next Init.
    SystemOrientation = Plat::DisplayOrientation();
    DeviceReady = 1;
    return true;
}

void CDeviceMgr::Done()
{
    DeviceReady = 0;
    if (g_inputOpen) {
        Plat::CloseInput();
        g_inputOpen = false;
    }
    DeleteDisplay();
}

bool CDeviceMgr::CreateDisplay()
{
    // The old driver is closed and deleted first, so the new one finds g_display null.
    DeleteDisplay();
    // The new driver becomes g_display as it is constructed.
    CGapiDisplay* display = new (std::nothrow) CGapiDisplay();
    if (!display)
        return false;
    // Set here as well, since the constructor registers only when g_display is null.
    g_display = display;
    // After a failed Open the driver stays in g_display; Done closes and deletes it.
    return display->Open();
}

void CDeviceMgr::InitKeyCodes()
{
    for (uint32_t i = 0; i < kKeySlots; ++i) {
        // Slot i starts out carrying key index i: slot 7 raises 0x407 and KeyIndex[7] is 0x407.
        Keys[i].code = CodeOfIndex(i);
        KeyIndex[i] = CodeOfIndex(i);
    }
}

void CDeviceMgr::InitHardwareKeys()
{
    // Only the buttons' keys and switches: the arrows' codes belong to the key layout.
    static const uint16_t kVirtualKeys[kKeySlots] = {
        0, 0, 0, 0, 0, Plat::kKeyPageUp, Plat::kKeyPageDown, Plat::kKeyUp, Plat::kKeyDown,
        Plat::kKeyLeft, Plat::kKeyRight, Plat::kKeySelect, 0, 0,
    };
    for (int i = 0; i < kKeySlots; ++i) {
        Keys[i].virtualKey = kVirtualKeys[i];
        // A slot with virtual key 0 is disabled: OnKeyDown never matches it and IsKeyDown reports
        // it as not held.
        Keys[i].enabled = kVirtualKeys[i] != 0;
    }
}

void CDeviceMgr::SetKeyLayout(int32_t layout)
{
    KeyLayout = layout;
    if (layout >= 0 && layout <= 3)
        g_layoutRow = layout;
    const uint32_t* row = kLayoutRows[g_layoutRow];
    for (uint32_t j = 0; j < 4; ++j) {
        // Layout 1: slot 7 raises kGameKeyLeft, and KeyIndex[9] becomes 0x407, so key index 9
        // (Left) is now carried by slot 7.
        Keys[7 + j].code = row[j];
        KeyIndex[row[j] & 0xFF] = kGameKeyUp + j;
    }
}

bool CDeviceMgr::OnKeyDown(int message, uint32_t virtualKey)
{
    if (message != Plat::kMsgKeyDown)
        return false;
    for (int i = 0; i < kKeySlots; ++i) {
        // The first enabled slot with this virtual key raises its code; any later match is
        // ignored.
        if (Keys[i].virtualKey == virtualKey && Keys[i].enabled) {
            KeySignal.Fire(Keys[i].code);
            return true;
        }
    }
    return false;
}

bool CDeviceMgr::IsKeyDown(int32_t index)
{
    // Callers pass a key index or a whole game key code: only its low byte counts.
    uint32_t i = static_cast<uint32_t>(index) & 0xFF;
    if (i >= kKeySlots)
        return false;
    // The lookup follows the layout: in layout 1, asking for index 9 (Left) checks slot 7's
    // virtual key.
    uint32_t slot = KeyIndex[i] & 0xFF;
    if (slot >= kKeySlots || Keys[slot].virtualKey == 0)
        return false;
    return Plat::IsKeyHeld(Keys[slot].virtualKey);
}

int32_t MainWndProc(int message, int32_t a, int32_t b)
{
    switch (message) {
    case Plat::kMsgDeactivate:
        InactiveFlag = 1;
        return 0;
    case Plat::kMsgActivate:
        InactiveFlag = 0;
        // Regaining focus queues the whole screen for repainting, once the device is fully set up.
        if (CDeviceMgr::DeviceReady && g_display)
            g_display->AddDirtyRect(g_display->GetScreenRect());
        return 0;
    case Plat::kMsgClose: {
        uint8_t allow = 1;
        CloseSignal.Fire(&allow);
        // Quit is requested only when the flag is still 1 after every handler has run.
        if (allow == 1)
            CoreRequestQuit();
        return 0;
    }
    case Plat::kMsgKeyDown:
        CDeviceMgr::OnKeyDown(message, static_cast<uint32_t>(a));
        return 0;
    case Plat::kMsgChar: {
        // A character the code page lacks arrives as '?', never as a stale byte.
        uint8_t byte = '?';
        Plat::UnicodeToCodePage(static_cast<uint32_t>(a), &byte);
        // The byte is widened as signed: 0xE9 arrives as -23.
        CharSignal.Fire(static_cast<int16_t>(static_cast<int8_t>(byte)));
        return 0;
    }
    case Plat::kMsgPenDown:
    case Plat::kMsgPenMove:
    case Plat::kMsgPenUp: {
        int32_t x = Cut12(a);
        int32_t y = Cut12(b);
        // Back to the panel's native orientation, with the metrics of this moment.
        int32_t cx = Plat::ScreenWidth();
        int32_t cy = Plat::ScreenHeight();
        int32_t nx = x, ny = y;
        switch (CDeviceMgr::SystemOrientation) {
        case 1:
            // Orientation 1 on a 240-wide screen: (10, 20) becomes (20, 229).
            nx = y;
            ny = cx - x - 1;
            break;
        case 2:
            nx = cx - x - 1;
            ny = cy - y - 1;
            break;
        case 4:
            nx = cy - y - 1;
            ny = x;
            break;
        default:
            break;
        }
        Point p(Cut12(nx), Cut12(ny));
        // The display then maps the panel point into the current mode's coordinates.
        if (g_display)
            g_display->MapPoint(p);
        // Pen move is chosen for any pen message other than down or up.
        CSignal<Point*>& signal = message == Plat::kMsgPenDown ? PenDownSignal
                                : message == Plat::kMsgPenUp   ? PenUpSignal
                                                               : PenMoveSignal;
        // Handlers get a pointer to this local point, which lives only until Fire returns.
        signal.Fire(&p);
        return 0;
    }
    default:
        return 0;
    }
}

bool PeekOneMessage()
{
    Plat::Message msg;
    if (!Plat::PeekMessage(&msg))
        return false;
    MainWndProc(msg.kind, msg.a, msg.b);
    return true;
}

void ErrorBox(const CString& text)
{
    Plat::ShowErrorBox("Error!", text.c_str());
}
