// What marked-up text costs: scanning a 4 KB and a 60 KB help-like text into sink events
// (the baseline), laying the same texts out into pages of a full-screen view, and drawing one
// laid-out page, the work a frame does when a page is shown.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FontList.h"
#include "tests/core/MemoryScreen.h"
#include "widgets/MarkupScanner.h"
#include "ui/WindowMgr.h"
#include "widgets/RichTextView.h"
#include "dialogs/ReportWnd.h"
#include "world/ReportList.h"

namespace {

// Counts what it is told, so that the events cannot be optimised away.
class CountingSink : public IMarkupSink {
public:
    int64_t events = 0;
    int64_t characters = 0;

    void OnText(const CString& word) override { Count(word.GetLength()); }
    void OnTag(const CString& name) override { Count(name.GetLength()); }
    void OnAttribute(const CString& name, const CString& value) override
    {
        Count(name.GetLength() + value.GetLength());
    }
    void OnSpace(uint16_t length) override { Count(length); }
    void OnTagEnd() override { Count(0); }
    void OnEnd() override { Count(0); }

private:
    void Count(int64_t n)
    {
        ++events;
        characters += n;
    }
};

// Paragraphs of words with the markup the game's help pages use, about `size` bytes.
CString HelpText(size_t size)
{
    static const char* const kWords[] = {"The", "province", "pays", "its", "taxes", "each", "turn;",
                                         "castles", "with", "walls", "hold", "longer", "against", "sieges."};
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        if (i % 40 == 0)
            text += "{p align=center}{span fcolor=7 shadowsize=1 shadowpos=bottomright}Chapter{span fcolor=0}\r\n";
        else if (i % 40 == 1)
            text += "{p align=left}{img src=frame_ul hspace=2} ";
        else if (i % 17 == 0)
            text += "{s1}" + std::string(kWords[i % 14]) + "{/s1} ";
        else if (i % 23 == 0)
            text += "{br}\r\n";
        else
            text += std::string(kWords[i % 14]) + (i % 9 == 0 ? "\r\n" : " ");
    }
    text.resize(size);
    return CString(text.c_str());
}

void Scan(benchmark::State& state)
{
    const CString text = HelpText(size_t(state.range(0)));
    for (auto _ : state) {
        CountingSink sink;
        CMarkupScanner::Parse(sink, text, CString());
        benchmark::DoNotOptimize(sink.events);
        benchmark::DoNotOptimize(sink.characters);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
}

} // namespace

// The views stand alone here: no window manager, so no screen window.
CWindow* CreateScreenWnd() { return nullptr; }

BENCHMARK(Scan)->Arg(4 * 1024)->Arg(60 * 1024)->Unit(benchmark::kMicrosecond);

// The screen, with an 8x12 font (codes 32..127, a few inked pixels per row) as font 0. The
// text's pictures are not in any pack: their tags cost the lookup and place nothing.
class Screen {
public:
    Screen() : m_display(240, 320)
    {
        m_font = {12, 0, 32, 0, 1};
        for (int c = 32; c < 128; ++c) {
            m_font.push_back(c == ' ' ? 4 : c == 'i' || c == 'l' ? 4 : 8);
            for (int j = 0; j < 12; ++j)
                m_font.push_back(c == ' ' || j < 2 || j > 9 ? 0 : uint8_t((c * 37 + j * 11) & 0x7E));
        }
        FontData font;
        m_ok = m_display.Open() && MakeFontData(m_font.data(), uint16_t(m_font.size()), font) && FontList.Append(font);
    }
    ~Screen() { FontList.RemoveAll(); }

    bool IsOk() const { return m_ok; }
    CCanvas& Canvas() { return *m_display.GetScreenCanvas(); }

private:
    MemoryScreenDisplay m_display;
    std::vector<uint8_t> m_font;
    bool m_ok = false;
};

// A hidden full-screen view (no window manager: nothing is queued or painted by itself).
CRichTextView* FullScreenView()
{
    auto* view = new CRichTextView(nullptr, CString(), false);
    view->SetRect(Rect(0, 0, 239, 319), false);
    return view;
}

void LayOut(benchmark::State& state)
{
    Screen screen;
    if (!screen.IsOk()) {
        state.SkipWithError("the screen or the font did not open");
        return;
    }
    const CString text = HelpText(size_t(state.range(0)));
    CRichTextView* view = FullScreenView();
    for (auto _ : state) {
        view->SetText(text, false); // every text change lays the whole text out
        benchmark::DoNotOptimize(view->GetPageCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
    state.SetLabel(std::to_string(view->GetPageCount()) + " pages");
    delete view;
}
BENCHMARK(LayOut)->Arg(4 * 1024)->Arg(60 * 1024)->Unit(benchmark::kMicrosecond);

void DrawPage(benchmark::State& state)
{
    Screen screen;
    if (!screen.IsOk()) {
        state.SkipWithError("the screen or the font did not open");
        return;
    }
    CRichTextView* view = FullScreenView();
    view->SetText(HelpText(4 * 1024), false);
    if (view->GetPageCount() == 0) {
        state.SkipWithError("nothing was laid out");
        delete view;
        return;
    }
    CCanvas& canvas = screen.Canvas();
    for (auto _ : state) {
        view->DrawPage(canvas, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetLabel("a full page; the frame has 50 ms");
    delete view;
}
BENCHMARK(DrawPage)->Unit(benchmark::kMicrosecond);

// The turn report of a busy turn, laid out at the report view's size: 40 entries as the
// report window marks them up, every human turn. Target: at most 5% of the 50 ms frame.
void ReportLayout(benchmark::State& state)
{
    Screen screen;
    if (!screen.IsOk()) {
        state.SkipWithError("the screen or the font did not open");
        return;
    }
    CReportList list;
    for (int i = 0; i < 40; ++i) {
        ReportEntry e;
        e.kind = uint32_t(i % 11);
        e.title = i % 3 == 0 ? "Taxes collected in the provinces" : "The enemy attacked Greyford";
        if (i % 4 != 3)
            e.body = "{ico src=gold} 120 {ico src=metl} 15 {ico src=ston} 30";
        list.AddCopy(e);
    }
    const CString markup = CReportWnd::BuildMarkup(list);
    auto* view = new CRichTextView(nullptr, CString(), false);
    view->SetRect(Rect(0, 0, 203, 225), false);
    for (auto _ : state) {
        view->SetText(markup, false);
        benchmark::DoNotOptimize(view->GetPageCount());
    }
    state.SetLabel(std::to_string(view->GetPageCount()) + " pages; target 2.5 ms");
    delete view;
}
BENCHMARK(ReportLayout)->Unit(benchmark::kMicrosecond);
