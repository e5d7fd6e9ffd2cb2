#pragma once
// The on-screen keyboard: five staggered rows of character keys built from a keyboard layout
// ("kbd" under "/Locale/Keyboards/"), with Backspace, Enter, Caps, Shift, Space and a layout
// key, all skinned buttons. Each tap sends one character to charDelegate as a signed 8-bit
// value widened to 32 bits; Backspace sends 8, Enter 10, Space 32.
//
// The layout: lines split at CR LF; four sections, each found as the first line beginning with
// "[LowerCase]", "[UpperCase]", "[CapsLockLower]" or "[CapsLockUpper]" (any case, the rest of
// the line ignored), followed by five row lines, top first; every byte of a row is a key. The
// number of keys per row comes from [LowerCase]; the other sections give the captions shown
// with Shift, Caps and both. An absent header reads its rows from the file's first line.
//
// Node values after the placement: layout name, skin name, key caption colour. Skin pieces:
// the button skins <skin> + "/Shift", "/Caps", "/Enter", "/Layout", "/Backsp", "/Space" and
// "/Symbol" (every character key).

#include <cstdint>

#include "core/BlockArray.h"
#include "core/Delegate.h"
#include "core/TextData.h"
#include "ui/PanelWnd.h"
#include "ui/Skin.h"

class CButton;

class CKeyboardWnd : public CPanelWnd, public CSkinnable {
public:
    static constexpr int kInterfaceId = kIdKeyboardWnd;
    static constexpr int kRows = 5;
    enum Section { kLowerCase, kUpperCase, kCapsLockLower, kCapsLockUpper, kSections };

    using CharDelegate = CDelegate<CKeyboardWnd*, int32_t>;

    CKeyboardWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CKeyboardWnd() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;

    // False, with the keyboard as it was, when the layout is missing or unusable: none of the
    // headers, a section without its five row lines, or an empty [LowerCase] row.
    bool LoadLayout(const CString& name, bool redraw);
    // The same for a layout's text already in memory.
    bool UseLayout(TextData text, bool redraw);
    // Without keys or with an empty name the name is only stored.
    bool SetSkin(const CString& name, bool redraw) override;
    void SetKeyColour(uint8_t colour, bool redraw);
    virtual void OnChar(int32_t character);

    // The captions of the section that Caps and Shift choose.
    void RefreshCaptions(bool redraw);

    int32_t GetKeyCount(int row) const { return m_rows[row].GetCount(); }
    CButton* GetKey(int row, int i) const { return m_rows[row][i]; }
    CButton* GetSpace() const { return m_space; }
    CButton* GetShift() const { return m_shift; }
    CButton* GetCaps() const { return m_caps; }
    CButton* GetEnter() const { return m_enter; }
    CButton* GetLayoutKey() const { return m_layoutKey; }
    CButton* GetBackspace() const { return m_backspace; }
    CPanelWnd* GetKeysPanel() const { return m_keys; }
    int16_t GetSectionStart(int section) const { return m_starts[section]; }
    const TextData& GetLayoutText() const { return m_text; }
    const CString& GetSkinName() const { return m_skinName; }
    uint8_t GetKeyColour() const { return m_keyColour; }

    CharDelegate* charDelegate = nullptr; // owned

protected:
    void OnKeyClick(CWindow* key, Point p);
    void LayoutKeys();
    // Deletes the character keys: a second layout leaves none of the first one's behind.
    void ClearRows();

private:
    CButton* MakeKey(bool show);

    uint8_t m_keyColour = 6;
    CString m_skinName;
    CBlockArray<CButton*> m_rows[kRows];
    CButton* m_space = nullptr;
    CButton* m_shift = nullptr;
    CButton* m_caps = nullptr;
    CButton* m_enter = nullptr;
    CButton* m_layoutKey = nullptr;
    CButton* m_backspace = nullptr;
    TextData m_text;
    int16_t m_starts[kSections] = {0, 0, 0, 0};
    CPanelWnd* m_keys = nullptr;
};
