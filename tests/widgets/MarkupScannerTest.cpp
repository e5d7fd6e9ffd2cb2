#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/widgets/MarkupRecorder.h"
#include "widgets/MarkupScanner.h"

namespace {

struct Case {
    const char* text;
    const char* expected;
    const char* separators = "";
};

// Every event order the sinks rely on, item splitting and the grammar's corners.
const Case kCases[] = {
    {"", "end"},
    {"one  two", "text(one), space(2), text(two), end"},
    {"{p align=center valign=bottom}Word",
     "tag(p), attr(align:center), attr(valign:bottom), tagend, text(Word), end"},
    {"a {br}b", "text(a), space(1), tag(br), tagend, text(b), end"},
    // A final tag gets no tag end; a blank after it brings one.
    {"a{br}", "text(a), tag(br), end"},
    {"a{br} ", "text(a), tag(br), tagend, space(1), end"},
    {"{/noff} ", "tag(/noff), tagend, space(1), end"},
    {"{p}{br}x", "tag(p), tagend, tag(br), tagend, text(x), end"},
    {"{span fcolor=7}(", "tag(span), attr(fcolor:7), tagend, text((), end"},
    {"{  p \t x=1  }z", "tag(p), attr(x:1), tagend, text(z), end"},
    // Split at the last "="; empty names and values.
    {"{img src=a=b}", "tag(img), attr(src=a:b), end"},
    {"{img src=} ", "tag(img), attr(src:), tagend, space(1), end"},
    {"{p =x} ", "tag(p), attr(:x), tagend, space(1), end"},
    // Items without "=" are names with an empty value, whatever "=" came before them.
    {"{obj squad}", "tag(obj), attr(squad:), end"},
    {"{p x=1 bold y=2}", "tag(p), attr(x:1), attr(bold:), attr(y:2), end"},
    {"{a=bcd e}x", "tag(a=bcd), attr(e:), tagend, text(x), end"},
    {"{p abc=1 d}{q}x", "tag(p), attr(abc:1), attr(d:), tagend, tag(q), tagend, text(x), end"},
    // Empty tags give nothing.
    {"{}x", "text(x), end"},
    {"a{   }b", "text(a), text(b), end"},
    // Quoted runs: words from the item's first character, the opening quote included.
    {"{p \"x y\"}", "tag(p), tagend, text(\"x y), end"},
    {"{\"x y\"}", "text(\"x y), end"},
    {"{\"x y\" br}z", "text(\"x y), tag(br), tagend, text(z), end"},
    {"{p title=\"a b}\"} c", "tag(p), tagend, text(title=\"a b}), space(1), text(c), end"},
    {"{p \"a\\\"b c\"}", "tag(p), tagend, text(\"a\\\"b c), end"},
    // The item after a quoted run is still an attribute of the tag, and brings a second end.
    {"{p \"a\"b=c} ", "tag(p), tagend, text(\"a), attr(b:c), tagend, space(1), end"},
    {"{p \"a b}", "tag(p), tagend, text(\"a b}), end"},
    // Ordinary characters: "}" and quotes in text, "{" inside a tag.
    {"a}b {x{y}", "text(a}b), space(1), tag(x{y), end"},
    {"say \"hi\\\"", "text(say), space(1), text(\"hi\\\"), end"},
    // The end of the text reports what is pending.
    {"a {img src=frame", "text(a), space(1), tag(img), tagend, text(src=frame), end"},
    {"a {img", "text(a), space(1), text(img), end"},
    {"a \r\n", "text(a), space(3), end"},
    {"a\r\n\tb", "text(a), space(3), text(b), end"},
    // Bytes above 127 are ordinary, and may be separators of a set of the caller's.
    {"\xE9t\xE9 \xFF", "text(\xE9t\xE9), space(1), text(\xFF), end"},
    {"a\xA0" "b,,c d{p\xA0x=1,}", "text(a), space(1), text(b), space(2), text(c d), tag(p), attr(x:1), end",
     "\xA0,"},
};

std::vector<MarkupRecorder::Event> Events(const CString& text, const char* separators,
                                          int16_t capacity = CMarkupScanner::kTableSize)
{
    MarkupRecorder sink;
    CMarkupScanner::Parse(sink, text, CString(separators), capacity);
    return sink.events;
}

} // namespace

TEST(MarkupScanner, TextsGiveTheirEventsInOrder)
{
    for (const Case& c : kCases) {
        std::vector<MarkupRecorder::Event> events = Events(CString(c.text), c.separators);
        EXPECT_EQ(MarkupRecorder::Describe(events), c.expected) << "text: " << c.text;
        EXPECT_EQ(MarkupRecorder::OrderFault(events), "") << "text: " << c.text;
    }
}

