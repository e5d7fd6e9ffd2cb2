/*
 * A line reader over a loaded text. Open loads the resource's lines into the inherited TextData.
 * SeekSection moves the cursor past a section header, and ReadLine hands out filtered lines until
 * it meets a section line or the end. The cursor, the end flag and the stop flag are the state
 * they share. ReadInt is ReadLine under all filters, followed by ParseDecimal.
 */
#include "core/TextReader.h"

#include <climits>

#include "core/Clamp.h"
#include "core/ResourceLoads.h"

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Unlike CString::Trim, a line of blanks alone becomes empty.
void TrimLine(CString& line)
{
    const char* text = line.GetText();
    int32_t end = line.GetLength();
    while (end > 0 && IsBlankOrTab(text[end - 1]))
        --end;
    int32_t begin = 0;
    while (begin < end && IsBlankOrTab(text[begin]))
        ++begin;
    // Copies only when a blank or tab was cut at either end; e.g. "\t5  " gives begin 1 and end 2,
    // so "5".
    if (begin > 0 || end < line.GetLength())
        line = line.Mid(begin, end - begin);
    int32_t length = line.GetLength();
    if (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line.Delete(length - 1, 1);
}

bool IsSectionLine(const CString& line)
{
    return !line.IsEmpty() && line[0] == '[' && line[line.GetLength() - 1] == ']';
}

} // namespace

int32_t ParseDecimal(const char* text)
{
    if (!text)
        return 0;
    // Skips a space and the control characters from tab to carriage return, as isspace does in the
    // C locale.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Digits stop accumulating once value passes INT32_MAX + 1, so the 64-bit sum cannot
        // overflow and a longer number still clamps; e.g. "-2147483648" reaches 2147483648 and
        // comes out as INT32_MIN.
        if (value <= int64_t(INT32_MAX) + 1)
            value = value * 10 + (*text - '0');
    }
    return ClampToInt32(negative ? -value : value);
}

bool CTextReader::Open(const CString& path, ResourceTag tag, uint32_t defaultFilter)
{
    m_currentLine = 0;
    // Until a SeekSection succeeds, the stop flag stays cleared, so a section line sets the end
    // flag but does not stop reading.
    m_endReached = 1;
    m_stopAtSection = 0;
    m_defaultFilter = defaultFilter;
    if (LoadTextRes(path, tag, *this))
        return true;
    // No half-open reader: a failed open never leaves an earlier text to be read.
    Close();
    text = nullptr;
    size = 0;
    return false;
}

void CTextReader::Close()
{
    m_currentLine = 0;
    lines.RemoveAll();
}

bool CTextReader::SeekSection(const CString& name)
{
    if (name.IsEmpty())
        return false;
    CString section = name;
    if (section[0] != '[')
        section = "[" + section;
    if (section[section.GetLength() - 1] != ']')
        section += ']';
    int32_t count = lines.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const CString& line = lines.GetAt(i);
        // Only the bracketed name's length is compared, so anything after the "]" on the header
        // line is ignored.
        if (AsciiCompareNoCase(line.GetText(), section.GetText(), section.GetLength()) == 0) {
            m_stopAtSection = 1;
            m_endReached = 0;
            m_currentLine = i + 1;
            return true;
        }
    }
    return false;
}

bool CTextReader::ReadLine(CString& out, uint32_t filter)
{
    while (m_currentLine >= 0 && m_currentLine < lines.GetCount()) {
        out = lines.GetAt(m_currentLine++);
        if ((filter & kSkipEmpty) && out.IsEmpty())
            continue;
        if ((filter & kSkipComments) && out.GetLength() >= 2 && out[0] == '/' && out[1] == '/')
            continue;
        if (filter & kCutComments) {
            int32_t comment = out.Find("//");
            if (comment >= 0)
                out.Delete(comment);
        }
        if (filter & kTrim)
            TrimLine(out);
        if (!IsSectionLine(out))
            return true;
        m_endReached = 1;
        if (!m_stopAtSection)
            return true;
        // Steps back so that the next ReadLine meets the same section line and stops again.
        --m_currentLine;
        return false;
    }
    m_endReached = 1;
    return false;
}

int32_t CTextReader::ReadInt(int32_t defaultValue)
{
    CString line;
    if (!ReadLine(line, kAllFilters))
        return defaultValue;
    return ParseDecimal(line.GetText());
}
