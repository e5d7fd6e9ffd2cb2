// The desktop back end: the device screen in an SDL window at a whole scale (or as large as a
// window made another size from outside holds it), the mouse as the stylus, PageUp, PageDown,
// the arrows and Enter as the hardware buttons. A desktop player turns no monitor: the window
// shows the program's picture upright, whichever way the program lays it on the panel, the
// mouse reports the point the stylus would, and an arrow presses the button that points its
// way on the turned device.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <cstdio>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/Platform.h"
#include "platform/common/CodePageText.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/ScreenTurn.h"
#include "platform/common/WindowFit.h"
#include "platform/sdl/Sdl.h"

namespace Plat {

namespace {

struct Desktop {
    int width = 240; // the screen's metrics
    int height = 320;
    int orientation = 0;
    int picture = -1; // how the program lays its picture on the panel; -1: as the system shows it
    bool videoUp = false;
    SDL_Window* window = nullptr;
    bool windowShown = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool penDown = false;
    MessageQueue queue;
    // Frame buffer: the native panel, a quarter turned against the metrics for 1 and 4.
    bool fbOpen = false;
    int fbWidth = 0;
    int fbHeight = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint32_t> shown; // the picture upright, as the texture holds it
};

Desktop g_desk;

int Picture() { return g_desk.picture >= 0 ? g_desk.picture : g_desk.orientation; }
// The panel: the metrics turned back by the system's orientation.
int PanelWidth() { return QuarterTurned(g_desk.orientation) ? g_desk.height : g_desk.width; }
int PanelHeight() { return QuarterTurned(g_desk.orientation) ? g_desk.width : g_desk.height; }
// The picture upright.
int PictureWidth() { return QuarterTurned(Picture()) ? PanelHeight() : PanelWidth(); }
int PictureHeight() { return QuarterTurned(Picture()) ? PanelWidth() : PanelHeight(); }

int VirtualKeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeySelect;
    default: return 0;
    }
}

// The panel's 5-6-5 colour as 8 bits a channel, each channel's top bits repeated below it,
// so that white stays white and a window shows the same values as a screenshot of the device.
uint32_t Expand565(uint16_t v)
{
    const uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

void Post(int kind, int32_t a = 0, int32_t b = 0) { g_desk.queue.Post(kind, a, b); }

// Window pixels to the screen pixels the system would report for that point of the picture;
// false in the bars beside it. The window's present size, whatever chose it.
bool ToScreen(int wx, int wy, int32_t* x, int32_t* y)
{
    int w = 0, h = 0, sx = 0, sy = 0;
    SDL_GetWindowSize(g_desk.window, &w, &h);
    const bool inside = WindowToScreen(w, h, Picture(), g_desk.orientation, PanelWidth(), PanelHeight(), wx, wy, &sx, &sy);
    *x = sx;
    *y = sy;
    return inside;
}

void Show()
{
    Desktop& d = g_desk;
    if (!d.renderer)
        return;
    SDL_RenderClear(d.renderer);
    int w = 0, h = 0;
    if (d.texture && SDL_GetRendererOutputSize(d.renderer, &w, &h) == 0) {
        const PictureRect r = FitPicture(w, h, PictureWidth(), PictureHeight());
        const SDL_Rect to{r.x, r.y, r.width, r.height};
        SDL_RenderCopy(d.renderer, d.texture, nullptr, &to);
    }
    SDL_RenderPresent(d.renderer);
}

// The upright picture at the largest whole scale that leaves the desktop some room, in a
// texture of its size; false when there is no texture.
bool FitWindow()
{
    Desktop& d = g_desk;
    const int width = PictureWidth(), height = PictureHeight();
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            usable = SDL_Rect{0, 0, mode.w, mode.h};
    }
    int scale = 1;
    while ((scale + 1) * width <= usable.w * 9 / 10 && (scale + 1) * height <= usable.h * 9 / 10)
        ++scale;
    SDL_SetWindowSize(d.window, width * scale, height * scale);
    SDL_SetWindowPosition(d.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!d.texture) {
        std::fprintf(stderr, "tarnvale: cannot make the screen texture: %s\n", SDL_GetError());
        return false;
    }
    d.shown.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    SDL_UpdateTexture(d.texture, nullptr, d.shown.data(), width * 4);
    Show();
    return true;
}

void Pump()
{
    if (!g_desk.videoUp)
        return;
    // Shown once the start-up has chosen its screen mode, so at the size it keeps.
    if (g_desk.window && !g_desk.windowShown) {
        SDL_ShowWindow(g_desk.window);
        g_desk.windowShown = true;
        Show();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Post(kMsgClose);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Post(kMsgActivate);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Post(kMsgDeactivate);
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Show();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                int32_t x, y;
                const bool onPicture = ToScreen(e.button.x, e.button.y, &x, &y);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The bars are no screen: the stylus touches down on the picture only, and is
                // lifted at its edge when let go beyond it.
                if (down == g_desk.penDown || (down && !onPicture))
                    break;
                g_desk.penDown = down;
                Post(down ? kMsgPenDown : kMsgPenUp, x, y);
            }
            break;
        case SDL_MOUSEMOTION:
            // A touch screen feels the stylus only while it touches.
            if (g_desk.penDown) {
                int32_t x, y;
                ToScreen(e.motion.x, e.motion.y, &x, &y);
                Post(kMsgPenMove, x, y);
            }
            break;
        case SDL_KEYDOWN:
            if (int vk = VirtualKeyOf(e.key.keysym.sym))
                Post(kMsgKeyDown, PictureArrowToPanel(Picture(), vk));
            break;
        case SDL_TEXTINPUT:
            for (const char* p = e.text.text; *p;)
                Post(kMsgChar, static_cast<int32_t>(NextUtf8(&p)));
            break;
        default:
            break;
        }
    }
}

} // namespace

