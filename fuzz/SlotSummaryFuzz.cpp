// Bytes as a save body summarised for the slot chooser, under two file versions: the
// summary either fails or is composed, never reading past the body.

#include <cstdint>
#include <cstddef>
#include <initializer_list>

#include "app/SlotSummary.h"
#include "core/CString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kSlotSummaryMaxBody + 1)
        return 0;
    for (uint16_t version : {uint16_t(6), uint16_t(9)}) {
        CString out;
        if (ComposeSlotSummary(data, uint32_t(size), version, out) && out.IsEmpty())
            __builtin_trap(); // a summary always names at least the turn
    }
    return 0;
}