TEST(MarkupScanner, SmallSlicesGiveTheSameEventsButForSplitRuns)
{
    // The only trace of a slice boundary is a run reported in two parts.
    EXPECT_EQ(MarkupRecorder::Describe(Events(CString("aa  bb"), "", 3)),
              "text(aa), space(1), space(1), text(bb), end");

    std::string tags;
    for (int i = 0; i < 40; ++i)
        tags += "{p align=center \"q r\" x} w" + std::to_string(i) + " \t{br}{img src=a=b}  ";
    std::vector<std::string> texts = {tags};
    for (const Case& c : kCases)
        texts.push_back(c.text);
    for (const std::string& text : texts) {
        const auto reference = MarkupRecorder::MergeSpaces(Events(CString(text.c_str()), ""));
        for (int16_t capacity = CMarkupScanner::kMinCapacity; capacity <= 9; ++capacity)
            EXPECT_EQ(MarkupRecorder::Describe(MarkupRecorder::MergeSpaces(Events(CString(text.c_str()), "", capacity))),
                      MarkupRecorder::Describe(reference))
                << "capacity " << capacity << ", text: " << text.substr(0, 60);
    }
}

TEST(MarkupScanner, LongTextsArriveWhole)
{
    // Far more than one table of tokens.
    std::string text;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        text += "{span fcolor=" + std::to_string(i % 256) + "}w" + std::to_string(i) + "   ";
        expected += "tag(span), attr(fcolor:" + std::to_string(i % 256) + "), tagend, text(w" + std::to_string(i) +
                    "), space(3), ";
    }
    expected += "end";
    EXPECT_EQ(MarkupRecorder::Describe(MarkupRecorder::MergeSpaces(Events(CString(text.c_str()), ""))), expected);
}

TEST(MarkupScanner, CallersTextIsLeftAlone)
{
    const char* original = "{p align=center}a b {img src=x}";
    CString text(original); // the only holder of its block
    MarkupRecorder sink;
    CMarkupScanner::Parse(sink, text, CString());
    EXPECT_STREQ(text.GetText(), original);
    EXPECT_EQ(text.GetLength(), int32_t(strlen(original)));
}

TEST(MarkupScanner, SliceWritesOffsetsAndCarriesItsState)
{
    MarkupToken table[8];
    auto scan = [&](char* text, int16_t capacity) {
        MarkupScanState state;
        CMarkupScanner::ResetState(state);
        state.text = state.position = text;
        state.tokens = table;
        state.capacity = capacity;
        CMarkupScanner::Scan(state);
        return state;
    };
    auto bytes = [&](int i) { return std::vector<uint8_t>(table[i].bytes, table[i].bytes + 5); };

    // Values are offsets into the copy, most significant byte first, then the kind.
    std::string long_text = std::string(300, 'a') + "  {p x=y}";
    MarkupScanState state = scan(long_text.data(), 8);
    ASSERT_EQ(state.count, 5);
    EXPECT_EQ(state.resume, nullptr);
    EXPECT_EQ(bytes(0), (std::vector<uint8_t>{0, 0, 0, 0, MarkupToken::kWord}));
    EXPECT_EQ(bytes(1), (std::vector<uint8_t>{0, 0, 0, 2, MarkupToken::kSpace}));
    EXPECT_EQ(bytes(2), (std::vector<uint8_t>{0, 0, 0x01, 0x2F, MarkupToken::kTagName}));
    EXPECT_EQ(bytes(3), (std::vector<uint8_t>{0, 0, 0x01, 0x31, MarkupToken::kAttrName}));
    EXPECT_EQ(bytes(4), (std::vector<uint8_t>{0, 0, 0x01, 0x33, MarkupToken::kAttrValue}));
    // Each item is cut off with a zero in place.
    EXPECT_EQ(std::string(long_text.data() + 300, 9), std::string("\0 {p\0x\0y\0", 9));

    // A full slice stops between items, inside the tag, with its name seen.
    std::string tag = "{p align=center valign=bottom}";
    state = scan(tag.data(), 3);
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(state.resume, tag.data() + 3);
    EXPECT_EQ(state.inTag, 1);
    EXPECT_EQ(state.expectingName, 0);
    EXPECT_EQ(state.inQuote, 0);

    // A table too small to make progress ends the text instead of looping.
    std::string word = "word";
    state = scan(word.data(), 2);
    EXPECT_EQ(state.count, 0);
    EXPECT_EQ(state.resume, nullptr);
}
