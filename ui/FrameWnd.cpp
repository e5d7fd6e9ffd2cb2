/*
 * Implements the framed window. Loading reads the title, the skin name and the title colour, in
 * that order. Each layout pass fits the requested rectangle to the skin's frame, centres the title
 * bar under the frame's top border, and sets client insets from the frame plus the bar's height.
 * MeasureTitleBar and DrawTitleBar take the three pieces as arguments, so the full-screen window
 * uses them with pieces of its own. Painting draws the frame over the whole window rectangle and
 * then the bar; showing and hiding play the skin's sounds first.
 */
#include "ui/FrameWnd.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/Sound.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

TitleBar MeasureTitleBar(const CString& text, const ImageData& left, const ImageData& centre,
                         const ImageData& right)
{
    const FontData& font = SelectFont(0);
    const int32_t tw = TextWidth(text, font), th = TextHeight(text, font);
    int32_t mLeft = 0, mTop = 0, mRight = 0, mBottom = 0, d = 0, e = 0;
    // Top and bottom margins: where the piece's stored pixels start and end.
    auto vertical = [&](const ImageHeader& h) {
        mTop = std::max<int32_t>(mTop, h.StoredY());
        mBottom = std::max<int32_t>(mBottom, h.Height() - h.StoredY() - h.StoredHeight());
        e = std::max<int32_t>(e, h.Height());
    };
    if (!centre.IsEmpty()) {
        vertical(*centre.header);
        d += tw;
    }
    if (!left.IsEmpty()) {
        mLeft = std::max<int32_t>(mLeft, left.header->StoredX());
        vertical(*left.header);
        d += left.header->Width();
    }
    if (!right.IsEmpty()) {
        const ImageHeader& h = *right.header;
        mRight = std::max<int32_t>(mRight, h.Width() - h.StoredX() - h.StoredWidth());
        vertical(h);
        d += h.Width();
    }
    // Both d and e stay zero only when all three pieces are empty; the bar then takes the text's
    // own width and height.
    if (d == 0)
        d = tw;
    if (e == 0)
        e = th;
    // The text box is inclusive: (mLeft, mTop) to (d - mRight, e - mBottom).
    const int32_t boxWidth = d - mRight - mLeft + 1, boxHeight = e - mBottom - mTop + 1;
    TitleBar bar;
    bar.width = d;
    bar.height = e;
    // Example: a text 50 by 10, left and right pieces 8 wide (the left's stored pixels start at x
    // 2, the right's end 2 short of its edge), all 20 high with stored rows 3 to 17. This gives d
    // = 66, e = 20 and margins 2, 3, 2, 2, so the box is 63 by 16 and the text sits at (2 + 6, 3 +
    // 3) = (8, 6).
    bar.text = Point(mLeft + ((boxWidth - tw) >> 1), mTop + ((boxHeight - th) >> 1));
    return bar;
}

void DrawTitleBar(CCanvas& canvas, const Rect& bar, Point textPos, const CString& text, uint8_t colour,
                  const ImageData& left, const ImageData& centre, const ImageData& right)
{
    Rect r = bar;
    if (!left.IsEmpty()) {
        canvas.DrawImage(r.GetLeft(), r.GetTop(), left);
        r.SetLeft(r.GetLeft() + left.header->Width());
    }
    if (!right.IsEmpty()) {
        // The right piece's width comes off the rectangle's right, and the piece is drawn just
        // past the new edge. For a bar from 0 to 65 with an 8-wide right piece, the edge moves to
        // 57 and the piece starts at 58.
        r.SetRight(r.GetRight() - right.header->Width());
        canvas.DrawImage(r.GetRight() + 1, r.GetTop(), right);
    }
    // The centre tiles only the span left between the side pieces; when the sides fill the bar,
    // nothing is tiled.
    if (!centre.IsEmpty() && r.Width() > 0)
        canvas.TileImage(r, centre);
    canvas.DrawText(textPos.GetX(), textPos.GetY(), text, colour, 0, true, SelectFont(0));
}

CFrameWnd::CFrameWnd(CWindow* parent, const CString& path, bool loadNow)
    : CWindow(parent, UnsetRect, CString(), false), CLoadablePart(0, path, false)
{
    SetFlag(kRaiseOnClick, true);
    SetFlag2(kDoubleClick, true);
    // Load is called here rather than by a base constructor, so that the call reaches this class's
    // Load override.
    if (loadNow)
        Load(false);
}

CFrameWnd::~CFrameWnd() { Teardown(); }

void* CFrameWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdSkinnable: return static_cast<CSkinnable*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CFrameWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    // Notifications stay off while loading; a failed base load turns them back on through
    // RestoreNotify.
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The title is read on reload too, to step past it to the skin and colour values, but it is
    // applied only at the first load.
    const CString title = UIReader.NextText();
    if (!reload)
        SetText(title, false);
    SetSkin(CUIMgr::ReadString(), false);
    m_titleColour = uint8_t(UIReader.NextValue());
    CreateStaticChildren();
    return FinishLoad(saved);
}

bool CFrameWnd::SetSkin(const CString& name, bool redraw)
{
    if (CWndFrameSkin* skin = ::GetFrameSkin(name))
        m_skin = skin;
    // Layout runs even when the name gave no skin, so insets and title follow the skin the window
    // keeps.
    OnLayout();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CFrameWnd::SetFullClient(bool fullClient, bool update)
{
    m_fullClient = fullClient ? 1 : 0;
    if (update)
        UpdateClientInsets();
}

void CFrameWnd::OnLayout()
{
    CWindow::OnLayout();
    // The rectangle is fitted before the title is laid out and the insets are set, because the
    // title is centred in the fitted width and the insets add the title's height.
    FitToSkin();
    if (GetWindowRect().IsSet())
        Attach(GetWindowRect());
    LayoutTitle();
    UpdateClientInsets();
}

void CFrameWnd::OnTextChanged()
{
    CWindow::OnTextChanged();
    LayoutTitle();
    UpdateClientInsets();
}

void CFrameWnd::FitToSkin()
{
    // Without a loaded skin or a requested rectangle, the window keeps the rectangle it has.
    if (!m_skin->Loaded || !GetRequestedRect().IsSet())
        return;
    SetRect(m_skin->Frame.FitRect(GetRequestedRect()), false);
}

void CFrameWnd::UpdateClientInsets()
{
    if (!m_skin->Loaded)
        return;
    Rect insets(0, 0, 0, 0);
    // A full-client window gets zero insets, so its children may cover both frame and title.
    if (!m_fullClient) {
        insets = m_skin->Frame.GetInsets();
        // Example: frame insets of (4, 6, 4, 4) and a 20-high title give a top inset of 26.
        if (m_titleRect.IsSet())
            insets.SetTop(insets.GetTop() + m_titleRect.Height());
    }
    SetClientInsets(insets, false);
}

void CFrameWnd::LayoutTitle()
{
    // The title rectangle is reset first, so a removed text or an unloaded skin leaves no bar
    // behind for Paint or UpdateClientInsets.
    m_titleRect = Rect(0, 0, -1, -1);
    if (!m_skin->Loaded || GetText().IsEmpty())
        return;
    const TitleBar bar = MeasureTitleBar(GetText(), m_skin->TitleLeft, m_skin->TitleCentre, m_skin->TitleRight);
    const int32_t width = GetWindowRect().IsSet() ? GetWindowRect().Width() : 0;
    // The bar is centred across the window and sits just below the frame's top border: a 300-wide
    // window and a 66-wide bar give a left of 117.
    const int32_t left = (width - bar.width) >> 1, top = m_skin->Frame.GetTop();
    m_titleRect = Rect(left, top, left + bar.width - 1, top + bar.height - 1);
    m_titleTextPos = Point(bar.text.GetX() + left, bar.text.GetY() + top);
}

void CFrameWnd::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // When the clip cannot be pushed, nothing is drawn and no PopClip is owed.
    if (!canvas.PushClip(dirty))
        return;
    m_skin->Frame.Draw(canvas, GetWindowRect());
    if (m_titleRect.IsSet() && m_titleRect.Height() != 0)
        DrawTitleBar(canvas, m_titleRect, m_titleTextPos, GetText(), m_titleColour, m_skin->TitleLeft,
                     m_skin->TitleCentre, m_skin->TitleRight);
    canvas.PopClip();
}

void CFrameWnd::OnShow()
{
    // The skin's show sound starts before the base class shows the window; OnHide does the same
    // before hiding.
    if (!m_skin->ShowSound.IsEmpty())
        PlaySoundData(m_skin->ShowSound, 255);
    CWindow::OnShow();
}

void CFrameWnd::OnHide()
{
    if (!m_skin->HideSound.IsEmpty())
        PlaySoundData(m_skin->HideSound, 255);
    CWindow::OnHide();
}

void CFrameWnd::CloseWith(uint16_t result)
{
    // The result is set first, so it is in place when the modal run ends or the window hides.
    SetModalResult(result);
    EndModalOrHide();
}
