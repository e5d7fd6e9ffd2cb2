/*
 * Searches, splits and copies the strings of an indexed list; Split and Copy empty the list first,
 * so each rebuilds it from scratch.
 */
#include "core/StringList.h"

#include <cstring>

int32_t CStringList::Find(const CString& text, bool caseSensitive, bool whole)
{
    const int32_t n = text.GetLength();
    for (int32_t i = 0; i < GetCount(); ++i) {
        const CString& s = GetAt(i);
        bool match;
        if (whole)
            match = caseSensitive ? s.Compare(text.GetText()) == 0 : s.CompareNoCase(text.GetText()) == 0;
        else
            match = caseSensitive ? strncmp(s.GetText(), text.GetText(), size_t(n)) == 0
                                  : AsciiCompareNoCase(s.GetText(), text.GetText(), n) == 0;
        if (match)
            return i;
    }
    return -1;
}

bool CStringList::Split(const CString& text)
{
    RemoveAll();
    const char* p = text.GetText();
    const int32_t len = text.GetLength();
    int32_t start = 0;
    // Stops one byte short of the end so p[i + 1] stays inside the text; e.g. "a\r\nb" gives "a"
    // and then "b".
    for (int32_t i = 0; i + 1 < len; ++i) {
        if (p[i] == '\r' && p[i + 1] == '\n') {
            if (!Append(CString(p + start, i - start)))
                return false;
            start = i + 2;
            ++i;
        }
    }
    return Append(CString(p + start, len - start));
}

bool CStringList::Copy(const CStringList& other)
{
    // Copying into itself would let RemoveAll empty the source before it is read.
    if (&other == this)
        return true;
    RemoveAll();
    return CopyFrom(other);
}
