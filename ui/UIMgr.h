#pragma once
// The user interface's data: the localized texts, the choice of the UI description set and
// the readers of UI description values. Logs under "UI_MGR".
//
// The texts are the lines of "/Locale/locale" ("txt", CR LF line ends): "KEY=TEXT", the text
// running from after the first "=" to the end of the line, nothing trimmed; a line without
// "=" is its own text; empty lines and lines starting with "//" are not texts. A key is found
// by a binary search over the lines sorted whole, without regard to case, and only where its
// line goes on with a blank, a TAB or "=" (the pack build refuses texts this would miss).

#include <cstdint>

#include "core/CString.h"
#include "core/TextData.h"

// The six values every widget node begins with.
struct PlacementRecord {
    uint8_t visible = 0;
    int32_t anchor = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class CUIMgr {
public:
    // Loads and sorts the locale; false when it is missing (or no memory is left).
    static bool Init();
    static void Done();
    // The same from texts in memory (kept in place); tests and checks use it.
    static bool UseLocale(const uint8_t* text, uint16_t size);

    // Loads the UI description set of that name ("240x320") into the global reader and keeps
    // the name.
    static bool SelectUISet(const CString& name);
    static const CString& GetUISetName();

    // The text of the key; the key itself when the locale has none.
    static CString Translate(const CString& key);
    // Told of every key the locale lacks (content checks); none by default.
    static void (*OnMissingKey)(const CString& key);
    // A key starting with "/" names a whole "txt" resource, whose bytes are the text when it
    // exists; everything else is translated.
    static CString GetText(const CString& key);

    // Readers of the selected node's next value (CUIReader::NextValue).
    static CString ReadString(); // a string-pool offset
    static uint16_t ReadWordValue();
    static uint16_t ReadHAlign() { return ReadWordValue(); }
    static uint16_t ReadVAlign() { return ReadWordValue(); }
    static uint16_t ReadByteValue() { return ReadWordValue(); }
    static bool ReadBool(); // not 0 as a signed 16-bit number
    static PlacementRecord ReadPlacement();

    // 16 is 1:1; x and width scale by the first, y and height by the second.
    static int16_t HorzFactor;
    static int16_t VertFactor;

    static int32_t GetLineCount();

private:
    static bool SortLocale();
};

// The next value as a text key or the path of a whole text resource (CUIMgr::GetText).
CString ReadUIText();
