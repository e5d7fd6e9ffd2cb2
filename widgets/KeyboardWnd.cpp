/*
 * An on-screen keyboard whose character keys are rebuilt from a layout text and whose captions
 * follow the Shift and Caps toggles. UseLayout checks the text and stores it with the line where
 * each section's rows begin. It then builds one key per byte of the [LowerCase] rows, refreshes
 * the captions and reapplies the skin, which also lays the keys out. Every key, special ones
 * included, is a child of the inner m_keys panel and reports to OnKeyClick, which turns taps into
 * calls to charDelegate.
 */
#include "widgets/KeyboardWnd.h"

#include <algorithm>
#include <new>

#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"

namespace {

const char* const kHeaders[CKeyboardWnd::kSections] = {"[LowerCase]", "[UpperCase]", "[CapsLockLower]",
                                                       "[CapsLockUpper]"};

} // namespace

CKeyboardWnd::CKeyboardWnd(CWindow* parent, const CString& path, bool loadNow) : CPanelWnd(parent, path, false)
{
    // The keys panel is created first because MakeKey parents every key to it.
    m_keys = new CPanelWnd(this, CString(), false);
    m_keys->Show(true, false);
    m_space = MakeKey(true);
    m_shift = MakeKey(true);
    m_caps = MakeKey(true);
    m_enter = MakeKey(true);
    m_layoutKey = MakeKey(true);
    m_backspace = MakeKey(true);
    // The layout key stays disabled, and OnKeyClick ignores it.
    m_layoutKey->Enable(false, false);
    // Shift and Caps are toggles; their down state picks the caption section.
    m_shift->mode = CClickable::kToggle;
    m_caps->mode = CClickable::kToggle;
    if (loadNow)
        CKeyboardWnd::Load(false);
}

CKeyboardWnd::~CKeyboardWnd()
{
    Teardown();
    // The keys go with the window tree.
    for (CBlockArray<CButton*>& row : m_rows)
        row.Free();
    ReleaseDelegate(charDelegate);
}

void* CKeyboardWnd::GetInterface(int id)
{
    if (id == kInterfaceId)
        return this;
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CPanelWnd::GetInterface(id);
}

bool CKeyboardWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The layout comes before the skin. With no keys, SetSkin only stores the name; with keys, it
    // skins them and lays them out.
    LoadLayout(CUIMgr::ReadString(), false);
    SetSkin(CUIMgr::ReadString(), false);
    SetKeyColour(uint8_t(UIReader.NextValue()), false);
    return FinishLoad(saved);
}

CButton* CKeyboardWnd::MakeKey(bool show)
{
    auto* key = new CButton(m_keys, CString(), false);
    // Every key routes its click to OnKeyClick, which tells the keys apart by sender.
    BindEventDelegate(key->clickDelegate, this, &CKeyboardWnd::OnKeyClick);
    if (show)
        key->Show(true, false);
    return key;
}

bool CKeyboardWnd::LoadLayout(const CString& name, bool redraw)
{
    TextData text;
    return LoadTextRes(PathTable[kPathLocaleKeyboards] + name, kTagKeyboard, text) && UseLayout(text, redraw);
}

