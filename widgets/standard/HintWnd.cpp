#include "widgets/standard/HintWnd.h"

#include <algorithm>
#include <new>

#include "core/Canvas.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/RichTextView.h"

namespace {

const char* const kArrowNames[4] = {"arrow_ul", "arrow_ur", "arrow_dl", "arrow_dr"};

} // namespace

Rect CHintWnd::TextArea()
{
    CWindow* screen = CWindowMgr::GetScreenWnd();
    if (!screen || !screen->GetClientRect().IsSet())
        return Rect(0, 0, -1, -1);
    Rect r = screen->GetClientRect();
    r.MoveToOrigin();
    r.SetRight(2 * r.GetRight() / 3);
    r.SetBottom(2 * r.GetBottom() / 3);
    return r;
}

CHintWnd::CHintWnd(CWindow* parent, const CString& path, bool loadNow) : CFrameWnd(parent, path, false)
{
    const Rect area = TextArea();
    if (CWindow* p = GetParent())
        SetRect(p->GetClientRect(), false);
    m_view = new (std::nothrow) CRichTextView(this, CString(), true);
    if (m_view) {
        // Taps on the text reach the bubble.
        m_view->Enable(false, false);
        m_view->SetAlign(2, 2, true);
        m_view->SetRect(area, false);
        m_view->Show(true, false);
    }
    if (loadNow)
        Load(false);
}

CHintWnd::~CHintWnd()
{
    Teardown();
    if (CHintMgr::s_window == this)
        CHintMgr::s_window = nullptr;
    for (ImageData& arrow : m_arrows)
        arrow.Clear();
}

bool CHintWnd::SetSkin(const CString& name, bool redraw)
{
    if (CResourceMgr::PushCurrentDir()) {
        if (CResourceMgr::SetCurrentDir(PathTable[kPathSkin] + name))
            for (int i = 0; i < 4; ++i)
                LoadImageRes(kArrowNames[i], m_arrows[i]);
        CResourceMgr::PopCurrentDir();
    }
    return CFrameWnd::SetSkin(name, redraw);
}

void CHintWnd::SetHintText(const CString& text, bool redraw)
{
    if (!m_view)
        return;
    m_view->SetRect(TextArea(), false);
    m_view->SetHAlign(2, false);
    m_view->SetText(text, false);
    const int32_t w = m_view->PageWidth(), h = m_view->PageHeight();
    // The arrow is drawn inside the bubble at its top or bottom edge: a band above and below
    // the text keeps it off the text, and the text keeps a margin from the sides.
    const int32_t top = ArrowBand(true), bottom = ArrowBand(false), side = kTextMargin;
    m_view->SetRect(Rect(side, top, side + w - 1, top + h - 1), false);
    m_view->SetHAlign(1, false);
    Rect r(0, 0, w - 1 + 2 * side, h - 1 + top + bottom);
    r.Inflate(GetClientInsets());
    SetRect(r, false);
    if (redraw)
        Invalidate(UnsetRect, true);
}

int32_t CHintWnd::ArrowBand(bool upper) const
{
    // How far into the bubble the arrows of that edge reach: their tips (hotspots) lie on the
    // bubble's outer edge.
    int32_t reach = 0;
    const int first = upper ? kUpperLeft : kLowerLeft;
    for (int i = first; i < first + 2; ++i) {
        const ImageData& arrow = m_arrows[i];
        if (arrow.IsEmpty())
            continue;
        const int32_t h = arrow.header->Height(), hot = arrow.header->HotspotY();
        reach = std::max(reach, upper ? h - hot : hot + 1);
    }
    if (reach <= 0)
        return 0;
    // The frame's border takes part of it; a clear row is left between the arrow and the
    // text, so that no descender or accent meets it.
    const Rect& insets = GetClientInsets();
    const int32_t border = upper ? insets.GetTop() : insets.GetBottom();
    return std::max(reach + 1 - border, int32_t(0));
}

void CHintWnd::Place(Point p)
{
    CWindow* screen = CWindowMgr::GetScreenWnd();
    if (!screen || !GetWindowRect().IsSet())
        return;
    const Rect& S = screen->GetWindowRect();
    Rect r = GetWindowRect();
    r.MoveToOrigin();
    const int32_t wr = r.Width(), hr = r.Height();
    const bool left = p.GetX() < (S.Width() >> 1);
    int32_t dy;
    if (p.GetY() < (S.Height() >> 1)) {
        dy = p.GetY();
        m_arrow = &m_arrows[left ? kUpperLeft : kUpperRight];
    } else {
        dy = p.GetY() - hr + 1;
        m_arrow = &m_arrows[left ? kLowerLeft : kLowerRight];
    }
    const int32_t arrowWidth = m_arrow->IsEmpty() ? 0 : m_arrow->header->Width();
    const int32_t arrowHotX = m_arrow->IsEmpty() ? 0 : m_arrow->header->HotspotX();
    int32_t dx = p.GetX() - (wr >> 1) + (arrowWidth >> 1) - arrowHotX;
    if (dx < 0)
        dx = 0;
    else if (dx + wr > S.Width())
        dx = S.Width() - wr;
    r.Offset(dx, dy);
    m_arrowPos = Point(p.GetX() - dx, p.GetY() - dy);
    SetRect(r, true);
}

void CHintWnd::Popup(Point p)
{
    if (!m_view || m_view->GetText().IsEmpty())
        return;
    Place(p);
    CWindowWatch watch(this);
    RunModalLoop(true);
    // A run ended by the program quitting leaves no bubble up.
    if (watch.IsAlive() && IsVisible())
        Show(false, false);
}

void CHintWnd::OnPenDown(Point p)
{
    CWindowWatch watch(this);
    CFrameWnd::OnPenDown(p);
    if (watch.IsAlive())
        Show(false, false);
}

void CHintWnd::Paint(const Rect& dirty)
{
    CFrameWnd::Paint(dirty);
    if (!m_arrow || m_arrow->IsEmpty())
        return;
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    canvas.DrawImage(m_arrowPos.GetX(), m_arrowPos.GetY(), *m_arrow);
    canvas.PopClip();
}
