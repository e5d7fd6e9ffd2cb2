// What marked-up text costs: scanning a 4 KB and a 60 KB help-like text into sink events,
// the baseline for laying the same texts out.

#include <benchmark/benchmark.h>

#include <string>

#include "widgets/MarkupScanner.h"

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

BENCHMARK(Scan)->Arg(4 * 1024)->Arg(60 * 1024)->Unit(benchmark::kMicrosecond);
