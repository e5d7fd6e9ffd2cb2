/*
 * Implements a skinned button with an icon and a second caption. The constructor always loads.
 * Load reads the icon name, the second caption and the skin from the UI reader in that order.
 * Paint draws the base button, then the icon and second caption on top within the dirty clip.
 * UpdateLayout is empty here, so positions are worked out afresh in each Paint from the client
 * rectangle.
 */
#include "widgets/IconTextBtn.h"

#include "core/Canvas.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

CIconTextBtn::CIconTextBtn(CWindow* parent, const CString& path)
    : CButton(parent, path, false), m_caption2(CString(), Coord::kUnset, Coord::kUnset, 8, 0, true, 0)
{
    SetFlag(kTransparent, true);
    CIconTextBtn::Load(false);
}

CIconTextBtn::~CIconTextBtn() { m_icon.Clear(); }

void* CIconTextBtn::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CIconTextBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    const CString icon = UIReader.NextText();
    if (!icon.IsEmpty()) {
        // A name with a leading '/' loads as given. A relative one loads from
        // PathTable[kPathImagesBtn] with the current directory pushed and popped; if the push
        // fails, the icon stays as it was.
        if (icon[0] == '/') {
            LoadImageRes(icon, m_icon);
        } else if (CResourceMgr::PushCurrentDir()) {
            CResourceMgr::SetCurrentDir(PathTable[kPathImagesBtn]);
            LoadImageRes(icon, m_icon);
            CResourceMgr::PopCurrentDir();
        }
    }
    SetCaption(UIReader.NextText(), false);
    SetSkin(CUIMgr::ReadString(), false);
    return FinishLoad(saved);
}

void CIconTextBtn::SetCaption(const CString& text, bool redraw)
{
    m_caption2.SetText(text, true);
    // Fitting the area makes the width and height that Paint reads match the new text.
    m_caption2.FitAreaToSize();
    UpdateLayout();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CIconTextBtn::SetIcon(const ImageData& icon, bool redraw)
{
    m_icon = icon;
    UpdateLayout();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CIconTextBtn::OnLayout()
{
    CButton::OnLayout();
    UpdateLayout();
}

void CIconTextBtn::Paint(const Rect& dirty)
{
    CButton::Paint(dirty);
    CCanvas& canvas = GetCanvas();
    // When the clip cannot be pushed nothing more is drawn, and PopClip runs only after a
    // successful push.
    if (!canvas.PushClip(dirty))
        return;
    const Rect& client = GetClientRect();
    int32_t x0 = client.IsSet() ? client.GetLeft() : 0;
    const int32_t y0 = client.IsSet() ? client.GetTop() : 0;
    const int32_t h = client.IsSet() ? client.Height() : 0;
    const int32_t cw = m_caption2.HasWidth() ? m_caption2.GetWidth() : 0;
    const int32_t ch = m_caption2.HasHeight() ? m_caption2.GetHeight() : 0;
    // A missing icon keeps its room: the caption stands where it stands beside an icon, not
    // on the button's border.
    const bool hasIcon = !m_icon.IsEmpty();
    const int32_t iw = hasIcon ? m_icon.header->Width() : 0;
    const int32_t ih = hasIcon ? m_icon.header->Height() : 0;
    const int32_t col = iconColumnWidth;
    int32_t iconX, captionX;
    if (col != 0) {
        const int32_t s = SelectFont(0).GetGlyph(' ').Advance();
        // Example: a column of 40, a space advance of 6 and an icon 20 wide give iconX = x0 + 17,
        // so the icon ends at 37 and the caption starts at x0 + 40. An icon at least as wide as
        // the column sits at x0, and the caption follows it.
        iconX = x0 + (iw < col ? col - s / 2 - iw : 0);
        captionX = x0 + (col > iw ? col : iw);
    } else {
        // Half a space between icon and caption, as in a column, so that they do not touch.
        const int32_t gap = hasIcon && cw > 0 ? SelectFont(0).GetGlyph(' ').Advance() / 2 : 0;
        // Example: a client width of 100, an icon of 20, a gap of 3 and a caption of 37 leave 40
        // spare, so the group starts 20 in and the caption at 43. Content wider than the client
        // gives a negative offset.
        x0 += (client.IsSet() ? client.Width() - iw - gap - cw : 0) >> 1;
        iconX = x0;
        captionX = x0 + iw + gap;
    }
    // The icon is centred vertically in the client, and the caption on the icon's height; with no
    // icon (ih = 0) both resolve to the client's middle.
    const int32_t y = y0 + ((h - ih) >> 1);
    if (hasIcon) {
        CGrowArray<uint8_t> under;
        Rect area;
        // The pixels under the icon are saved before drawing and passed to GreyPicture afterwards.
        KeepUnderPicture(under, area);
        canvas.DrawImage(iconX, y, m_icon);
        GreyPicture(under, area);
    }
    m_caption2.Draw(canvas, captionX, y + ((ih - ch) >> 1));
    canvas.PopClip();
}
