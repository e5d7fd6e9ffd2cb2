/*
 * Reads a fixed number of texts from the window's node into a list and shows the first one. It
 * paints and lays out through the TextWnd helpers, which work on the window, its CTextItem base
 * and its canvas holder together. Every change of the window text is copied into the text item, so
 * what is painted follows CWindow::SetText.
 */
#include "widgets/StaticTextWnd.h"

#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"

CStaticTextWnd::CStaticTextWnd(CWindow* parent, const CString& path, uint16_t textCount, bool load)
    : CWindow(parent, UnsetRect, CString(), false), CTextItem(), CLoadablePart(0, path, false), m_count(textCount)
{
    SetTransparent(true, true);
    if (load)
        Load(false);
}

CStaticTextWnd::~CStaticTextWnd() { Teardown(); }

void* CStaticTextWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
        return static_cast<CWindow*>(this);
    default: return TextWnd::Answer(id, *this, *this, *this, *this);
    }
}

bool CStaticTextWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    m_texts.RemoveAll();
    // The count fixed at construction decides how many texts are read; with 0, none are read and
    // no text is set.
    for (uint16_t i = 0; i < m_count; ++i)
        m_texts.Append(UIReader.NextText());
    if (!reload && m_texts.GetCount() > 0)
        CWindow::SetText(CString(m_texts.GetAt(0)), false); // GetAt leaves the list on the first
    TextWnd::SetHAlign(*this, CUIMgr::ReadHAlign());
    TextWnd::SetVAlign(*this, CUIMgr::ReadVAlign());
    // The colour value is cut to 8 bits.
    SetTextColour(uint8_t(UIReader.NextValue()));
    return FinishLoad(saved);
}

void CStaticTextWnd::SetTransparent(bool on, bool repaint) { TextWnd::SetTransparent(*this, *this, on, repaint); }

void CStaticTextWnd::Paint(const Rect& dirty) { TextWnd::Paint(*this, *this, *this, dirty); }

void CStaticTextWnd::OnLayout()
{
    CWindow::OnLayout();
    TextWnd::Layout(*this, *this, *this);
}

void CStaticTextWnd::OnTextChanged()
{
    CWindow::OnTextChanged();
    // With false, the item is measured again without firing OnChanged.
    CTextItem::SetText(CWindow::GetText(), false);
}

void CStaticTextWnd::OnChanged() { Invalidate(UnsetRect, true); }