bool CKeyboardWnd::UseLayout(TextData text, bool redraw)
{
    // Everything is checked before anything changes: a refused text leaves the old text,
    // section starts and keys working.
    int16_t starts[kSections];
    bool anyHeader = false;
    const int32_t lines = text.lines.GetCount();
    for (int s = 0; s < kSections; ++s) {
        const int32_t at = text.lines.Find(kHeaders[s], false, false);
        anyHeader = anyHeader || at >= 0;
        // A header found at line i gives a start of i + 1. An absent header, or one beyond the
        // int16 range, gives 0. At least one header must exist.
        starts[s] = int16_t(at >= 0 && at < INT16_MAX ? at + 1 : 0);
    }
    if (!anyHeader)
        return false;
    for (int s = 0; s < kSections; ++s)
        if (starts[s] + kRows > lines)
            return false; // a file with LF line ends is one line: it fails here
    for (int row = 0; row < kRows; ++row)
        if (text.lines.GetAt(starts[kLowerCase] + row).IsEmpty())
            return false;

    // The new layout is committed only from here.
    m_text = text;
    std::copy(starts, starts + kSections, m_starts);
    ClearRows();
    for (int row = 0; row < kRows; ++row) {
        const CString line = m_text.lines.GetAt(m_starts[kLowerCase] + row);
        for (int32_t i = 0; i < line.GetLength(); ++i) {
            // Each key is created hidden, coloured and then shown; if the row cannot take it, the
            // key is deleted and the rest of that row is skipped.
            CButton* key = MakeKey(false);
            key->GetCaption().SetTextColour(m_keyColour);
            key->Show(true, false);
            if (!m_rows[row].Append(key)) {
                delete key;
                break;
            }
        }
    }
    RefreshCaptions(false);
    // Reapplying the stored skin gives the new keys their skin and runs LayoutKeys.
    SetSkin(m_skinName, false);
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CKeyboardWnd::ClearRows()
{
    for (CBlockArray<CButton*>& row : m_rows) {
        for (CButton* key : row)
            delete key;
        row.Free();
    }
}

bool CKeyboardWnd::SetSkin(const CString& name, bool redraw)
{
    // Without character keys, or for an empty name, only the name is stored; no key is skinned or
    // laid out.
    if (m_rows[0].GetCount() == 0 || name.IsEmpty()) {
        m_skinName = name;
        return true;
    }
    m_shift->SetSkin(name + "/Shift", false);
    m_caps->SetSkin(name + "/Caps", false);
    m_enter->SetSkin(name + "/Enter", false);
    m_layoutKey->SetSkin(name + "/Layout", false);
    m_backspace->SetSkin(name + "/Backsp", false);
    m_space->SetSkin(name + "/Space", false);
    const CString symbol = name + "/Symbol";
    for (CBlockArray<CButton*>& row : m_rows)
        for (CButton* key : row)
            key->SetSkin(symbol, false);
    m_skinName = name;
    LayoutKeys();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CKeyboardWnd::SetKeyColour(uint8_t colour, bool redraw)
{
    m_keyColour = colour;
    for (CBlockArray<CButton*>& row : m_rows)
        for (CButton* key : row)
            key->GetCaption().SetTextColour(colour);
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CKeyboardWnd::OnChar(int32_t character) { InvokeDelegate(charDelegate, this, character); }

void CKeyboardWnd::RefreshCaptions(bool redraw)
{
    if (m_text.lines.GetCount() == 0)
        return;
    const bool caps = m_caps->IsDown(), shift = m_shift->IsDown();
    // Caps with Shift gives CapsLockUpper, Caps alone CapsLockLower, Shift alone UpperCase, and
    // neither LowerCase.
    const Section section = caps ? (shift ? kCapsLockUpper : kCapsLockLower) : (shift ? kUpperCase : kLowerCase);
    for (int row = 0; row < kRows; ++row) {
        const int32_t at = m_starts[section] + row;
        // A section too close to the end of the text leaves the captions of its later rows
        // unchanged.
        if (at >= m_text.lines.GetCount())
            break;
        const CString line = m_text.lines.GetAt(at);
        // Characters past the row's keys have no key to go on.
        const int32_t n = std::min(line.GetLength(), m_rows[row].GetCount());
        for (int32_t j = 0; j < n; ++j)
            m_rows[row][j]->SetText(CString(line[j], 1), redraw);
    }
}

void CKeyboardWnd::OnKeyClick(CWindow* sender, Point)
{
    if (sender == m_backspace) {
        OnChar(8);
    } else if (sender == m_enter) {
        OnChar(10);
    } else if (sender == m_space) {
        OnChar(32);
    } else if (sender == m_caps || sender == m_shift) {
        RefreshCaptions(true);
    } else if (sender != m_layoutKey) {
        const CString& text = sender->GetText();
        if (text.IsEmpty())
            return;
        // The delegate may delete the keyboard, so the watch is checked before Shift is touched.
        CWindowWatch watch(this);
        // The byte is taken as signed, so 0xE9 arrives as -23.
        OnChar(int32_t(int8_t(text[0])));
        // Shift releases after one character; Caps stays down until it is tapped again.
        if (!watch.IsAlive() || !m_shift->IsDown())
            return;
        m_shift->SetChecked(false, true);
        RefreshCaptions(true);
    }
}

void CKeyboardWnd::LayoutKeys()
{
    CButton* const ends[kRows] = {m_backspace, m_enter, m_caps, m_shift, m_space};
    int32_t indent = 0, y = 0, total = 0, widest = 0;
    // Each key gets a single-point rect at (x, y), and x then advances by the width the key
    // reports, or by 0 if its rect is unset.
    auto place = [&](CButton* key, int32_t& x) {
        key->SetRect(Rect(x, y, x, y), false);
        const Rect& r = key->GetWindowRect();
        x += r.IsSet() ? r.Width() : 0;
    };
    for (int row = 0; row < kRows; ++row) {
        int32_t x = indent, height = 0;
        for (CButton* key : m_rows[row]) {
            place(key, x);
            const Rect& r = key->GetWindowRect();
            if (r.IsSet())
                height = std::max(height, r.Height());
        }
        // Each row ends with its special key in the order of ends: Backspace, Enter, Caps, Shift,
        // Space, with the layout key after Space.
        place(ends[row], x);
        if (row == kRows - 1)
            place(m_layoutKey, x);
        widest = std::max(widest, x);
        total += height;
        y += height;
        if (m_rows[row].GetCount() > 0) {
            const Rect& first = m_rows[row][0]->GetWindowRect();
            // Each row is indented by a further half of the first key's width in the row above:
            // with 20-wide first keys, the rows start at 0, 10, 20, 30 and 40.
            indent += (first.IsSet() ? first.Width() : 0) >> 1;
        }
    }
    const Rect& own = GetWindowRect();
    const int32_t w = own.IsSet() ? own.Width() : widest;
    const int32_t h = own.IsSet() ? own.Height() : total;
    // The key panel is centred in the window: a window 200 wide with keys 160 wide gives left 20.
    // When the window rect is unset, the panel takes the keys' own size at 0, 0.
    const int32_t left = (w - widest) >> 1, top = (h - total) >> 1;
    m_keys->SetRect(Rect(left, top, left + widest - 1, top + total - 1), false);
}