// ---- Options ----

void SdlSetScreen(int width, int height)
{
    g_desk.width = width;
    g_desk.height = height;
}

void SdlSetOrientation(int orientation) { g_desk.orientation = orientation; }

bool SdlOpenDisplay()
{
    Desktop& d = g_desk;
    if (!d.videoUp) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "tarnvale: no display: %s\n", SDL_GetError());
            return false;
        }
        d.videoUp = true;
    }
    // A driver that shows nothing is fine when it was asked for, never as a fallback.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        std::fprintf(stderr, "tarnvale: no display (only SDL's \"%s\" driver started)\n", driver);
        return false;
    }
    return true;
}

void SdlShutdown()
{
    Desktop& d = g_desk;
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    if (d.renderer)
        SDL_DestroyRenderer(d.renderer);
    if (d.window)
        SDL_DestroyWindow(d.window);
    d.texture = nullptr;
    d.renderer = nullptr;
    d.window = nullptr;
    d.windowShown = false;
    if (d.videoUp)
        SDL_Quit();
    d.videoUp = false;
}

// ---- Time ----

// Like the device's tick count, milliseconds since the system started (not the program):
// a new timer's zero reference tick then lies a full period back, so it fires at once.
uint32_t TickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Screen ----

int ScreenWidth() { return g_desk.width; }
int ScreenHeight() { return g_desk.height; }
int DisplayOrientation() { return g_desk.orientation; }

bool CreateMainWindow(const char* title, int width, int height)
{
    Desktop& d = g_desk;
    if (d.window)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    if (!d.videoUp) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "tarnvale: no display: %s\n", SDL_GetError());
            return false;
        }
        d.videoUp = true;
    }
    // Hidden until the first frame: the screen mode chosen meanwhile may turn it.
    d.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (!d.window) {
        std::fprintf(stderr, "tarnvale: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
    if (!d.renderer)
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        std::fprintf(stderr, "tarnvale: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    return FitWindow();
}

void SetPictureOrientation(int orientation)
{
    Desktop& d = g_desk;
    if (orientation == d.picture)
        return;
    d.picture = orientation;
    if (d.window && FitWindow() && d.fbOpen)
        EndDraw();
}

bool OpenInput()
{
    if (!g_desk.videoUp)
        return false;
    SDL_StartTextInput();
    return true;
}

void CloseInput()
{
    if (g_desk.videoUp)
        SDL_StopTextInput();
}

bool PeekMessage(Message* msg)
{
    Pump();
    return g_desk.queue.Take(msg);
}

bool IsKeyHeld(int virtualKey)
{
    if (!g_desk.videoUp)
        return false;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode s) { return s < count && state[s] != 0; };
    // The arrow key that stands for this button with the picture upright.
    for (int arrow : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight})
        if (PictureArrowToPanel(Picture(), arrow) == virtualKey) {
            virtualKey = arrow;
            break;
        }
    switch (virtualKey) {
    case kKeyPageUp: return held(SDL_SCANCODE_PAGEUP);
    case kKeyPageDown: return held(SDL_SCANCODE_PAGEDOWN);
    case kKeyUp: return held(SDL_SCANCODE_UP);
    case kKeyDown: return held(SDL_SCANCODE_DOWN);
    case kKeyLeft: return held(SDL_SCANCODE_LEFT);
    case kKeyRight: return held(SDL_SCANCODE_RIGHT);
    case kKeySelect: return held(SDL_SCANCODE_RETURN) || held(SDL_SCANCODE_KP_ENTER);
    default: return false;
    }
}

// ---- Frame buffer ----

bool OpenFrameBuffer(FrameBufferInfo* info)
{
    Desktop& d = g_desk;
    if (!d.texture)
        return false;
    d.fbWidth = QuarterTurned(d.orientation) ? d.height : d.width;
    d.fbHeight = QuarterTurned(d.orientation) ? d.width : d.height;
    d.pixels.assign(static_cast<size_t>(d.fbWidth) * static_cast<size_t>(d.fbHeight), 0);
    d.fbOpen = true;
    info->format = kPixel565;
    info->width = d.fbWidth;
    info->height = d.fbHeight;
    info->xPitch = 2;
    info->yPitch = 2 * d.fbWidth;
    return true;
}

uint8_t* BeginDraw()
{
    if (!g_desk.fbOpen)
        return nullptr;
    return reinterpret_cast<uint8_t*>(g_desk.pixels.data());
}

void EndDraw()
{
    Desktop& d = g_desk;
    if (!d.fbOpen || !d.texture)
        return;
    const int cx = PictureWidth(), cy = PictureHeight();
    // Each pixel of the window takes the panel pixel the program laid there.
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            int nx, ny;
            ShownToPanel(Picture(), cx, cy, x, y, &nx, &ny);
            d.shown[static_cast<size_t>(y) * cx + x] = Expand565(d.pixels[static_cast<size_t>(ny) * d.fbWidth + nx]);
        }
    }
    SDL_UpdateTexture(d.texture, nullptr, d.shown.data(), cx * 4);
    Show();
}

void CloseFrameBuffer()
{
    g_desk.fbOpen = false;
    g_desk.pixels.clear();
}

// ---- Message box ----

void ShowErrorBox(const char* caption, const char* text)
{
    const std::string c = CodePageToUtf8String(caption);
    const std::string t = CodePageToUtf8String(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
}

} // namespace Plat
