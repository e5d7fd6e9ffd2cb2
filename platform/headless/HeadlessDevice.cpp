// The virtual device: screen metrics, window, message queue, keys, frame buffer and boxes.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <png.h>

#include "platform/Platform.h"
#include "platform/common/CodePageText.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/ScreenTurn.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

namespace Plat {

namespace {

// All device state sits in one value, so HeadlessResetDevice restores every default by assigning a
// fresh Device; the default is a 240 by 320 screen in the 565 pixel format.
struct Device {
    int width = 240;
    int height = 320;
    int orientation = 0;
    int picture = 0; // as the program last told it
    int format = kPixel565;
    bool mirrorX = false;
    bool mirrorY = false;
    bool refuseWindow = false;
    bool refuseFrameBuffer = false;
    bool window = false;
    bool input = false;
    // Filled by HeadlessPost, and through it by the script player, and drained one message per
    // PeekMessage.
    MessageQueue queue;
    // A set, so holding a key twice needs only one release.
    std::set<int> held;
    // Frame buffer
    bool fbOpen = false;
    int fbWidth = 0;
    int fbHeight = 0;
    // Two bytes per pixel, fbWidth * fbHeight * 2 in all, in panel order before mirroring is
    // undone.
    std::vector<uint8_t> pixels;
    // Counts EndDraw calls made while the frame buffer is open; closing it does not reset the
    // count.
    int presents = 0;
    std::vector<HeadlessBox> boxes;
    bool echo = false;
};

Device g_device;

// Byte offset of pixel (x, y) from the start of the memory block.
size_t Offset(int x, int y)
{
    const Device& d = g_device;
    // Mirroring flips the logical coordinate: with mirrorX on a 240-wide buffer x = 0 maps to
    // column 239, so Offset(0, 0) is byte 478.
    int col = d.mirrorX ? d.fbWidth - 1 - x : x;
    int row = d.mirrorY ? d.fbHeight - 1 - y : y;
    return (static_cast<size_t>(row) * static_cast<size_t>(d.fbWidth) + static_cast<size_t>(col)) * 2;
}

} // namespace

void HeadlessResetDevice()
{
    g_device = Device();
}

// ---- Screen ----

int ScreenWidth() { return g_device.width; }
int ScreenHeight() { return g_device.height; }
int DisplayOrientation() { return g_device.orientation; }
// The device shows the panel as the system does; its shots too.
void SetPictureOrientation(int orientation) { g_device.picture = orientation; }
int HeadlessPictureOrientation() { return g_device.picture; }

void HeadlessSetScreen(int width, int height)
{
    g_device.width = width;
    g_device.height = height;
}

void HeadlessSetOrientation(int orientation) { g_device.orientation = orientation; }
void HeadlessSetPixelFormat(int format) { g_device.format = format; }

void HeadlessSetMirror(bool xBackwards, bool yBackwards)
{
    g_device.mirrorX = xBackwards;
    g_device.mirrorY = yBackwards;
}

void HeadlessRefuseWindow(bool refuse) { g_device.refuseWindow = refuse; }
void HeadlessRefuseFrameBuffer(bool refuse) { g_device.refuseFrameBuffer = refuse; }
bool HeadlessHasWindow() { return g_device.window; }
bool HeadlessInputOpen() { return g_device.input; }

// ---- Window and messages ----

bool CreateMainWindow(const char*, int, int)
{
    // Title and size are ignored; only the refusal switch decides.
    if (g_device.refuseWindow)
        return false;
    g_device.window = true;
    return true;
}

bool OpenInput()
{
    g_device.input = true;
    return true;
}

void CloseInput() { g_device.input = false; }

void HeadlessPost(int kind, int32_t a, int32_t b) { g_device.queue.Post(kind, a, b); }

int HeadlessPendingMessages() { return g_device.queue.Size(); }

bool PeekMessage(Message* msg)
{
    // Each poll runs one script step first, so every PeekMessage counts as one frame and may
    // return the message that step just posted.
    HeadlessScriptStep();
    return g_device.queue.Take(msg);
}

void HeadlessSetKeyHeld(int virtualKey, bool held)
{
    if (held)
        g_device.held.insert(virtualKey);
    else
        g_device.held.erase(virtualKey);
}

bool IsKeyHeld(int virtualKey) { return g_device.held.count(virtualKey) != 0; }

// ---- Frame buffer ----

bool OpenFrameBuffer(FrameBufferInfo* info)
{
    Device& d = g_device;
    if (d.refuseFrameBuffer || d.width <= 0 || d.height <= 0)
        return false;
    // A quarter-turned orientation swaps the sides: a 240 by 320 screen gives a 320 by 240 buffer,
    // cleared to zero.
    d.fbWidth = QuarterTurned(d.orientation) ? d.height : d.width;
    d.fbHeight = QuarterTurned(d.orientation) ? d.width : d.height;
    d.pixels.assign(static_cast<size_t>(d.fbWidth) * static_cast<size_t>(d.fbHeight) * 2, 0);
    d.fbOpen = true;
    info->format = d.format;
    info->width = d.fbWidth;
    info->height = d.fbHeight;
    // Negative pitches let the program walk a mirrored buffer from its logical origin; for a
    // 240-wide buffer yPitch is 480 or -480 bytes.
    info->xPitch = d.mirrorX ? -2 : 2;
    info->yPitch = (d.mirrorY ? -2 : 2) * d.fbWidth;
    return true;
}

uint8_t* BeginDraw()
{
    if (!g_device.fbOpen)
        return nullptr;
    // Returns the logical origin, which with mirroring is not the first byte, so writes stepped by
    // the reported pitches stay inside the vector.
    return g_device.pixels.data() + Offset(0, 0);
}

void EndDraw()
{
    if (g_device.fbOpen)
        ++g_device.presents;
}

void CloseFrameBuffer()
{
    g_device.fbOpen = false;
    // Dropping the pixels makes HeadlessPixel, the change scan and the PNG writer see an empty
    // device.
    g_device.pixels.clear();
    g_device.fbWidth = 0;
    g_device.fbHeight = 0;
}

bool HeadlessFrameBufferOpen() { return g_device.fbOpen; }
int HeadlessFrameWidth() { return g_device.fbWidth; }
int HeadlessFrameHeight() { return g_device.fbHeight; }
int HeadlessPresents() { return g_device.presents; }

uint16_t HeadlessPixel(int x, int y)
{
    const Device& d = g_device;
    // Coordinates are the program's own; Offset applies the same mirroring as the writes, so reads
    // match. Out of range gives 0, the same as a black pixel.
    if (!d.fbOpen || x < 0 || y < 0 || x >= d.fbWidth || y >= d.fbHeight)
        return 0;
    uint16_t v;
    std::memcpy(&v, d.pixels.data() + Offset(x, y), 2);
    return v;
}

// Swaps the buffer's sides back so width and height are as a viewer of the turned panel sees them.
int HeadlessShownWidth() { return QuarterTurned(g_device.orientation) ? g_device.fbHeight : g_device.fbWidth; }
int HeadlessShownHeight() { return QuarterTurned(g_device.orientation) ? g_device.fbWidth : g_device.fbHeight; }

uint16_t HeadlessShownPixel(int x, int y)
{
    const int cx = HeadlessShownWidth(), cy = HeadlessShownHeight();
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return 0;
    int px, py;
    // ShownToPanel maps the viewer's coordinate to the panel coordinate for the current
    // orientation.
    ShownToPanel(g_device.orientation, cx, cy, x, y, &px, &py);
    return HeadlessPixel(px, py);
}

const std::vector<uint8_t>& HeadlessFrameBytes() { return g_device.pixels; }

bool HeadlessShownChange(const std::vector<uint8_t>& earlier, int* left, int* top, int* right, int* bottom)
{
    const Device& d = g_device;
    // A snapshot of another size, e.g. taken before the buffer was reopened, or an unchanged one,
    // reports no change.
    if (earlier.size() != d.pixels.size() || earlier == d.pixels)
        return false;
    const int cx = HeadlessShownWidth(), cy = HeadlessShownHeight();
    *left = cx;
    *top = cy;
    *right = -1;
    *bottom = -1;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            int px, py;
            ShownToPanel(d.orientation, cx, cy, x, y, &px, &py);
            const size_t at = Offset(px, py);
            if (std::memcmp(earlier.data() + at, d.pixels.data() + at, 2) == 0)
                continue;
            *left = x < *left ? x : *left;
            *right = x > *right ? x : *right;
            *top = y < *top ? y : *top;
            *bottom = y;
        }
    // True exactly when at least one pixel differs.
    return *right >= 0;
}

