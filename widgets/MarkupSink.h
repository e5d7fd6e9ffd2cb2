#pragma once
// Receiver of the markup scanner's events. Calling order: for each tag OnTag, its attributes
// in text order, then OnTagEnd; words and separator runs in text order between tags; OnEnd
// last. OnTagEnd comes only just before the next word, separator run or tag, so a tag that
// ends the text gets none and OnEnd must cope with an open tag.

#include <cstdint>

#include "core/CString.h"

class IMarkupSink {
public:
    virtual void OnText(const CString& word) = 0;
    virtual void OnTag(const CString& name) = 0;
    virtual void OnAttribute(const CString& name, const CString& value) = 0;
    // Any run of separators, whatever its characters; the length is cut to 16 bits.
    virtual void OnSpace(uint16_t length) = 0;
    virtual void OnTagEnd() = 0;
    virtual void OnEnd() = 0;

protected:
    ~IMarkupSink() = default; // sinks are never deleted through this part
};
