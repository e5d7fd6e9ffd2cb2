#pragma once
// Controls of the headless back end: the virtual device that tests and scripts drive.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace Plat {

// Back to a fresh device: clock at 0, no data-folder override, a 240x320 portrait screen
// in 565 with orientation 0, no window, no frame buffer, no queued message, no held key,
// no recorded box, no script, every sound voice closed.
void HeadlessReset();

// The virtual clock: TickCount() reads it, Sleep() advances it without waiting.
void HeadlessSetTicks(uint32_t ticks);
void HeadlessAdvance(uint32_t ms);

// ---- The simulated device ---------------------------------------------------------

// The screen as the system reports it (its metrics), in pixels.
void HeadlessSetScreen(int width, int height);
// The system's display orientation (0, 1, 2 or 4). With 1 or 4 the frame buffer is the
// native panel, turned a quarter against the metrics.
void HeadlessSetOrientation(int orientation);
// What the program last told of its picture's turn (SetPictureOrientation); 0 at the reset.
// It changes nothing the device shows.
int HeadlessPictureOrientation();
void HeadlessSetPixelFormat(int format); // kPixel565 or kPixel555
// Negative pitches: the frame buffer's rows and/or columns run backwards in memory.
void HeadlessSetMirror(bool xBackwards, bool yBackwards);
// Make the next window creation or frame-buffer open fail.
void HeadlessRefuseWindow(bool refuse);
void HeadlessRefuseFrameBuffer(bool refuse);
bool HeadlessHasWindow();
bool HeadlessInputOpen();

// ---- Messages and keys --------------------------------------------------------------

// Queues a message (MessageKind) for the window procedure; a pen move right after a
// queued pen move replaces it, as the system merges them.
void HeadlessPost(int kind, int32_t a = 0, int32_t b = 0);
int HeadlessPendingMessages();
void HeadlessSetKeyHeld(int virtualKey, bool held);

// ---- The frame buffer -------------------------------------------------------------

bool HeadlessFrameBufferOpen();
int HeadlessFrameWidth(); // 0 while closed
int HeadlessFrameHeight();
uint16_t HeadlessPixel(int x, int y); // pixel (x, y) of the frame buffer; 0 outside
// The screen as the system shows it (turned by the display orientation, the way the screen's
// metrics and stylus points run): its size, and the pixel at (x, y); 0 outside.
int HeadlessShownWidth();
int HeadlessShownHeight();
uint16_t HeadlessShownPixel(int x, int y);
int HeadlessPresents(); // EndDraw calls since the reset
// The frame buffer's bytes as they lie in memory (empty while closed), to be copied and held
// against the screen later.
const std::vector<uint8_t>& HeadlessFrameBytes();
// Whether the frame buffer differs from such a copy of it (of the same size); when it does,
// the smallest rectangle of the screen as the system shows it holding every changed pixel,
// inclusive.
bool HeadlessShownChange(const std::vector<uint8_t>& earlier, int* left, int* top, int* right, int* bottom);
// The screen as the system shows it, as an 8-bit RGB PNG; false when the frame buffer is
// closed or the file cannot be written.
bool HeadlessWritePng(const char* path);

// ---- Message boxes ----------------------------------------------------------------

struct HeadlessBox {
    std::string caption; // as given, in the system code page
    std::string text;
};
// Every box shown since the reset, in order; each was answered at once.
const std::vector<HeadlessBox>& HeadlessBoxes();
// Also print each box on standard output as "box: CAPTION: TEXT" (UTF-8, line breaks as \n).
void HeadlessEchoBoxes(bool echo);

// ---- Sound voices -------------------------------------------------------------------

// What one voice (handle 1 to kVoiceCount) is doing. A written buffer plays for its
// samples' length of virtual time; paused, it never ends.
struct HeadlessVoiceInfo {
    bool open = false;
    bool playing = false; // written, not paused, not yet at its end
    bool paused = false;
    WaveFormat format;
    const uint8_t* data = nullptr; // of the prepared buffer
    uint32_t length = 0;
    uint32_t volume = 0xFFFFFFFF;  // as last set: left low 16 bits, right high 16
    int writes = 0;                // since the voice was opened
};
HeadlessVoiceInfo HeadlessVoice(VoiceHandle voice);
int HeadlessOpenVoices();
// Make the next opens, writes or closes fail, until switched off.
void HeadlessRefuseVoiceOpen(bool refuse);
void HeadlessRefuseVoiceWrite(bool refuse);
void HeadlessRefuseVoiceClose(bool refuse);
// Every voice closed, nothing refused (also part of HeadlessReset).
void HeadlessResetAudio();

// ---- Scripts ------------------------------------------------------------------------

struct ScriptCommand {
    enum Op { kFrames, kTap, kDown, kMove, kUp, kKey, kHold, kRelease, kChar, kClose, kDeactivate, kActivate, kShot };
    Op op = kFrames;
    int32_t a = 0; // frames; x; virtual key; code point
    int32_t b = 0; // y
    std::string file;
    int line = 0;
};

// Reads a script: one command a line, '#' starts a comment. False with `error` set to
// "line N: ..." for the first line it cannot read.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// From now on the device plays the script, feeding the queue as the program takes its
// messages: each frame delivers one queued message, or else runs the next commands (input
// commands queue their messages, `frames N` lets N frames pass). `hold` queues a key-down
// and, until `release`, repeats it as a desktop does: the first repeat 660 ms after the
// press, then one every 40 ms, at most one a frame. Once the script is done, a close request
// is queued every frame; after 1,000 of them `giveUp` is called (the runner exits with 3). A
// `shot` that cannot be written is reported on standard error.
void HeadlessRunScript(const std::vector<ScriptCommand>& commands, void (*giveUp)());
bool HeadlessScriptDone();
int HeadlessFailedShots();
// A check run after every `shot` (kept across scripts until the reset): false with its
// reason counts as a failed check, reported on standard error as "line N: FILE: REASON".
void HeadlessSetShotCheck(bool (*check)(std::string* reason));
int HeadlessFailedChecks();
// A check run at the start of every frame, so on the screen the frame before left (kept
// across scripts until the reset): false with its reason counts as a failed check, reported
// on standard error as "frame N (script line L): REASON", the first ten of them in a run.
void HeadlessSetFrameCheck(bool (*check)(std::string* reason));
// Counts and reports a failed check of the frame under way (the one that presented what it
// checks), as the frame check's are.
void HeadlessFrameFailed(const std::string& reason);
// Frames begun since the reset: the PeekMessage calls, one each engine frame.
int HeadlessFrames();
// What a `shot` also writes beside its picture, to the file named as the shot with ".txt"
// in place of a ".png" ending (kept across scripts until the reset): tests recognise a
// screen by what it shows rather than by its pixels.
void HeadlessSetShotNote(std::string (*note)());

} // namespace Plat
