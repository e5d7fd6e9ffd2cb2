#pragma once
// The rich-text field that dialogs and screens fill from code: a rich-text view with a list
// of preset texts (mostly format templates) and the text colour read from its node. Preset 0
// is shown after the first load; every later text comes through SetText or ShowPreset.
//
// Node values after the placement: the preset count n, n preset strings, the horizontal
// alignment, the text colour. A preset string is "/path" (a text resource), "~name" (the text
// resource at the reader's current path followed directly by the name), "" (the entry
// before it again) or a locale key. A text resource that is missing gives the last one this
// load did find.

#include <cstdint>

#include "core/StringArray.h"
#include "widgets/RichTextView.h"

class CRichTextWnd : public CRichTextView {
public:
    static constexpr int kInterfaceId = kIdRichTextWnd;

    CRichTextWnd(CWindow* parent, const CString& path, bool load);
    ~CRichTextWnd() override;

    void* GetInterface(int id) override;
    // A reload reads the presets again and keeps the text shown.
    bool Load(bool reload) override;

    // The node's colour and the view's alignment again (laid out and repainted), then the
    // text, laid out, repainted when asked.
    void SetText(const CString& text, bool repaint);
    // Indexes at or above the preset count change nothing.
    void ShowPreset(int32_t index, bool repaint);
    void GetPreset(uint8_t index, CString& out) const;
    void SetPreset(uint8_t index, const CString& text);

    int32_t GetPresetCount() const { return m_presets.GetSize(); }
    uint16_t GetNodeTextColour() const { return m_nodeColour; }

private:
    uint16_t m_nodeColour = 0;
    CStringArray m_presets;
};