bool HeadlessWritePng(const char* path)
{
    const Device& d = g_device;
    if (!d.fbOpen || !path)
        return false;
    FILE* fp = std::fopen(path, "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(fp);
        return false;
    }
    // The image is the shown picture, turned as a viewer sees it, not the raw panel layout.
    const int width = HeadlessShownWidth(), height = HeadlessShownHeight();
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng jumps back here on any later error, so the struct and the file are released on that
    // path too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t v = HeadlessShownPixel(x, y);
            int r, g, b;
            // Any format other than 555 is read as 565. Each channel widens to 8 bits by repeating
            // its top bits: 5-bit 31 gives (31 << 3) | (31 >> 2) = 255, 6-bit 63 gives (63 << 2) |
            // (63 >> 4) = 255, and 0 stays 0.
            if (d.format == kPixel555) {
                r = (v >> 10) & 0x1F;
                g = (v >> 5) & 0x1F;
                b = v & 0x1F;
                g = (g << 3) | (g >> 2);
            } else {
                r = (v >> 11) & 0x1F;
                g = (v >> 5) & 0x3F;
                b = v & 0x1F;
                g = (g << 2) | (g >> 4);
            }
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>((r << 3) | (r >> 2));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(g);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failing close, such as a failed final flush, counts as a failed write.
    return std::fclose(fp) == 0;
}

// ---- Message boxes ----

void ShowErrorBox(const char* caption, const char* text)
{
    // Null texts become empty strings; every box is recorded and printed only when echo is on.
    HeadlessBox box{caption ? caption : "", text ? text : ""};
    if (g_device.echo) {
        // Output is one UTF-8 line per box: CR LF, a lone CR and a lone LF each become a literal
        // backslash-n, so "a\r\nb" prints as a\nb.
        const std::string text8 = CodePageToUtf8String(box.text.c_str());
        std::string line = "box: " + CodePageToUtf8String(box.caption.c_str()) + ": ";
        for (const char* p = text8.c_str(); *p; ++p) {
            if (*p == '\r' && p[1] == '\n')
                continue; // CR LF is one line break
            if (*p == '\n' || *p == '\r')
                line += "\\n";
            else
                line += *p;
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    g_device.boxes.push_back(std::move(box));
}

const std::vector<HeadlessBox>& HeadlessBoxes() { return g_device.boxes; }
void HeadlessEchoBoxes(bool echo) { g_device.echo = echo; }

} // namespace Plat
