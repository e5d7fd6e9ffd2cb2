// Reads arbitrary bytes as a size table of the resource root: split into lines as a text
// resource is, each line parsed into a screen size, the sizes looked up again.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/ScreenMode.h"
#include "core/TextData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    // An exact-size copy, so that reading past the bytes shows.
    uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(bytes, data, size);
    TextData text;
    if (MakeTextData(bytes, uint16_t(size), text)) {
        UiModeTable table;
        for (int32_t i = 0; i < text.lines.GetCount(); ++i) {
            UiModeEntry entry;
            if (ParseUiModeLine(text.lines.GetAt(i), entry)) {
                if (entry.width > 2047 || entry.height > 2047 || entry.folder.IsEmpty())
                    abort();
                table.Append(entry);
            }
        }
        for (int32_t i = 0; i < table.GetCount(); ++i) {
            const UiModeEntry& e = table.GetAt(i);
            if (FindUiMode(table, e.width, e.height) > i)
                abort();
        }
    }
    free(bytes);
    return 0;
}
