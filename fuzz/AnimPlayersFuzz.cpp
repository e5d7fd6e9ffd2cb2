// Steps arbitrary bytes as an animation ("ani") through both players: the animation item
// (looping, play-once, rewound, restarted) and the frame animation player with a movement,
// drawing and hit-testing after each step. The first 4 bytes choose positions and loops.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Canvas.h"
#include "core/Display.h"
#include "core/Drawing.h"
#include "core/TaskMgr.h"
#include "core/TimerTask.h"
#include "ui/AnimItem.h"
#include "ui/FrameAnimation.h"

namespace {

// Only what off-screen canvases need: heap surfaces.
class HeapDisplay : public CDisplay {
public:
    bool Open() override { return true; }
    void Close() override {}
    bool CreateSurface(Surface& s) override
    {
        s.origin = 0;
        s.bytesPerRow = uint16_t(s.extent.Width());
        s.pixels = static_cast<uint8_t*>(calloc(size_t(s.extent.Width()) * size_t(s.extent.Height()), 1));
        return s.pixels != nullptr;
    }
    bool FreeSurface(Surface& s) override
    {
        free(s.pixels);
        s.pixels = nullptr;
        return true;
    }
    void Blit(Surface&, const Surface&, const Rect&, const Point&) override {}
    void Present(const Rect&) override {}
    void DriverSetPalette(int32_t, int32_t, const PaletteEntry*) override {}
    bool DriverSetMode(const DisplayMode&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeapDisplay display;
    static CCanvas canvas;
    static bool ready = CTaskMgr::Init() && canvas.Create(64, 48, DefaultPixelFormat);
    if (!ready || size < 4 || size - 4 > 0xFFFF)
        return 0;
    const int8_t x = int8_t(data[0]), y = int8_t(data[1]);
    const uint8_t loops = data[2] & 7, played = data[3] & 3;
    size -= 4;
    uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(bytes, data + 4, size);
    AnimData anim;
    if (MakeAnimData(CDataBlock(bytes, uint32_t(size)), anim)) {
        CAnimItem item(anim, 40, 30);
        item.SyncTimer();
        CFrameAnimation player{CString()};
        player.SetPosition(Point(x, y));
        player.SetTarget(Point(-y, x));
        player.SetMoveLoops(loops);
        if (player.SetFrames(anim))
            player.Play(played);
        for (int i = 0; i < 600; ++i) {
            item.Step();
            player.Step();
            item.Draw(canvas, x, y);
            player.Draw(canvas);
            player.HitTest(Point(x + i % 20, y + i % 13));
            if (i == 300) {
                item.Rewind();
                item.SetAttribute("hspace", "3");
                item.SyncTimer();
                item.Resume();
            }
        }
    }
    free(bytes);
    return 0;
}
