#pragma once
// A push button whose caption is marked-up text: a hidden rich-text view, child of the
// button, lays the caption out in the button's whole size, centred both ways, and the button
// draws that view's current page over its skin.
//
// Node values after the placement: skin name, caption (text key).

#include "widgets/Button.h"

class CRichTextView;

class CRichTextBtn : public CButton {
public:
    static constexpr int kInterfaceId = kIdRichTextBtn;

    CRichTextBtn(CWindow* parent, const CString& path, bool load);
    ~CRichTextBtn() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void PlaceItems() override;
    // A reload keeps the caption.
    bool Load(bool reload) override;

    // Lays the caption out at once; repaints only when asked.
    virtual void SetCaption(const CString& text, bool repaint);
    virtual CString GetCaption() const;

    CRichTextView* GetCaptionView() const { return m_view; }

private:
    CRichTextView* m_view; // a child window: deleted with the button
};
