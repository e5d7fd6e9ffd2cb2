/*
 * Cuts a text into markup tokens in slices and feeds them to a sink. Parse makes a writable copy,
 * then calls Scan repeatedly. Each Scan fills the token table from the current position, cutting
 * items by writing zeros into the copy. It leaves the tag, quote and name flags and a resume
 * position in the shared state. Parse turns each slice's tokens into sink calls before the next
 * Scan overwrites the table, and stops when resume is null.
 */
#include "widgets/MarkupScanner.h"

#include <cstring>

namespace {

// Membership of every byte value, so that bytes above 127 test like any other.
class SeparatorSet {
public:
    explicit SeparatorSet(const char* set)
    {
        memset(m_member, 0, sizeof(m_member));
        // A null or empty set falls back to the default separators.
        if (!set || !*set)
            set = CMarkupScanner::kDefaultSeparators;
        // Bytes are read unsigned, so values above 127 index the table like any other.
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(set); *c; ++c)
            m_member[*c] = true;
    }

    bool Has(unsigned char c) const { return m_member[c]; }

private:
    bool m_member[256];
};

} // namespace

void CMarkupScanner::ResetState(MarkupScanState& state)
{
    memset(&state, 0, sizeof(state));
}

// Example with the default separators: "ab {p x=1}" gives kWord 0 ("ab"), kSpace 1, kTagName 4
// ("p"), kAttrName 6 ("x") and kAttrValue 8 ("1"). Zeros are written at offsets 2, 5, 7 and 9, and
// resume is null.
void CMarkupScanner::Scan(MarkupScanState& state)
{
    state.count = 0;
    char* const base = state.text;
    if (!base || !state.position || !state.tokens || state.capacity < kMinCapacity) {
        state.resume = nullptr;
        return;
    }

    const SeparatorSet separators(state.separators);
    // Two entries are kept back because one character can write two tokens: an attribute name and
    // value, or a word and then the separator run before "{".
    const int limit = state.capacity - 2;
    bool inTag = state.inTag != 0;
    bool inQuote = state.inQuote != 0;
    bool expectingName = state.expectingName != 0;
    char* p = state.position;
    char* a = p;         // first character of the current item
    char* eq = nullptr;  // the item's last "=", none yet
    uint32_t run = 0;    // length of the current separator run
    bool escape = false;
    int n = 0;

    auto write = [&](uint32_t value, uint8_t kind) { state.tokens[n++].Set(value, kind); };
    auto offset = [base](const char* at) { return uint32_t(at - base); };

    for (;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0 || n >= limit)
            break;
        bool overwritten = false;

        if (inTag && inQuote) {
            if (escape) {
                escape = false;
            } else if (c == '"') {
                inQuote = false;
                // The quoted item is reported as a plain word, running from the item's first
                // character (the opening quote, if the item began with one) to just before the
                // closing quote.
                write(offset(a), MarkupToken::kWord);
                *p = 0;
                overwritten = true;
                a = p + 1;
                eq = nullptr;
            } else if (c == '\\') {
                escape = true;
            }
        } else if (inTag) {
            if (separators.Has(c) || c == '}') {
                if (p > a) {
                    if (expectingName) {
                        write(offset(a), MarkupToken::kTagName);
                        expectingName = false;
                    } else if (eq) {
                        *eq = 0;
                        write(offset(a), MarkupToken::kAttrName);
                        write(offset(eq + 1), MarkupToken::kAttrValue);
                    } else {
                        // No "=" in the item: all of it is the name, the value is empty
                        // (the zero about to be written at p).
                        write(offset(a), MarkupToken::kAttrName);
                        write(offset(p), MarkupToken::kAttrValue);
                    }
                    *p = 0;
                    overwritten = true;
                }
                a = p + 1;
                eq = nullptr;
                if (c == '}')
                    inTag = false;
            } else if (c == '"') {
                inQuote = true;
            } else if (c == '=') {
                // Each "=" moves eq, so the split falls at the last one: "a=b=c" gives name "a=b"
                // and value "c".
                eq = p;
            }
        } else {
            if (separators.Has(c) || c == '{') {
                if (p > a) {
                    write(offset(a), MarkupToken::kWord);
                    *p = 0;
                    overwritten = true;
                }
                a = p + 1;
                // The separator run before a tag is flushed here, because inside the tag runs are
                // not counted.
                if (c == '{') {
                    if (run > 0)
                        write(run, MarkupToken::kSpace);
                    inTag = true;
                    expectingName = true;
                    eq = nullptr;
                    run = 0;
                } else {
                    ++run;
                }
            } else if (run > 0) {
                write(run, MarkupToken::kSpace);
                run = 0;
            }
        }

        // At the limit the character stays to be read again by the next slice, unless it
        // already became an item's terminating zero.
        if (n < limit || overwritten)
            ++p;
    }

    // textEnded is read before the pending item's zero is written, because that write would make
    // *p zero even where the text goes on.
    const bool textEnded = *p == 0;
    if (p > a) {
        write(offset(a), MarkupToken::kWord);
        *p = 0;
    }
    if (run > 0)
        write(run, MarkupToken::kSpace);

    state.count = int16_t(n);
    // A cut slice resumes at the start of the unfinished item, so the next slice rescans that item
    // whole; a separator run split here arrives as two runs.
    state.resume = textEnded ? nullptr : a;
    state.inTag = inTag;
    state.inQuote = inQuote;
    state.expectingName = expectingName;
}

void CMarkupScanner::Parse(IMarkupSink& sink, const CString& text, const CString& separators, int16_t capacity)
{
    MarkupToken table[kTableSize];
    if (capacity < kMinCapacity)
        capacity = kMinCapacity;
    if (capacity > kTableSize)
        capacity = kTableSize;

    // Items are cut by writing zeros into the text, so the scan needs a copy of its own.
    CString copy(text);
    MarkupScanState state;
    ResetState(state);
    state.text = copy.GetBuffer(); // unshares the copy; null for the empty text
    state.position = state.text;
    state.separators = separators.IsEmpty() ? kDefaultSeparators : separators.GetText();
    state.tokens = table;
    state.capacity = capacity;

    bool afterTagToken = false;
    // name points into the copy, not into the table, so an attribute name and its value may come
    // from different slices.
    const char* name = nullptr;
    // The empty text gives a null buffer, so the loop never runs and only OnEnd reaches the sink.
    while (state.position) {
        Scan(state);
        for (int i = 0; i < state.count; ++i) {
            const MarkupToken& token = table[i];
            const uint8_t kind = token.Kind();
            const char* at = state.text + token.Value();
            switch (kind) {
            case MarkupToken::kWord:
            case MarkupToken::kSpace:
            case MarkupToken::kTagName:
                // For example, the tokens tag "p", attribute "x"="1" and then word "ab" produce
                // OnTag, OnAttribute, OnTagEnd, OnText.
                if (afterTagToken)
                    sink.OnTagEnd();
                if (kind == MarkupToken::kWord)
                    sink.OnText(CString(at));
                else if (kind == MarkupToken::kSpace)
                    sink.OnSpace(uint16_t(token.Value()));
                else
                    sink.OnTag(CString(at));
                break;
            case MarkupToken::kAttrName:
                name = at;
                break;
            case MarkupToken::kAttrValue:
                sink.OnAttribute(CString(name), CString(at));
                name = nullptr;
                break;
            }
            afterTagToken = (kind & MarkupToken::kTagBit) != 0;
        }
        state.position = state.resume;
    }
    sink.OnEnd();
}
