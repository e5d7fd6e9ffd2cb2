/*
 * Runs windows headlessly for tests. A script of pen, character, close and wait steps goes into
 * the headless device queue one message per frame, fed by a frame hook that also pumps window
 * messages and enforces a frame limit. CTestWnd records each of its events under its name in a
 * shared log and paints a fixture colour, so tests can check both the log and the screen as a grid
 * of characters. UiTest::SetUp resets the headless platform, the script and the log, starts the
 * device and window managers and binds the hook; TearDown undoes these. Play queues steps and
 * RunScript runs frames until they have all been handled.
 */
#include "tests/support/ui/UiHarness.h"

#include <cctype>
#include <sstream>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/ui/OnScreen.h"
#include "ui/RepaintCheck.h"

namespace TestSupport {

namespace {

// The log shared by every named CTestWnd, one "name event" entry each, in the order the events
// happened.
std::vector<std::string> g_events;

// `limit` is an absolute frame count, not a count from the moment it was set; `limitHit` makes
// sure the failure is reported only once.
struct ScriptState {
    std::vector<UiEvent> steps;
    size_t next = 0;
    int32_t waiting = 0;
    int frames = 0;
    int limit = 1000;
    bool limitHit = false;
} g_script;

std::string PointText(Point p) { return std::to_string(p.GetX()) + "," + std::to_string(p.GetY()); }

std::string RectText(const Rect& r)
{
    return std::to_string(r.GetLeft()) + "," + std::to_string(r.GetTop()) + "," + std::to_string(r.GetRight()) +
           "," + std::to_string(r.GetBottom());
}

// Idle only when every step is posted, no wait is pending and the device queue is empty.
bool ScriptIdle()
{
    return g_script.next >= g_script.steps.size() && g_script.waiting == 0 && Plat::HeadlessPendingMessages() == 0;
}

// Puts the next step's message into the device queue, one per frame.
void Feed()
{
    // A Wait step holds feeding back: Wait(3) sets `waiting` to 3, so the next three calls only
    // count down and post nothing.
    if (g_script.waiting > 0) {
        --g_script.waiting;
        return;
    }
    // Holding back while a message is queued keeps one in flight, so each step is handled in a
    // frame of its own and sees what the step before it did.
    if (Plat::HeadlessPendingMessages() > 0 || g_script.next >= g_script.steps.size())
        return;
    const UiEvent& e = g_script.steps[g_script.next++];
    switch (e.kind) {
    case UiEvent::kDown:
        Plat::HeadlessPost(Plat::kMsgPenDown, e.a, e.b);
        break;
    case UiEvent::kMove:
        Plat::HeadlessPost(Plat::kMsgPenMove, e.a, e.b);
        break;
    case UiEvent::kUp:
        Plat::HeadlessPost(Plat::kMsgPenUp, e.a, e.b);
        break;
    case UiEvent::kChar:
        Plat::HeadlessPost(Plat::kMsgChar, e.a);
        break;
    case UiEvent::kClose:
        Plat::HeadlessPost(Plat::kMsgClose);
        break;
    case UiEvent::kWait:
        g_script.waiting = e.a;
        break;
    }
}

// The stand-in for the application's idle step: deliver the window messages once a frame.
void IdleHook()
{
    // The frame is counted before the check: with a limit of 1000, frame 1001 is the first to
    // request quit, and every later frame requests it again.
    ++g_script.frames;
    CWindowMgr::Pump();
    if (g_script.frames > g_script.limit) {
        if (!g_script.limitHit) {
            g_script.limitHit = true;
            ADD_FAILURE() << "frame limit of " << g_script.limit << " reached: quit requested";
        }
        // Returning before Feed stops the script from posting anything more once the limit is
        // passed.
        CoreRequestQuit();
        return;
    }
    Feed();
}

} // namespace

std::vector<std::string>& UiEvents() { return g_events; }

// The prefix includes the space, so with "a show" and "ab show" logged, UiEventsOf("a") returns
// only "show".
std::vector<std::string> UiEventsOf(const std::string& name)
{
    std::vector<std::string> out;
    const std::string prefix = name + " ";
    for (const std::string& e : g_events)
        if (e.compare(0, prefix.size(), prefix) == 0)
            out.push_back(e.substr(prefix.size()));
    return out;
}

// ---- CTestWnd ----

CTestWnd::CTestWnd(CWindow* parent, const Rect& r, char colour_, bool show, const char* name_)
    : CWindow(parent, UnsetRect, CString(), false), name(name_), colour(colour_)
{
    // Placed and shown here rather than by the base: only now do OnLayout and OnShow reach
    // this class.
    SetRect(r, false);
    if (show)
        Show(true, false);
}

CTestWnd::~CTestWnd()
{
    // "destroyed" is recorded after Teardown, so any event recorded during Teardown comes before
    // it in the log.
    Teardown();
    Record("destroyed");
}

void* CTestWnd::GetInterface(int id)
{
    if (id == kIdWindow)
        return static_cast<CWindow*>(this);
    if (id == kIdCanvasHolder)
        return static_cast<CCanvasHolder*>(this);
    return nullptr;
}

void CTestWnd::Record(const std::string& event)
{
    // Windows without a name record nothing.
    if (!name.empty())
        g_events.push_back(name + " " + event);
}

void CTestWnd::Paint(const Rect& dirty)
{
    ++paints;
    Record("paint " + RectText(dirty));
    if (!outlineOnly) {
        m_canvas.FillRect(dirty, FixtureIndex(colour));
        return;
    }
    // Outline mode paints only the one-pixel border, clipped to `dirty`: a 4x3 window gets rows 0
    // and 2 and columns 0 and 3.
    const int32_t w = GetWindowRect().Width();
    const int32_t h = GetWindowRect().Height();
    for (const Rect& edge : {Rect(0, 0, w - 1, 0), Rect(0, h - 1, w - 1, h - 1), Rect(0, 0, 0, h - 1),
                             Rect(w - 1, 0, w - 1, h - 1)}) {
        Rect part = edge;
        part.Intersect(dirty);
        if (part.IsSet())
            m_canvas.FillRect(part, FixtureIndex(colour));
    }
}

void CTestWnd::OnLayout()
{
    CWindow::OnLayout();
    // The canvas is attached again after each layout, so painting always matches the current
    // rectangle.
    Attach(GetWindowRect());
}

void CTestWnd::OnPenDown(Point p) { Record("down " + PointText(p)); CWindow::OnPenDown(p); }
void CTestWnd::OnPenUp(Point p) { Record("up " + PointText(p)); CWindow::OnPenUp(p); }
void CTestWnd::OnPenMove(Point p) { Record("move " + PointText(p)); CWindow::OnPenMove(p); }
void CTestWnd::OnKey(uint16_t code) { Record("key " + std::to_string(code)); CWindow::OnKey(code); }
void CTestWnd::OnActivate() { Record("activate"); CWindow::OnActivate(); }
void CTestWnd::OnDeactivate() { Record("deactivate"); CWindow::OnDeactivate(); }
void CTestWnd::OnClick(Point p) { Record("click " + PointText(p)); CWindow::OnClick(p); }
void CTestWnd::OnDoubleClick(Point p) { Record("double " + PointText(p)); CWindow::OnDoubleClick(p); }
void CTestWnd::OnShow() { Record("show"); CWindow::OnShow(); }
void CTestWnd::OnHide() { Record("hide"); CWindow::OnHide(); }
void CTestWnd::OnEnable() { Record("enable"); CWindow::OnEnable(); }
void CTestWnd::OnDisable() { Record("disable"); CWindow::OnDisable(); }

// ---- CTestScreenWnd ----

void* CTestScreenWnd::GetInterface(int id)
{
    // The screen window answers to both the screen and the plain window id.
    if (id == kIdScreenWnd || id == kIdWindow)
        return static_cast<CWindow*>(this);
    if (id == kIdCanvasHolder)
        return static_cast<CCanvasHolder*>(this);
    return nullptr;
}

void CTestScreenWnd::OnLayout()
{
    CWindow::OnLayout();
    Attach(GetWindowRect());
}

// ---- script steps ----

std::vector<UiEvent> Tap(int32_t x, int32_t y) { return {{UiEvent::kDown, x, y}, {UiEvent::kUp, x, y}}; }
std::vector<UiEvent> TapOn(const CWindow* w)
{
    // A null window adds a failure and yields no steps, so the rest of the script still runs.
    if (w == nullptr) {
        ADD_FAILURE() << "a tap on no window";
        return {};
    }
    const Point p = ScreenMiddle(*w);
    return Tap(p.GetX(), p.GetY());
}
std::vector<UiEvent> Down(int32_t x, int32_t y) { return {{UiEvent::kDown, x, y}}; }
std::vector<UiEvent> Move(int32_t x, int32_t y) { return {{UiEvent::kMove, x, y}}; }
std::vector<UiEvent> Up(int32_t x, int32_t y) { return {{UiEvent::kUp, x, y}}; }
std::vector<UiEvent> Char(int32_t codePoint) { return {{UiEvent::kChar, codePoint, 0}}; }
std::vector<UiEvent> Close() { return {{UiEvent::kClose, 0, 0}}; }
std::vector<UiEvent> Wait(int32_t frames) { return {{UiEvent::kWait, frames, 0}}; }

// Concatenates in order: Then({Down(1, 2), Wait(2), Up(1, 2)}) gives three steps.
std::vector<UiEvent> Then(std::initializer_list<std::vector<UiEvent>> parts)
{
    std::vector<UiEvent> all;
    for (const std::vector<UiEvent>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- the fixture ----

void UiTest::SetUp()
{
    // The flags are cleared so that a quit or inactive state left by an earlier test does not stop
    // this test's frames.
    Plat::HeadlessReset();
    QuitFlag = 0;
    InactiveFlag = 0;
    g_events.clear();
    g_script = ScriptState();
    ASSERT_TRUE(CDeviceMgr::Init());
    ClearScreen();
    ASSERT_TRUE(CWindowMgr::Create());
    // The hook is bound last because it pumps the window manager, which must exist by then.
    BindFuncDelegate(FrameDelegate, IdleHook);
}

void UiTest::TearDown()
{
    // Windows go first, while the device manager they were built on is still up.
    CWindowMgr::Destroy();
    ReleaseDelegate(FrameDelegate);
    CDeviceMgr::Done();
    g_events.clear();
    g_script = ScriptState();
    Plat::HeadlessReset();
}

void UiTest::Play(const std::vector<UiEvent>& steps)
{
    // Steps accumulate across calls; Feed posts the first one at once when nothing is queued,
    // before any frame runs.
    g_script.steps.insert(g_script.steps.end(), steps.begin(), steps.end());
    Feed();
}

bool UiTest::RunScript()
{
    // The loop also stops on a quit, including the one the frame limit requests.
    while (!ScriptIdle() && !QuitFlag)
        CoreFrame();
    // The frame that took the last message also delivered it; one more runs what it posted.
    if (!QuitFlag)
        CoreFrame();
    // False only when the frame limit was reached; a quit the program asked for itself counts as
    // success.
    return !g_script.limitHit;
}

void UiTest::RunFrames(int n)
{
    for (int i = 0; i < n && !QuitFlag; ++i)
        CoreFrame();
}

// Relative to now: at frame 200, SetFrameLimit(50) lets frames up to 250 run normally.
void UiTest::SetFrameLimit(int frames) { g_script.limit = g_script.frames + frames; }

int UiTest::Frames() const { return g_script.frames; }

::testing::AssertionResult UiTest::SameAsFullRepaint() const
{
    // An unset rectangle means the screen matches a full repaint.
    const Rect r = CRepaintCheck::Run();
    if (!r.IsSet())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from a full repaint in (" << r.GetLeft() << ", "
                                         << r.GetTop() << ")-(" << r.GetRight() << ", " << r.GetBottom() << ")";
}

void UiTest::ClearScreen()
{
    CCanvas* screen = g_display ? g_display->GetScreenCanvas() : nullptr;
    if (screen)
        screen->FillRect(screen->GetClipRect(), 0);
}

uint8_t FixtureIndex(char c)
{
    // Digits map to 0-9 and capitals to 10-35; anything else, '.' included, maps to 0. FixtureChar
    // is the reverse, with 0 shown as '.' and '?' for indices above 35.
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'Z')
        return uint8_t(c - 'A' + 10);
    return 0;
}

char FixtureChar(uint8_t index)
{
    if (index == 0)
        return '.';
    if (index < 10)
        return char('0' + index);
    if (index < 36)
        return char('A' + index - 10);
    return '?';
}

::testing::AssertionResult UiTest::ScreenMatches(const Rect& area, const char* rows) const
{
    CCanvas* screen = g_display ? g_display->GetScreenCanvas() : nullptr;
    if (!screen || !screen->HasPixels())
        return ::testing::AssertionFailure() << "no screen canvas";
    std::string expected;
    // Whitespace is dropped and '0' is read as '.', so only the sequence of characters counts, not
    // how the rows are broken or indented.
    for (const char* c = rows; *c; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)))
            expected += *c == '0' ? '.' : *c;
    std::string actual;
    std::ostringstream shown;
    const Surface& s = screen->GetSurface();
    for (int32_t y = area.GetTop(); y <= area.GetBottom(); ++y) {
        shown << "\n  ";
        for (int32_t x = area.GetLeft(); x <= area.GetRight(); ++x) {
            // A pixel outside the surface shows as a space, which can never match because the
            // expected text has no whitespace.
            const char c = s.extent.ContainsXY(x, y) ? FixtureChar(*s.At(x, y)) : ' ';
            actual += c;
            shown << c;
        }
    }
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // The failure shows the actual grid row by row, in the same characters the expected rows use.
    return ::testing::AssertionFailure() << "the screen over " << RectText(area) << " shows:" << shown.str();
}

void LoadShippedFonts()
{
    // The order sets the font numbers: "font" becomes font 0.
    for (const char* name : {"font", "smallnum", "smallestnum"}) {
        FontData font;
        ASSERT_TRUE(LoadFontRes(PathTable[kPathLocaleFonts] + name, font)) << name;
        ASSERT_TRUE(FontList.Append(font));
    }
}

} // namespace TestSupport

// The tests' screen window; the application supplies its own, which takes precedence.
__attribute__((weak)) CWindow* CreateScreenWnd()
{
    // A weak definition, so a strong one linked from elsewhere replaces it; nothrow gives null
    // instead of throwing when allocation fails.
    return new (std::nothrow) TestSupport::CTestScreenWnd;
}
