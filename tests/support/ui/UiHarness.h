#pragma once
// The harness of every window test: a fresh headless device and clock with the display open
// (windows draw into the 8-bit screen canvas), the window manager over a test screen window,
// and an idle hook that pumps the manager once a frame like the application's. Input is a
// script of events fed one message per frame through the headless queue. Every run of frames
// has a frame limit: past it the harness requests quit and fails the test, so that no modal
// loop can hang.
//
//   class MyTest : public TestSupport::UiTest {};
//   TEST_F(MyTest, ...) {
//       auto* w = new TestSupport::CTestWnd(nullptr, Rect(10, 10, 49, 29), '3');
//       Play({Tap(20, 20)});
//       RunScript();                       // or: dialog->DoModal() runs the frames itself
//       EXPECT_TRUE(ScreenMatches(Rect(8, 8, 12, 12), "..." ...));
//   }
//
// Windows left at the end are deleted with the screen window in TearDown.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CanvasHolder.h"
#include "tests/support/ui/KeptUiGlobals.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

namespace TestSupport {

// The record of window events, in order, as "name event args" (e.g. "ok click 3,4",
// "dlg paint 0,0,9,9"). Cleared by the fixture.
std::vector<std::string>& UiEvents();
// The events of one window only, without the name.
std::vector<std::string> UiEventsOf(const std::string& name);

// A window for tests: paints its dirty rect in its colour (a pixel-fixture character, see
// ScreenMatches), keeps its canvas a view of its parent's, and records its events.
class CTestWnd : public CWindow, public CCanvasHolder {
public:
    CTestWnd(CWindow* parent, const Rect& r, char colour, bool show = true, const char* name = "");
    ~CTestWnd() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnPenMove(Point p) override;
    void OnKey(uint16_t code) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnClick(Point p) override;
    void OnDoubleClick(Point p) override;
    void OnShow() override;
    void OnHide() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string name;
    char colour;
    bool outlineOnly = false; // paints only its edge pixels (a frame to see through)
    int paints = 0;

private:
    void Record(const std::string& event);
};

// The screen window of the tests (the application has its own): draws nothing.
class CTestScreenWnd : public CWindow, public CCanvasHolder {
public:
    ~CTestScreenWnd() override { Teardown(); }
    void* GetInterface(int id) override;
    void Paint(const Rect&) override {}
    void OnLayout() override;
};

// One input step; a tap is a pen-down and a pen-up on two frames.
struct UiEvent {
    enum Kind { kDown, kMove, kUp, kChar, kClose, kWait };
    Kind kind;
    int32_t a = 0; // x, character (code point) or frames to wait
    int32_t b = 0; // y
};
std::vector<UiEvent> Tap(int32_t x, int32_t y);
// A tap on the middle of a window as it stands on the screen; none (and the test fails) for null.
std::vector<UiEvent> TapOn(const CWindow* w);
std::vector<UiEvent> Down(int32_t x, int32_t y);
std::vector<UiEvent> Move(int32_t x, int32_t y);
std::vector<UiEvent> Up(int32_t x, int32_t y);
std::vector<UiEvent> Char(int32_t codePoint);
std::vector<UiEvent> Close();                  // the user closes the program: quit
std::vector<UiEvent> Wait(int32_t frames);     // frames pass without input
std::vector<UiEvent> Then(std::initializer_list<std::vector<UiEvent>> parts);

class UiTest : public ::testing::Test {
    KeptUiGlobals m_keptUi;

protected:
    void SetUp() override;
    void TearDown() override;

    // Appends steps to the script; one message reaches the device per frame.
    void Play(const std::vector<UiEvent>& steps);
    void Play(std::initializer_list<std::vector<UiEvent>> parts) { Play(Then(parts)); }
    // Runs frames until the script is used up and its last message delivered. False (and
    // the test fails) when the frame limit came first.
    bool RunScript();
    // Runs n frames (fewer when quit is requested).
    void RunFrames(int n);
    // Frames allowed from now on before the harness requests quit and fails the test.
    void SetFrameLimit(int frames);
    int Frames() const;

    // The screen canvas over `area` against rows of fixture characters: '.' and '0' to '9'
    // are indices 0 to 9, 'A' to 'Z' are 10 to 35. Rows are separated by blanks or line
    // breaks. On a mismatch the message shows the screen in the same form.
    ::testing::AssertionResult ScreenMatches(const Rect& area, const char* rows) const;
    // The screen as the windows' own repaints left it (what is queued delivered) against a
    // repaint of the whole window tree; fails naming the rectangle that differs. Every shot
    // helper asks it first, so that a widget leaving old pixels fails whatever test shows it.
    ::testing::AssertionResult SameAsFullRepaint() const;
    // Fills the whole screen canvas with index 0 (the state after SetUp).
    void ClearScreen();
    // Delivers what is queued now (as the idle hook does).
    void Pump() { CWindowMgr::Pump(); }
    // Delivers what is queued now and forgets the events recorded so far.
    void Settle()
    {
        CWindowMgr::Pump();
        UiEvents().clear();
    }
    CWindow* Screen() const { return CWindowMgr::GetScreenWnd(); }
};

// The three shipped fonts from the mounted data, appended to the font list in the program's order.
void LoadShippedFonts();

uint8_t FixtureIndex(char c);
char FixtureChar(uint8_t index);

} // namespace TestSupport
