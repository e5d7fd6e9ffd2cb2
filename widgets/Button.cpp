/*
 * Implements the skinned button. Loading reads the skin, face picture, caption text and caption
 * colour with notifications held off. Layout then fits the window to the current skin set,
 * attaches it and splits the client width between picture and caption. State changes choose the
 * set in m_current (pushed, normal or disabled) and play the skin's sounds before the clickable
 * base runs. Painting clips to the dirty rectangle and draws the frame, the picture and then the
 * caption to its right; on a disabled 8-bit canvas the clip's pixels are saved first and every odd
 * (x + y) pixel is put back after the picture.
 */
#include "widgets/Button.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/PathMgr.h"
#include "core/Sound.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

CString ResolveUnder(const CString& name, const CString& folder)
{
    if (name.IsEmpty() || name[0] == '/')
        return name;
    // Plain concatenation with no separator added, so the folder must carry its own trailing '/'.
    return folder + name;
}

CButton::CButton(CWindow* parent, const CString& path, bool load)
    : CClickable(parent, UnsetRect, CString(), false), CLoadablePart(0, path, false),
      m_image(CString(), Coord::kUnset, Coord::kUnset), m_current(&DefaultButtonSkin().Normal),
      m_skin(&DefaultButtonSkin())
{
    m_caption.SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre);
    m_image.SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre);
    if (load)
        Load(false);
}

CButton::~CButton() { Teardown(); }

void* CButton::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdClickable:
    // Three ids lead to the CWindow base; the others lead to their matching base, and unknown ids
    // give null.
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdSkinnable: return static_cast<CSkinnable*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

void CButton::PlaySkinSound(const SoundData& sound) const
{
    if (!sound.IsEmpty())
        PlaySoundData(sound, 255);
}

void CButton::SelectSet()
{
    if (IsDown() && (IsEnabled() || disabledShowsDown))
        m_current = &m_skin->Pushed;
    else
        m_current = IsEnabled() ? &m_skin->Normal : &m_skin->Disabled;
}

Point CButton::ClientOrigin() const
{
    const Rect& c = GetClientRect();
    return c.IsSet() ? Point(c.GetLeft(), c.GetTop()) : Point(0, 0);
}

