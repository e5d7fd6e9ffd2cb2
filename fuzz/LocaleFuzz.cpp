// Reads arbitrary bytes as the localized texts and looks keys up in them: the start of every
// line at every length, and a few cuts of the input itself.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/UIMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    uint8_t* text = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(text, data, size);
    if (CUIMgr::UseLocale(text, uint16_t(size))) {
        const char* chars = reinterpret_cast<const char*>(text);
        size_t start = 0;
        for (size_t i = 0; i <= size && i < 4096; ++i) {
            if (i == size || chars[i] == '\n') {
                for (size_t n = 1; n <= i - start && n <= 24; ++n)
                    CUIMgr::Translate(CString(chars + start, int32_t(n)));
                start = i + 1;
            }
        }
        for (size_t n = 0; n < size && n < 64; n += 7)
            CUIMgr::Translate(CString(chars + n, int32_t(size - n < 16 ? size - n : 16)));
    }
    CUIMgr::Done();
    free(text);
    return 0;
}
