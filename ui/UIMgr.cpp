/*
 * Keeps the locale as loaded lines plus two parallel pointer tables: one to each text line, sorted
 * without regard to case, and one to the text after that line's first "=". Keys are answered by a
 * binary search over these tables. The tables point into the lines' own storage, so they are
 * rebuilt whenever the lines change and freed before the lines are. The node value readers forward
 * to the global UI reader, and placements are scaled by the two factors.
 */
#include "ui/UIMgr.h"

#include <algorithm>
#include <new>

#include "core/DataToString.h"
#include "core/Log.h"
#include "core/PathMgr.h"
#include "core/RawData.h"
#include "core/ResourceLoads.h"
#include "ui/UIReader.h"

int16_t CUIMgr::HorzFactor = 16;
int16_t CUIMgr::VertFactor = 16;

namespace {

const char* const kTag = "UI_MGR";

TextData g_locale;
int32_t g_lineCount = 0;
const char** g_sorted = nullptr; // whole lines, sorted
const char** g_texts = nullptr;  // the text part of each, in the same order
CString g_uiSetName;

void FreeTables()
{
    delete[] g_sorted;
    delete[] g_texts;
    g_sorted = nullptr;
    g_texts = nullptr;
    g_lineCount = 0;
}

bool IsText(const CString& line) { return !line.IsEmpty() && !(line[0] == '/' && line[1] == '/'); }

// The key against line: < 0 when the key sorts before it, 0 when the line is the key's.
// A line that goes on past the key with anything but a blank, a TAB or "=" is not the key's
// and counts as sorting after it.
int Compare(const CString& key, const char* line)
{
    const int32_t length = key.GetLength();
    for (int32_t i = 0; i < length; ++i) {
        const unsigned char a = uint8_t(AsciiLower(key[i]));
        const unsigned char b = uint8_t(AsciiLower(line[i]));
        if (a != b)
            return a < b ? -1 : 1;
        if (b == 0)
            return -1; // a key holding a zero byte: never a line's
    }
    const char next = line[length];
    return next == ' ' || next == '\t' || next == '=' ? 0 : -1;
}

} // namespace

bool CUIMgr::Init()
{
    LogWrite(kTag, "Getting locale file...");
    if (!LoadTextRes(PathTable[kPathLocale] + "locale", kTagText, g_locale))
        return false;
    LogWrite(kTag, "Sorting locale...");
    return SortLocale();
}

bool CUIMgr::UseLocale(const uint8_t* text, uint16_t size)
{
    // The old lines go before the new ones are made; the tables still point into them until
    // SortLocale frees the tables first thing.
    g_locale.lines.RemoveAll();
    return MakeTextData(text, size, g_locale) && SortLocale();
}

bool CUIMgr::SortLocale()
{
    // The old tables go first, so a failure further on leaves no tables and Translate hands keys
    // back unchanged.
    FreeTables();
    int32_t count = 0;
    for (int32_t i = 0; i < g_locale.lines.GetCount(); ++i)
        if (IsText(g_locale.lines.GetAt(i)))
            ++count;
    if (count == 0)
        return true;
    const char** sorted = new (std::nothrow) const char*[count];
    const char** texts = new (std::nothrow) const char*[count];
    if (!sorted || !texts) {
        delete[] sorted;
        delete[] texts;
        return false;
    }
    int32_t n = 0;
    for (int32_t i = 0; i < g_locale.lines.GetCount(); ++i) {
        const CString& line = g_locale.lines.GetAt(i);
        if (IsText(line))
            sorted[n++] = line.GetText();
    }
    // This is the same case-blind order that Compare searches in.
    std::sort(sorted, sorted + count, [](const char* a, const char* b) { return AsciiCompareNoCase(a, b) < 0; });
    for (int32_t i = 0; i < count; ++i) {
        const char* eq = sorted[i];
        while (*eq && *eq != '=')
            ++eq;
        // A line without "=" is its own text: "Cancel" gives "Cancel", while "Ok=Fine" gives
        // "Fine".
        texts[i] = *eq ? eq + 1 : sorted[i];
    }
    g_sorted = sorted;
    g_texts = texts;
    g_lineCount = count;
    return true;
}

void CUIMgr::Done()
{
    FreeTables();
    g_locale.lines.RemoveAll();
    g_locale.text = nullptr;
    g_locale.size = 0;
    g_uiSetName = EmptyString;
}

int32_t CUIMgr::GetLineCount() { return g_lineCount; }

bool CUIMgr::SelectUISet(const CString& name)
{
    if (!UIReader.Load(name))
        return false;
    g_uiSetName = name;
    return true;
}

const CString& CUIMgr::GetUISetName() { return g_uiSetName; }

void (*CUIMgr::OnMissingKey)(const CString& key) = nullptr;

CString CUIMgr::Translate(const CString& key)
{
    // An empty key or an empty locale comes back unchanged, without calling the miss hook.
    if (key.IsEmpty() || g_lineCount == 0)
        return key;
    // The half-open range [lo, hi) narrows until the middle line matches or one line is left. With
    // five lines and the key on the first, the middle goes 2, 1, 0.
    int32_t lo = 0, hi = g_lineCount;
    int32_t mid = (lo + hi) >> 1;
    int c = Compare(key, g_sorted[mid]);
    while (c != 0 && hi - lo > 1) {
        if (c < 0)
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) >> 1;
        c = Compare(key, g_sorted[mid]);
    }
    if (c != 0 && OnMissingKey)
        OnMissingKey(key);
    return c == 0 ? CString(g_texts[mid]) : key;
}

CString CUIMgr::GetText(const CString& key)
{
    // A text resource that does not load falls back to translating the path itself as a key.
    if (!key.IsEmpty() && key[0] == '/') {
        RawData raw;
        if (LoadRawTextRes(key, kTagText, raw))
            return DataToString(raw);
    }
    return Translate(key);
}

CString CUIMgr::ReadString() { return UIReader.PoolString(UIReader.NextValue()); }

uint16_t CUIMgr::ReadWordValue() { return UIReader.NextValue(); }

bool CUIMgr::ReadBool() { return int16_t(UIReader.NextValue()) != 0; }

PlacementRecord CUIMgr::ReadPlacement()
{
    // Values are read in the node's order: visible, anchor, x, y, width, height.
    PlacementRecord r;
    r.visible = ReadBool() ? 1 : 0;
    r.anchor = ReadByteValue();
    // Scales by factor/16: a value of 120 with factor 24 gives 120 * 24 >> 4 = 180, and with
    // factor 16 it stays 120.
    auto scaled = [](int16_t factor) { return int16_t((int32_t(UIReader.NextValue()) * factor) >> 4); };
    r.x = scaled(HorzFactor);
    r.y = scaled(VertFactor);
    r.width = scaled(HorzFactor);
    r.height = scaled(VertFactor);
    return r;
}

CString ReadUIText() { return CUIMgr::GetText(CUIMgr::ReadString()); }