bool CButton::SetSkin(const CString& name, bool redraw)
{
    // An unknown name keeps the skin, yet the set is still reselected, layout rerun and true
    // returned.
    if (CButtonSkin* skin = GetButtonSkin(name))
        m_skin = skin;
    SelectSet();
    OnLayout();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CButton::SetImage(const CString& name, bool redraw)
{
    m_image.SetImage(name, false);
    PlaceItems();
    if (redraw)
        Invalidate(UnsetRect, true);
}

bool CButton::Load(bool reload)
{
    // Notifications stay off for the whole load; a failed base load restores them through
    // RestoreNotify.
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The reads follow the node order: skin, face, caption text, then colour, narrowed to 8 bits.
    SetSkin(CUIMgr::ReadString(), false);
    SetFace(CUIMgr::ReadString());
    CWindow::SetText(UIReader.NextText(), false);
    m_caption.SetTextColour(uint8_t(UIReader.NextValue()));
    return FinishLoad(saved);
}

void CButton::SetFace(const CString& name)
{
    if (!name.IsEmpty()) {
        SetImage(ResolveUnder(name, PathTable[kPathImagesBtn]), true);
        return;
    }
    // An empty face clears the picture data, re-places the items and always redraws.
    m_image.SetImageData(ImageData(), false);
    PlaceItems();
    Invalidate(UnsetRect, true);
}

void CButton::ReadFaceAndSkin()
{
    SetFace(CUIMgr::ReadString());
    // Face first, then skin: the reverse of Load's order.
    SetSkin(CUIMgr::ReadString(), false);
}

void CButton::FitToSkin()
{
    if (!m_skin->Loaded || !GetRequestedRect().IsSet())
        return;
    SetRect(m_current->FitRect(GetRequestedRect()), false);
}

void CButton::PlaceItems()
{
    const Rect& client = GetClientRect();
    if (!m_skin->Loaded || !client.IsSet())
        return;
    // Example: client width 100, picture 30, caption 90 gives a = 3000 / 120 = 25 and b = 75. The
    // integer share rounds the picture down and the caption takes the rest, so a + b is always e.
    // Two zero widths leave both areas 0.
    const int32_t e = client.Width();
    int32_t a = PictureWidth();
    int32_t b = CaptionWidth();
    if (a != 0 && b != 0) {
        a = (a * e) / (a + b);
        b = e - a;
    } else if (a != 0) {
        a = e;
    } else if (b != 0) {
        b = e;
    }
    SetItemAreas(a, b, client.Height());
}

// A width below 0 (a picture header from a pack, a caption whose width wrapped) counts 0, so
// that the shares never divide by a zero sum.
int32_t CButton::PictureWidth() const
{
    return m_image.GetImage().IsEmpty() ? 0 : std::max(0, m_image.GetWidth());
}

int32_t CButton::CaptionWidth() const
{
    return m_caption.GetText().IsEmpty() ? 0 : std::max(0, m_caption.GetWidth());
}

void CButton::SetItemAreas(int32_t a, int32_t b, int32_t h)
{
    m_image.SetArea(a, h);
    m_image.Align();
    m_caption.SetArea(b, h);
    m_caption.Align();
}

void CButton::OnLayout()
{
    // Order matters: base layout, then the fit to the skin, then Attach with the fitted rectangle
    // (skipped while unset), then the item areas inside it.
    CWindow::OnLayout();
    FitToSkin();
    if (GetWindowRect().IsSet())
        Attach(GetWindowRect());
    PlaceItems();
}

void CButton::OnTextChanged()
{
    m_caption.SetText(GetText(), true);
    PlaceItems();
}

void CButton::OnPenDown(Point p)
{
    PlaySkinSound(m_skin->PenDownSound);
    CClickable::OnPenDown(p);
}

void CButton::OnPenUp(Point p)
{
    PlaySkinSound(m_skin->PenUpSound);
    CClickable::OnPenUp(p);
}

void CButton::OnClick(Point p)
{
    PlaySkinSound(m_skin->ClickSound);
    CClickable::OnClick(p); // the click delegate, last: it may delete the button
}

void CButton::OnEnable()
{
    SelectSet();
    CClickable::OnEnable();
}

void CButton::OnDisable()
{
    SelectSet();
    CClickable::OnDisable();
}

void CButton::OnStateChanged(bool playSound)
{
    // Shown down picks the pushed set whatever the enabled state; playSound only decides whether
    // the push or release sound plays.
    if (IsDown()) {
        m_current = &m_skin->Pushed;
        if (playSound)
            PlaySkinSound(m_skin->PushSound);
    } else {
        m_current = IsEnabled() ? &m_skin->Normal : &m_skin->Disabled;
        if (playSound)
            PlaySkinSound(m_skin->ReleaseSound);
    }
    CClickable::OnStateChanged(playSound);
}

void CButton::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // A failed push draws nothing and skips PopClip, which pairs only with a successful push.
    if (!canvas.PushClip(dirty))
        return;
    if (drawFrame && GetWindowRect().IsSet())
        m_current->Draw(canvas, GetWindowRect());
    const Point o = ClientOrigin();
    CGrowArray<uint8_t> under;
    Rect area;
    // The pixels must be captured before the picture overwrites them.
    KeepUnderPicture(under, area);
    m_image.Draw(canvas, o.GetX(), o.GetY());
    GreyPicture(under, area);
    // The caption starts after the picture's area width, or at the client origin when there is no
    // area.
    const int32_t imageWidth = m_image.HasAreaWidth() ? m_image.GetAreaWidth() : 0;
    m_caption.Draw(canvas, o.GetX() + imageWidth, o.GetY());
    canvas.PopClip();
}

void CButton::KeepUnderPicture(CGrowArray<uint8_t>& under, Rect& area)
{
    area = UnsetRect;
    CCanvas& canvas = GetCanvas();
    const Rect clip = canvas.GetClipRect();
    const Surface& surface = canvas.GetSurface();
    if (IsEnabled() || !clip.IsSet() || !canvas.HasPixels() || surface.format.bitsPerPixel != 8 ||
        !under.SetSize(clip.Width() * clip.Height()))
        return;
    int32_t i = 0;
    // Row-major over the clip, the same order GreyPicture reads back.
    for (int32_t y = clip.GetTop(); y <= clip.GetBottom(); ++y)
        for (int32_t x = clip.GetLeft(); x <= clip.GetRight(); ++x)
            under[i++] = *surface.At(x, y);
    area = clip;
}

void CButton::GreyPicture(const CGrowArray<uint8_t>& under, const Rect& area)
{
    // An unset area (capture skipped) or a buffer of another size leaves the picture untouched.
    if (!area.IsSet() || under.GetSize() != area.Width() * area.Height())
        return;
    const Surface& surface = GetCanvas().GetSurface();
    int32_t i = 0;
    for (int32_t y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int32_t x = area.GetLeft(); x <= area.GetRight(); ++x, ++i)
            if ((x + y) & 1)
                *surface.At(x, y) = under[i];
}
