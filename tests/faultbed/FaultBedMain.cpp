// tarnvale-headless-faults: the headless program with one known fault planted, for the tests of
// its per-frame check (--check-repaint-frames). Built with the tests only; the faults live here.
//
//   tarnvale-headless-faults --plant none|late|queued|drawn [the headless program's options]
//
// At frame kShowFrame a patch of one colour comes up at the screen's top left corner, painted
// as any window is. At frame kPlantFrame:
//   late    the patch changes colour before the present, and its repaint is queued only by a
//           task after it: that frame presents the old colour.
//   queued  the patch changes colour before the present and queues its repaint at once, after
//           the frame's paints: the frame presents it still queued.
//   drawn   a picture is drawn straight onto the screen between two presents.
//   none    the patch alone, which every check must pass.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "core/CanvasHolder.h"
#include "core/Core.h"
#include "core/Delegate.h"
#include "core/TaskMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "ui/Interface.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

namespace {

const int kShowFrame = 5;
const int kPlantFrame = 10;
const Rect kPatch(8, 8, 39, 23);
const uint8_t kFirstColour = 16, kSecondColour = 7;

enum class Fault { kNone, kLate, kQueued, kDrawn };
Fault g_fault = Fault::kNone;

class CPatchWnd : public CWindow, public CCanvasHolder {
public:
    explicit CPatchWnd(CWindow* parent) : CWindow(parent, UnsetRect, CString(), false)
    {
        SetRect(kPatch, false);
        Show(true, true);
    }
    ~CPatchWnd() override { Teardown(); }

    void* GetInterface(int id) override
    {
        if (id == kIdWindow)
            return static_cast<CWindow*>(this);
        if (id == kIdCanvasHolder)
            return static_cast<CCanvasHolder*>(this);
        return nullptr;
    }
    void Paint(const Rect& dirty) override { m_canvas.FillRect(dirty, colour); }
    void OnLayout() override
    {
        CWindow::OnLayout();
        Attach(GetWindowRect());
    }

    uint8_t colour = kFirstColour;
};

CPatchWnd* g_patch = nullptr; // the screen window deletes it with itself

// Runs after the frame's present, as the timers do.
class CLateRepaint : public CTask {
public:
    void Update() override
    {
        if (g_fault == Fault::kLate && Plat::HeadlessFrames() == kPlantFrame && g_patch)
            g_patch->Invalidate(UnsetRect, true);
    }
};

// The frame's own work (the window manager's paints), then the planted change, before the present.
class CAfterPaints : public CDelegate<> {
public:
    explicit CAfterPaints(CDelegate<>* inner) : m_inner(inner) {}
    ~CAfterPaints() override { delete m_inner; }

    int32_t Invoke() override
    {
        const int32_t result = InvokeDelegate(m_inner);
        if (Plat::HeadlessFrames() == kPlantFrame && g_patch) {
            if (g_fault == Fault::kLate)
                g_patch->colour = kSecondColour;
            if (g_fault == Fault::kQueued) {
                g_patch->colour = kSecondColour;
                g_patch->Invalidate(UnsetRect, true);
            }
        }
        return result;
    }

private:
    CDelegate<>* m_inner;
};

// Every pixel of the patch's rectangle changed on the frame buffer itself (a turned screen
// is not planted on).
void DrawOnTheScreen()
{
    uint8_t* base = Plat::BeginDraw();
    if (!base)
        return;
    const int width = Plat::HeadlessFrameWidth();
    for (int32_t y = kPatch.GetTop(); y <= kPatch.GetBottom(); ++y)
        for (int32_t x = kPatch.GetLeft(); x <= kPatch.GetRight(); ++x) {
            uint8_t* pixel = base + (size_t(y) * size_t(width) + size_t(x)) * 2;
            pixel[0] = uint8_t(~pixel[0]);
            pixel[1] = uint8_t(~pixel[1]);
        }
    Plat::EndDraw();
}

CLateRepaint* g_lateRepaint = nullptr;

void FrameStart()
{
    const int frame = Plat::HeadlessFrames();
    if (frame == kShowFrame && CWindowMgr::GetScreenWnd()) {
        g_patch = new CPatchWnd(CWindowMgr::GetScreenWnd());
        FrameDelegate = new CAfterPaints(FrameDelegate);
        g_lateRepaint = new CLateRepaint;
    }
    if (frame == kPlantFrame && g_fault == Fault::kDrawn)
        DrawOnTheScreen();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--plant") != 0) {
        std::fprintf(stderr, "usage: tarnvale-headless-faults --plant none|late|queued|drawn [OPTIONS]\n");
        return 2;
    }
    const std::string fault = argv[2];
    g_fault = fault == "late" ? Fault::kLate : fault == "queued" ? Fault::kQueued : fault == "drawn" ? Fault::kDrawn
                                                                                                      : Fault::kNone;
    if (g_fault == Fault::kNone && fault != "none") {
        std::fprintf(stderr, "tarnvale-headless-faults: no fault called '%s'\n", fault.c_str());
        return 2;
    }
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 3, argv + argc);
    const int code = RunHeadless(int(rest.size()), rest.data(), FrameStart);
    delete g_lateRepaint;
    return code;
}
