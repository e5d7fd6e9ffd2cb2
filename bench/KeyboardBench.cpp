// What placing many sibling windows costs, on the base pack the build makes at 240x320:
// - KeysRelayout: the player name window's on-screen keyboard (the shipped Latin layout, 46
//   character keys and 6 others in one panel) lays its keys out again: each key placed, then
//   the panel, which places every key once more.
// - NewLayout: the keyboard takes a layout's text: its keys made anew, shown and laid out, as
//   a second layout (or the keyboard's fuzz target, once per input) does.
// - RowOfChildren/N: N windows apart in a grid, each moved by a pixel and back, one at a time.
//   Each placement keeps the overlap marks current at a cost in proportion to N: the whole
//   relayout grows with N squared (with N cubed when every placement recomputed the marks of
//   every sibling below it). From 64 to 256 the time grows faster than that, as the siblings
//   leave the processor's nearest cache; the fit reaches 1024 so that the growth it names is
//   the relayout's own.

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "bench/BenchUi.h"
#include "core/ResourceLoads.h"
#include "widgets/KeyboardWnd.h"

namespace {

class CBenchKeyboard : public CKeyboardWnd {
public:
    using CKeyboardWnd::CKeyboardWnd;
    using CKeyboardWnd::LayoutKeys;
};

// The shipped keyboard of the player name window.
CBenchKeyboard* ShippedKeyboard()
{
    UIReader.PushPos();
    CBenchKeyboard* keyboard = nullptr;
    if (UIReader.Enter("/Main/PlayerNameWnd"))
        keyboard = new CBenchKeyboard(nullptr, "Keyboard", true);
    UIReader.PopPos();
    if (keyboard) {
        keyboard->Show(true, false);
        CWindowMgr::Pump();
    }
    return keyboard;
}

void KeysRelayout(benchmark::State& state)
{
    BenchUi ui(state);
    if (!ui.ok)
        return;
    CBenchKeyboard* keyboard = ShippedKeyboard();
    if (!keyboard || keyboard->GetKeyCount(0) == 0) {
        state.SkipWithError("the shipped keyboard did not load");
        delete keyboard;
        return;
    }
    for (auto _ : state) {
        keyboard->LayoutKeys();
        CWindowMgr::Pump();
    }
    delete keyboard;
}
BENCHMARK(KeysRelayout)->Unit(benchmark::kMicrosecond);

void NewLayout(benchmark::State& state)
{
    BenchUi ui(state);
    if (!ui.ok)
        return;
    CBenchKeyboard* keyboard = ShippedKeyboard();
    TextData latin;
    if (!keyboard || !LoadTextRes(PathTable[kPathLocaleKeyboards] + "Latin", kTagKeyboard, latin)) {
        state.SkipWithError("the shipped keyboard did not load");
        delete keyboard;
        return;
    }
    for (auto _ : state) {
        keyboard->UseLayout(latin, true);
        CWindowMgr::Pump();
    }
    delete keyboard;
}
BENCHMARK(NewLayout)->Unit(benchmark::kMicrosecond);

class CPlainWnd : public CWindow {
public:
    using CWindow::CWindow;
    ~CPlainWnd() override { Teardown(); }
    void Paint(const Rect&) override {}
};

void RowOfChildren(benchmark::State& state)
{
    BenchUi ui(state);
    if (!ui.ok)
        return;
    const int32_t n = int32_t(state.range(0));
    auto* parent = new CPlainWnd(nullptr, UnsetRect, CString(), false);
    parent->SetRect(Rect(0, 0, 239, 319), false);
    parent->Show(true, false);
    std::vector<CWindow*> children;
    auto place = [&](int32_t i, int32_t shift) {
        const int32_t x = (i % 16) * 14 + shift, y = (i / 16) * 12;
        children[size_t(i)]->SetRect(Rect(x, y, x + 9, y + 9), false);
    };
    for (int32_t i = 0; i < n; ++i) {
        children.push_back(new CPlainWnd(parent, UnsetRect, CString(), false));
        children.back()->Show(true, false);
        place(i, 0);
    }
    CWindowMgr::Pump();
    int32_t shift = 0;
    for (auto _ : state) {
        shift ^= 1;
        for (int32_t i = 0; i < n; ++i)
            place(i, shift);
    }
    state.SetComplexityN(n);
    delete parent;
}
BENCHMARK(RowOfChildren)->RangeMultiplier(4)->Range(64, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CBenchScreenWnd; }
