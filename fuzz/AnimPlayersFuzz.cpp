// Steps arbitrary bytes as an animation ("ani") through both players: the animation item
// (looping, play-once, rewound, restarted) and the frame animation player with a movement,
// drawing and hit-testing after each step. The first 4 bytes choose positions and loops.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/TaskMgr.h"
#include "core/TimerTask.h"
#include "fuzz/HeapDisplay.h"
#include "ui/AnimItem.h"
#include "ui/FrameAnimation.h"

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
