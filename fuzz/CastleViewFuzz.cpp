// Shows arbitrary bytes as a castle record in the castle view (fixture pictures and a font
// present), draws it onto a small canvas and taps it at pen points cut from the rest of the
// bytes. Every tap must give one of the view's hint keys and an anchor inside the parts the
// view draws. The record is read as the saves store it (22 bytes); its catapult count,
// condition and building bytes are taken as they come.
// Input: bytes 0..21 the castle record, byte 22 the view's width (16..271) and the rest pen
// points, two bytes each.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeapDisplay.h"
#include "gamewidgets/CastleView.h"
#include "tools/SpriteEncoder.h"
#include "world/Castle.h"

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "castle view: %s\n", what);
        abort();
    }
}

std::string Picture(int w, int h, uint8_t colour)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    p.index.assign(size_t(w * h), colour);
    p.opaque.assign(size_t(w * h), 1);
    std::string out, error;
    Check(Sprites::BuildImage(p, {0xFE, 0, 0}, out, error), "fixture picture");
    return out;
}

bool Setup()
{
    const std::string dir = FuzzSupport::MakeDataDir("fuzz-castle-view");
    std::vector<PackBuilder::Item> items;
    int colour = 20;
    for (const char* name : {"CastleOps", "Castle", "CastleMoat", "Capital", "CapitalMoat", "CastleCatap1",
                             "CastleCatap2", "CastleCatap3", "CastleCatap4", "CastleFWall", "CastleMarket",
                             "CastleTavern", "CastleBank", "CastleGuard1", "CaslMtlMine", "CaslStnMine"})
        items.push_back({std::string("Images/Icons/") + name + ".img", Picture(6 + colour % 7, 8 + colour % 5, uint8_t(colour++))});
    FuzzSupport::MountPack(dir, "base.pak", items);
    atexit([] {
        FontList.RemoveAll();
        CResourceMgr::DoneGeneric();
    });
    static std::string font = {8, 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        font += char(c == ' ' ? 4 : 5);
        font.append(8, char(c == ' ' ? 0 : 31));
    }
    FontData data;
    return MakeFontData(reinterpret_cast<const uint8_t*>(font.data()), uint16_t(font.size()), data) &&
           FontList.Append(data);
}

bool KnownKey(const CString& text)
{
    for (const char* key : {"HintCaslType", "HintCaslStatus", "DescCatapult", "DescWalls", "DescMarket", "DescBank",
                            "DescMetlMine", "DescStonMine", "HintCaslNone"})
        if (text == CString(key))
            return true;
    return false;
}

} // namespace

// The view stands alone here: no window manager, so no screen window.
CWindow* CreateScreenWnd() { return nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeapDisplay display;
    static CCanvas canvas;
    static bool ready = Setup() && canvas.Create(280, 40, DefaultPixelFormat);
    if (!ready || size < 23)
        return 0;
    CCastle castle;
    CMemReader reader(data, 22);
    castle.Serialize(reader); // a damaged record shows what was read before the damage
    const int32_t w = 16 + data[22];

    CCastleView view(nullptr, CString(), false);
    view.SetRect(Rect(0, 0, w - 1, 29), false);
    view.Show(true, false);
    for (const CCastle* shown : {&castle, static_cast<const CCastle*>(nullptr)}) {
        view.SetCastle(shown);
        view.MeasureSize();
        view.Paint(Rect(0, 0, w - 1, 29));
        view.Draw(canvas, 0, 0);
        for (size_t i = 23; i + 1 < size; i += 2) {
            Point p(int32_t(data[i]) - 8, int32_t(data[i + 1] & 63) - 8);
            view.HitHint(p);
            Check(KnownKey(view.GetHintPart()->Text), "hint key");
            // Anchors are zone centres inside the drawn parts, or the view's centre.
            if (shown)
                Check(p.GetX() >= 0 && p.GetX() <= view.GetWidth() && p.GetY() >= 0 && p.GetY() <= 2 * view.RowHeight(),
                      "anchor in the drawn parts");
            else
                Check(p.GetX() == w / 2 && p.GetY() == 15, "anchor at the centre");
        }
    }
    return 0;
}
