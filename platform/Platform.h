#pragma once
// The handheld's services, as the engine uses them. Each back end (headless, desktop)
// implements the parts beyond the common POSIX ones. Plain types only: the engine
// above keeps its own strings and containers.

#include <cstddef>
#include <cstdint>

namespace Plat {

// ---- Folders and files (common) -------------------------------------------------

// Folder of the running executable, ending in '/'; empty when unknown.
const char* ExecutableDir();

// Tests and the headless runner point the data folder elsewhere. Null or "" clears it.
// The engine reads it through DataDirOverride() when it builds its data folder.
void SetDataDirOverride(const char* dir);
const char* DataDirOverride(); // null when not set

struct File; // a buffered file, like the C run-time's

File* FileOpen(const char* path, const char* mode); // modes "rb", "w+b", "r+b", "a", "ab", "wb"
size_t FileRead(void* buffer, size_t size, size_t count, File* f);
size_t FileWrite(const void* buffer, size_t size, size_t count, File* f);
bool FileSeek(File* f, int64_t offset, int origin); // 0 start, 1 current, 2 end
int64_t FileTell(File* f);                          // -1 on failure
bool FileFlush(File* f);
bool FileSync(File* f);                             // flushed and on the medium
bool FileClose(File* f);                            // true when every byte reached the file
bool FileDelete(const char* path);
bool FileRename(const char* from, const char* to); // replaces `to` atomically
bool FileExists(const char* path);

// Calls `fn` for every plain file of `dir` whose name ends in `suffix` (compared without
// regard to ASCII case), in ascending byte order of the names. Returns the count, -1 when
// the folder cannot be read.
int ListFiles(const char* dir, const char* suffix, void (*fn)(const char* name, void* ctx), void* ctx);

// ---- Time (per back end) ---------------------------------------------------------

// Milliseconds since an arbitrary start; wraps at 2^32 like the device's tick count.
uint32_t TickCount();
void Sleep(uint32_t ms);

// ---- Screen (per back end) -------------------------------------------------------

// The physical screen as the system reports it (its metrics), in pixels.
int ScreenWidth();
int ScreenHeight();
// The system's display orientation: 0, 1 (90 degrees), 2 (180) or 4 (270).
int DisplayOrientation();
// How the program lays its picture on the panel, in the same terms: the picture's pixel
// (x, y) is the panel pixel a system turned so would show at (x, y). The handheld's player
// turns the device to see it upright; a desktop window shows it upright instead. What the
// system reports (its orientation, metrics and stylus points) stays as it is.
void SetPictureOrientation(int orientation);

// The 16-bit frame buffer of the physical screen. Pixel (x, y) is at
// base + y * yPitch + x * xPitch (bytes; pitches may be negative).
enum PixelFormat { kPixel565 = 1, kPixel555 = 2 };
struct FrameBufferInfo {
    int format = 0;  // PixelFormat
    int width = 0;   // pixels
    int height = 0;
    int32_t xPitch = 0; // bytes between horizontally adjacent pixels
    int32_t yPitch = 0; // bytes between vertically adjacent pixels
};
bool OpenFrameBuffer(FrameBufferInfo* info); // false when the screen cannot be drawn
uint8_t* BeginDraw();                         // address of pixel (0, 0); null on failure
void EndDraw();                               // the drawn pixels become visible
void CloseFrameBuffer();

// ---- Main window and its messages (per back end) ---------------------------------

// What the window procedure is handed, one message at a time.
enum MessageKind {
    kMsgNone = 0,
    kMsgActivate,   // the window got the focus back
    kMsgDeactivate, // it lost the focus
    kMsgClose,      // the user asked to close the program
    kMsgKeyDown,    // a: virtual key (VirtualKey); a held key repeats as further key-downs
    kMsgChar,       // a: Unicode code point of one typed character
    kMsgPenDown,    // a, b: x, y in physical screen pixels (the screen's metrics)
    kMsgPenMove,    // only while the pen is down; moves are merged to the latest point
    kMsgPenUp,
};
struct Message {
    int kind = kMsgNone;
    int32_t a = 0;
    int32_t b = 0;
};

// Virtual key codes of the hardware buttons.
enum VirtualKey {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeySelect = 0x29, // the action button
};

// The one full-screen window; false when it cannot be created. It stays until exit.
bool CreateMainWindow(const char* title, int width, int height);
// The hardware buttons and typed characters start reaching the message queue.
bool OpenInput();
void CloseInput();
// Takes at most one message, never waits. False when the queue is empty.
bool PeekMessage(Message* msg);
// Whether the button of that virtual key is held down now.
bool IsKeyHeld(int virtualKey);

// A modal box with one OK button; it needs no window. Caption and text are in the
// system code page (below); the call returns when the user has closed the box.
void ShowErrorBox(const char* caption, const char* text);

// ---- Sound voices (per back end) -----------------------------------------------

// Independent output voices, like one waveform device each: a voice plays one PCM buffer
// straight from the caller's memory, which must stay valid until the buffer is done or
// the voice reset. Nothing calls back: the engine polls the done state once per frame.
constexpr int kVoiceCount = 12;
using VoiceHandle = uint32_t; // 0: no voice

struct WaveFormat {
    uint16_t channels = 0;       // 1 or 2
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;  // 8 (unsigned samples) or 16 (signed, little-endian)
};

enum WaveBufferFlag : uint32_t {
    kWaveDone = 1,     // played to its end, or returned by a reset
    kWavePrepared = 2, // between VoicePrepare and VoiceUnprepare
};
struct WaveBuffer {
    const uint8_t* data = nullptr;
    uint32_t length = 0; // bytes
    uint32_t flags = 0;  // WaveBufferFlag; kept by the calls below
};

// False, handle 0, when no voice is left or the format cannot be played.
bool VoiceOpen(VoiceHandle* voice, const WaveFormat& format);
bool VoicePrepare(VoiceHandle voice, WaveBuffer* buffer);
// Starts the buffer from its beginning (again, once it is done); its done flag clears.
bool VoiceWrite(VoiceHandle voice, WaveBuffer* buffer);
// Whether the buffer last written has finished; sets its kWaveDone flag when it has.
bool VoicePollDone(VoiceHandle voice, WaveBuffer* buffer);
// Left volume in the low 16 bits, right in the high 16; 0xFFFF is full.
bool VoiceSetVolume(VoiceHandle voice, uint32_t volume);
bool VoicePause(VoiceHandle voice);
// Ends playback: the buffer is returned done.
bool VoiceReset(VoiceHandle voice);
// False while the buffer still plays.
bool VoiceUnprepare(VoiceHandle voice, WaveBuffer* buffer);
// False while a prepared buffer is still attached.
bool VoiceClose(VoiceHandle voice);

// ---- Text (common) -----------------------------------------------------------------

// The system code page: single bytes, Windows-1252. False, `byte` untouched, when the
// character has no byte there.
bool UnicodeToCodePage(uint32_t codePoint, uint8_t* byte);
uint32_t CodePageToUnicode(uint8_t byte); // 0xFFFD for the five unused bytes
// Code-page text converted to UTF-8 into `out` (size bytes, always terminated); returns
// the length written.
size_t CodePageToUtf8(const char* text, char* out, size_t size);
// Decodes one UTF-8 character at *text and moves past it; 0xFFFD for a broken sequence.
uint32_t NextUtf8(const char** text);

} // namespace Plat

// The program's entry, called by the back end's main() with the module instance.
int WinMain(void* instance);
// Set by WinMain when the start-up failed: main() then exits with 1.
extern uint8_t StartupFailed;
