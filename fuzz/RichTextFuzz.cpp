// Lays arbitrary bytes out as marked-up text in a small rich-text view (fonts, pictures, an
// icon, a unit icon and an animation present), shows every page, draws it onto a small canvas
// and steps the animations. Every page must hold lines, every placed element a size, and the
// page sizes must stay within the view's reach.
// Input: byte 0 the view's width (8..135), byte 1 its height (4..67), byte 2 the font (low 2
// bits) and the vertical alignment (next 2); the rest is the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/TaskMgr.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeapDisplay.h"
#include "platform/headless/Headless.h"
#include "tools/SpriteEncoder.h"
#include "ui/WindowMgr.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "rich text: %s\n", what);
        abort();
    }
}

std::string Picture(int w, int h, uint8_t colour, bool anim, int frames = 1)
{
    std::vector<Sprites::Picture> pictures;
    for (int i = 0; i < frames; ++i) {
        Sprites::Picture p;
        p.width = w;
        p.height = h;
        p.index.assign(size_t(w * h), uint8_t(colour + i));
        p.opaque.assign(size_t(w * h), 1);
        pictures.push_back(p);
    }
    std::string out, error;
    bool built;
    if (anim) {
        Sprites::AnimOptions options;
        options.palette = 0xFE;
        options.rate = 100;
        options.loopFrame = 0;
        built = Sprites::BuildAnimation(pictures, options, out, error);
    } else {
        built = Sprites::BuildImage(pictures[0], {0xFE, 0, 0}, out, error);
    }
    Check(built, "fixture picture");
    return out;
}

// Codes 32..127, `height` high, each glyph `advance` wide but the blank `space`.
void AddFont(uint8_t height, uint8_t advance, uint8_t space)
{
    static std::vector<std::string> keep; // font records point into their bytes
    std::string f = {char(height), 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        const uint8_t a = c == ' ' ? space : advance;
        f += char(a);
        f.append(height, char(c == ' ' ? 0 : (1u << a) - 1));
    }
    keep.push_back(f);
    FontData font;
    Check(MakeFontData(reinterpret_cast<const uint8_t*>(keep.back().data()), uint16_t(f.size()), font) &&
              FontList.Append(font),
          "fixture font");
}

bool Setup()
{
    const std::string dir = FuzzSupport::MakeDataDir("fuzz-rich-text");
    FuzzSupport::MountPack(dir, "base.pak",
                           {{"Images/Btn/Ok.img", Picture(10, 4, 13, false)},
                            {"Images/Icons/gold.img", Picture(7, 10, 19, false)},
                            {"Objects/Units/Knight/Icon_l.img", Picture(14, 20, 22, false)},
                            {"Ani/Spin.ani", Picture(6, 6, 1, true, 3)}});
    atexit([] {
        FontList.RemoveAll();
        CResourceMgr::DoneGeneric();
    });
    AddFont(8, 5, 4);
    AddFont(10, 3, 2);
    AddFont(6, 1, 1);
    return CTaskMgr::Init();
}

} // namespace

// The view stands alone here: no window manager, so no screen window.
CWindow* CreateScreenWnd() { return nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeapDisplay display;
    static CCanvas canvas;
    static bool ready = Setup() && canvas.Create(160, 80, DefaultPixelFormat);
    if (!ready || size < 3 || size - 3 > 0xFFFF)
        return 0;
    const int32_t w = 8 + (data[0] & 127), h = 4 + (data[1] & 63);
    const CString text(reinterpret_cast<const char*>(data + 3), int32_t(size - 3));

    CRichTextView view(nullptr, CString(), false);
    view.SetRect(Rect(0, 0, w - 1, h - 1), false);
    view.SetFont(data[2] & 3, false);
    view.SetVAlign(1 + (data[2] >> 2 & 3) % 3, false);
    view.Show(true, false);
    view.SetText(text, false);

    const int32_t pages = view.GetPageCount();
    Check(text.IsEmpty() ? pages == 0 : pages >= 1, "page count");
    Check(view.GetCurrentPage() == (pages ? 0 : -1), "current page");
    for (int32_t p = 0; p < pages; ++p) {
        view.SetPage(p, true);
        Check(view.GetCurrentPage() == p, "page shown");
        const CRichTextPage& page = *view.GetPage(p);
        Check(page.GetLineCount() >= 1, "page without lines");
        for (int32_t i = 0; i < page.GetLineCount(); ++i) {
            const CRichTextLine& line = *page.GetLine(i);
            for (int32_t e = 0; e < line.GetElementCount(); ++e)
                Check(line.GetElement(e)->HasAreaWidth() && line.GetElement(e)->HasAreaHeight(), "unsized element");
        }
        Check(view.PageWidth() >= 0 && view.PageHeight() >= 0, "page size");
        view.DrawPage(canvas, int32_t(data[0] % 40) - 20, int32_t(data[1] % 20) - 10);
        for (int i = 0; i < 4; ++i) {
            Plat::HeadlessAdvance(50);
            CTaskMgr::Update();
        }
    }
    view.SetPage(pages, false); // past the end: nothing
    view.Show(false, false);
    view.SetRect(Rect(0, 0, w + 7, h - 1), false); // a new size lays out again
    Check(view.GetCurrentPage() == (view.GetPageCount() ? 0 : -1), "relaid out");
    return 0;
}
