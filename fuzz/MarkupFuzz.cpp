// Scans arbitrary bytes as marked-up text. The sink must see its calls in the promised order,
// small token tables must give the same events as the full one but for split separator runs,
// and the caller's text must come back untouched.
// Input: byte 0 picks the table capacity (low 3 bits, from 3 up) and, with bit 7 set, takes
// bytes 1..3 as a separator set of the caller's; the rest is the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/widgets/MarkupRecorder.h"
#include "widgets/MarkupScanner.h"

namespace {

void Check(bool ok, const char* what, const std::string& detail = {})
{
    if (!ok) {
        std::fprintf(stderr, "markup: %s %s\n", what, detail.c_str());
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int16_t capacity = int16_t(CMarkupScanner::kMinCapacity + (data[0] & 7));
    size_t start = 1;
    CString separators;
    if (data[0] & 0x80) {
        if (size < 4)
            return 0;
        separators = CString(reinterpret_cast<const char*>(data + 1), 3);
        start = 4;
    }
    const std::string bytes(reinterpret_cast<const char*>(data + start), size - start);
    const CString text(bytes.c_str(), int32_t(bytes.size() < 65535 ? bytes.size() : 65535));
    const std::string before = text.GetText();

    MarkupRecorder whole;
    CMarkupScanner::Parse(whole, text, separators);
    Check(MarkupRecorder::OrderFault(whole.events).empty(), "order:", MarkupRecorder::OrderFault(whole.events));

    MarkupRecorder sliced;
    CMarkupScanner::Parse(sliced, text, separators, capacity);
    Check(MarkupRecorder::OrderFault(sliced.events).empty(), "order in slices:", MarkupRecorder::OrderFault(sliced.events));
    Check(MarkupRecorder::MergeSpaces(whole.events) == MarkupRecorder::MergeSpaces(sliced.events),
          "slices differ from one table");

    Check(before == text.GetText(), "the caller's text changed");
    return 0;
}
