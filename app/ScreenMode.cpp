/*
 * Chooses the display mode at start-up from the sizes listed in the UI size tables.
 * BuildUiModeTable parses every size table into a UiModeTable. ChooseScreenMode keeps each display
 * mode that has the screen pixel format, whose absolute size is in that table and which has both
 * UI resources. It then builds one of four orientations of the first such mode from the preference
 * and sets it, maps that size's folder over the resource root and selects the UI set named after
 * the size. A preference naming an orientation that is not available falls back to index 0.
 */
#include "app/ScreenMode.h"

#include <cstdlib>

#include "core/BlockArray.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/StringList.h"
#include "core/TextData.h"
#include "ui/UIMgr.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(const char* s, int32_t n, int32_t& i)
{
    while (i < n && IsBlank(s[i]))
        ++i;
}

// Digits up to the next blank or the end; false for anything else or a value past 16 bits.
bool ReadNumber(const char* s, int32_t n, int32_t& i, uint32_t& value)
{
    // Stops at the first blank and leaves i on it, so the caller's SkipBlanks goes on from there;
    // an empty field fails the i > start test.
    const int32_t start = i;
    value = 0;
    for (; i < n && !IsBlank(s[i]); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + uint32_t(s[i] - '0');
        // Checked after every digit, so the value fails before it can grow much past 16 bits.
        if (value > 0xFFFF)
            return false;
    }
    return i > start;
}

bool SameMode(const DisplayMode& mode, int32_t w, int32_t h) { return mode.GetWidth() == w && mode.GetHeight() == h; }

const DisplayMode* FindCandidate(const CBlockArray<const DisplayMode*>& list, int32_t w, int32_t h)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (SameMode(*list[i], w, h))
            return list[i];
    return nullptr;
}

bool UiSetExists(int32_t w, int32_t h)
{
    CString path;
    path.Format("/UI/%dx%d", int(w), int(h));
    return CResourceMgr::Resolve(path, kTagUINodes).IsValid() && CResourceMgr::Resolve(path, kTagUIStrings).IsValid();
}

// Orientation -> key layout and the wanted mode built from the first candidate (w, h).
struct Orientation {
    int32_t keyLayout;
    int32_t sx, sy; // signs
    bool swap;
};
// Each entry builds the wanted mode from the first candidate's w and h: swap exchanges them and
// the signs multiply them, so index 0 keeps (w, h).
constexpr Orientation kOrientations[4] = {
    {0, 1, 1, false},
    {3, -1, -1, true},
    {2, -1, -1, false},
    {1, 1, 1, true},
};

} // namespace

bool ParseUiModeLine(const CString& line, UiModeEntry& out)
{
    const char* s = line.c_str();
    const int32_t n = line.GetLength();
    int32_t i = 0;
    uint32_t w = 0, h = 0;
    SkipBlanks(s, n, i);
    if (!ReadNumber(s, n, i, w))
        return false;
    SkipBlanks(s, n, i);
    if (!ReadNumber(s, n, i, h))
        return false;
    SkipBlanks(s, n, i);
    // The folder runs to the next space or the end of the line and anything after it is ignored.
    // Example: "320 240 ui320" gives 320, 240 and "ui320".
    const int32_t start = i;
    while (i < n && s[i] != ' ')
        ++i;
    // out is written only after all three fields are read and checked, so a rejected line leaves
    // it untouched.
    if (i == start || w > Coord::kMax || h > Coord::kMax)
        return false;
    out.width = uint16_t(w);
    out.height = uint16_t(h);
    out.folder = CString(s + start, i - start);
    return true;
}

void BuildUiModeTable(UiModeTable& table)
{
    CStringList names;
    // Lists the text resources directly under the root; a failed listing leaves the table empty.
    if (!CResourceMgr::ListDir(CString(), CString(), kTagText, names))
        return;
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        TextData text;
        if (!LoadTextRes(names.GetAt(i), kTagText, text))
            continue;
        for (int32_t j = 0; j < text.lines.GetCount(); ++j) {
            UiModeEntry entry;
            // Lines that do not parse are skipped; a failed append stops the whole build and keeps
            // the entries read so far.
            if (ParseUiModeLine(text.lines.GetAt(j), entry) && !table.Append(entry))
                return;
        }
    }
}

int32_t FindUiMode(const UiModeTable& table, int32_t width, int32_t height)
{
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const UiModeEntry& e = table.GetAt(i);
        if (e.width == width && e.height == height)
            return i;
    }
    return -1;
}

bool ChooseScreenMode()
{
    UiModeTable table;
    BuildUiModeTable(table);

    CBlockArray<const DisplayMode*> candidates(2);
    const int32_t modes = g_display ? g_display->GetModeCount() : 0;
    for (int32_t i = 0; i < modes; ++i) {
        const DisplayMode& mode = g_display->GetMode(i);
        // Sizes are compared as absolute values, so a mode with a negative width or height matches
        // the same table entry as its positive form.
        const int32_t w = std::abs(mode.GetWidth()), h = std::abs(mode.GetHeight());
        if (mode.GetFormat() == kScreenPixelFormat && FindUiMode(table, w, h) >= 0 && UiSetExists(w, h))
            if (!candidates.Append(&mode))
                break;
    }
    if (candidates.GetCount() == 0) {
        ErrorBox(CUIMgr::Translate("GraphError"));
        return false;
    }

    const int32_t w = candidates[0]->GetWidth(), h = candidates[0]->GetHeight();
    ScreenModeAvailable[0] = 1;
    // Slot 0 is the first candidate itself. Slots 1 to 3 look among the candidates for its
    // swapped, negated, and swapped-and-negated sizes.
    ScreenModeAvailable[1] = FindCandidate(candidates, h, w) ? 1 : 0;
    ScreenModeAvailable[2] = FindCandidate(candidates, -w, -h) ? 1 : 0;
    ScreenModeAvailable[3] = FindCandidate(candidates, -h, -w) ? 1 : 0;

    // The stored value is any byte of the preferences file: only 0..3 index the flags.
    if (Prefs.ScreenMode > 3 || !ScreenModeAvailable[Prefs.ScreenMode])
        Prefs.ScreenMode = 0;
    const Orientation& o = kOrientations[Prefs.ScreenMode];
    CDeviceMgr::SetKeyLayout(o.keyLayout);
    // Example: w 320 and h 240 with index 2 give mw -320 and mh -240; index 0 gives back 320 by
    // 240.
    const int32_t mw = o.sx * (o.swap ? h : w), mh = o.sy * (o.swap ? w : h);
    const DisplayMode* wanted = FindCandidate(candidates, mw, mh);
    if (!wanted || !g_display->SetMode(*wanted))
        return false;

    const int32_t aw = std::abs(wanted->GetWidth()), ah = std::abs(wanted->GetHeight());
    // Every candidate's absolute size was found in the table, so a wanted mode taken from the
    // candidates never gets -1 here.
    const int32_t entry = FindUiMode(table, aw, ah);
    if (!CResourceMgr::AddMapping(CString(), "/" + table.GetAt(entry).folder))
        return false;
    CString set;
    set.Format("%dx%d", int(aw), int(ah));
    return CUIMgr::SelectUISet(set);
}
