#pragma once
// List of strings addressed by index, with the text helpers the readers share.

#include "core/CString.h"
#include "core/IndexedList.h"

class CStringList : public CIndexedList<CString> {
public:
    // Index of the first element equal to text (whole) or beginning with it (not whole),
    // with or without regard to the case of ASCII letters; -1 when none. Leaves the cursor
    // on the last element visited.
    int32_t Find(const CString& text, bool caseSensitive, bool whole);

    // Replaces the contents by the pieces of text between CR LF pairs, the piece after the
    // last pair included (empty when the text ends in CR LF). A lone CR or LF stays in its
    // piece. False when memory ran out; the list then holds the pieces made so far.
    bool Split(const CString& text);

    // Replaces the contents by copies of other's strings.
    bool Copy(const CStringList& other);
};
