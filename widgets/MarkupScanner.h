#pragma once
// Turns a text with inline markup in braces ("{p align=center}", "{br}", "{img src=x}") into
// words, separator runs, tag names and attributes for an IMarkupSink. The scanner knows no tag
// names; the sink gives them their meaning.
//
// Grammar (8-bit text; bytes above 127 are ordinary characters):
// - Outside braces: words are runs of characters that are neither separators nor "{";
//   separator runs are reported with their length. "}", '"' and '\' are word characters.
// - "{" opens a tag (tags do not nest: inside one, "{" is ordinary). Items are separated by
//   separators; "}" ends the item and the tag. The first non-empty item is the tag's name,
//   every further one an attribute split at its last "=" (an item without "=" is a name with
//   an empty value). Empty items give nothing.
// - A '"' inside a tag starts a quoted run in which separators and "}" are ordinary, up to the
//   next '"' not preceded by '\'; the '\' stays in the text. The item, from its first
//   character up to the closing '"' (not included), is reported as a word.
// - The end of the text reports what is pending: a word, the item of an unclosed tag (as a
//   word), a separator run.

#include <cstdint>

#include "core/CString.h"
#include "widgets/MarkupSink.h"

// One scanned item, 5 bytes: the value most significant byte first, then the kind. The value
// is an offset into the working copy (word, tag name, attribute name or value: a zero-ended
// string there), or a separator run's length.
struct MarkupToken {
    static constexpr uint8_t kWord = 0;
    static constexpr uint8_t kSpace = 1;
    static constexpr uint8_t kTagName = 17;
    static constexpr uint8_t kAttrName = 18;
    static constexpr uint8_t kAttrValue = 19;
    static constexpr uint8_t kTagBit = 0x10; // set in the kinds that belong to a tag

    uint8_t bytes[5];

    uint32_t Value() const
    {
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    uint8_t Kind() const { return bytes[4]; }
    void Set(uint32_t value, uint8_t kind)
    {
        bytes[0] = uint8_t(value >> 24);
        bytes[1] = uint8_t(value >> 16);
        bytes[2] = uint8_t(value >> 8);
        bytes[3] = uint8_t(value);
        bytes[4] = kind;
    }
};
static_assert(sizeof(MarkupToken) == 5);

// What carries a scan from one slice to the next; cleared (ResetState) before the first.
struct MarkupScanState {
    char* text;             // start of the working copy; token values count from here
    char* position;         // first character of the next slice; null once the text is done
    const char* separators; // the set in use
    MarkupToken* tokens;
    int16_t capacity;       // entries of the token table
    int16_t count;          // tokens written by the last slice
    char* resume;           // where the following slice starts; null when the text ended
    uint8_t inTag;          // the slice ended inside a tag
    uint8_t inQuote;        // ... inside a quoted run
    uint8_t expectingName;  // the current tag's name has not been seen yet
};

class CMarkupScanner {
public:
    static constexpr int16_t kTableSize = 512;
    // A slice stops two entries short of the capacity; below 3 it could never move on.
    static constexpr int16_t kMinCapacity = 3;
    static constexpr const char* kDefaultSeparators = " \r\n\t";

    // Scans the whole text (the caller's string is left as it is) and hands its events to
    // the sink, OnEnd last. An empty separator set means the default one. Tokens are
    // gathered in slices of `capacity` entries (kMinCapacity..kTableSize; smaller ones only
    // serve tests of slicing): a separator run across a slice boundary arrives as two
    // OnSpace calls, nothing else changes.
    static void Parse(IMarkupSink& sink, const CString& text, const CString& separators,
                      int16_t capacity = kTableSize);

    // One slice: fills the token table from the position, sets the count, the resume
    // position and the three flags. Writes zeros into the working copy after each item.
    // A state without text, position or table, or with a capacity below kMinCapacity,
    // yields no tokens and ends the text.
    static void Scan(MarkupScanState& state);

    static void ResetState(MarkupScanState& state);
};
