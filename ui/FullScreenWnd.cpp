/*
 * Implements the full-screen picture window. Construction reads the palette name, the wallpaper
 * anchor and the music from the node, then loads. SetSkin replaces the wallpaper, the numbered
 * animations and the three title pieces from a skin folder, and each layout pass places the
 * wallpaper against the window. Painting draws the wallpaper, then the animations from last to
 * first, then the title bar; each animation frame change repaints only that frame's area. Showing
 * installs the palette and resumes the animations, hiding pauses them, and destruction pops the
 * palette pushed at the first show.
 */
#include "ui/FullScreenWnd.h"

#include <new>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/FrameWnd.h"
#include "ui/PaletteStack.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace {

// Animations are numbered with three digits.
constexpr int32_t kMaxAnimations = 999;

} // namespace

CFullScreenWnd::CFullScreenWnd(CWindow* parent, const CString& path, bool loadNow) : CPanelWnd(parent, path, false)
{
    SetFlag(kTransparent, false);
    Point anchor = UnsetPoint;
    // The reader position is saved and restored around these extra reads, so the Load that follows
    // starts from where it was.
    if (UIReader.PushPos()) {
        // Without a node of its own there are no settings and no music to read.
        const bool entered = !GetPath().IsEmpty() && UIReader.Enter(GetPath());
        if (entered && UIReader.Select("Settings_")) {
            m_paletteName = CUIMgr::ReadString();
            const int16_t x = int16_t(UIReader.NextValue());
            const int16_t y = int16_t(UIReader.NextValue());
            anchor = Point(x, y);
        }
        // The music record is made whether or not the node was entered, and is told which. A
        // failed allocation leaves m_music null, which PlayMusic checks.
        m_music = new (std::nothrow) CUISound("SndMusic_", entered);
        UIReader.PopPos();
    }
    if (loadNow)
        Load(false);
    // The anchor is applied after Load, because Load's SetSkin sets the anchor to the wallpaper's
    // hotspot; an anchor of (-1, -1) leaves that hotspot in place.
    if (anchor.IsSet() && !(anchor.GetX() == -1 && anchor.GetY() == -1)) {
        m_wallAnchor = anchor;
        PlaceWallpaper();
    }
}

CFullScreenWnd::~CFullScreenWnd()
{
    Teardown();
    DeleteAnimations();
    delete m_music;
    m_music = nullptr;
    // The palette lock is cleared before the single pop that undoes the push made at the first
    // show.
    if (m_palettePushed) {
        PaletteLock = 0;
        PopPalette();
        m_palettePushed = 0;
    }
}

void* CFullScreenWnd::GetInterface(int id)
{
    // Only the window's own id and the skinnable part are answered here; every other id goes to
    // the panel.
    if (id == kInterfaceId)
        return static_cast<CWindow*>(this);
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CPanelWnd::GetInterface(id);
}

bool CFullScreenWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CPanelWnd::Load(reload))
        return RestoreNotify(saved);
    // Values are read in node order: skin, title, colour. Unlike the framed window, the title is
    // applied on reload as well.
    SetSkin(CUIMgr::ReadString(), false);
    SetTitleText(UIReader.NextText(), false); // translated once, here
    m_titleColour = uint8_t(UIReader.NextValue());
    return FinishLoad(saved);
}

void CFullScreenWnd::SetTitle(const CString& text, bool redraw)
{
    // An empty key gives an empty title without a lookup.
    SetTitleText(text.IsEmpty() ? CString() : CUIMgr::Translate(text), redraw);
}

void CFullScreenWnd::SetTitleText(const CString& text, bool redraw)
{
    m_title = text;
    SetText(m_title, true);
    LayoutTitle();
    // Only the title bar's area is repainted, and only when the bar has height.
    if (redraw && m_titleRect.IsSet() && m_titleRect.Height() > 0)
        Invalidate(m_titleRect, true);
}

void CFullScreenWnd::DeleteAnimations()
{
    // Each item is deleted before the list is emptied, so the list never holds a pointer to a
    // freed item.
    for (int32_t i = m_anims.GetCount() - 1; i >= 0; --i)
        delete m_anims[i];
    m_anims.SetSize(0);
}

bool CFullScreenWnd::SetSkin(const CString& name, bool redraw)
{
    // The old animations are deleted even when the folder cannot be entered, so a failed switch
    // leaves none.
    DeleteAnimations();
    // The current resource directory is pushed and popped around the lookups, so the caller's
    // directory is back afterwards.
    if (CResourceMgr::PushCurrentDir()) {
        const CString folder = !name.IsEmpty() && name[0] == '/' ? name : PathTable[kPathSkin] + name;
        // A folder that does not exist holds nothing: nothing is looked up elsewhere.
        if (CResourceMgr::SetCurrentDir(folder)) {
            if (LoadImageRes("wallpaper", m_wallpaper)) {
                // A new wallpaper resets the anchor to its hotspot and records its size, which
                // PlaceWallpaper needs.
                m_wallAnchor = Point(m_wallpaper.header->HotspotX(), m_wallpaper.header->HotspotY());
                m_wallSize = Point(m_wallpaper.header->Width(), m_wallpaper.header->Height());
            }
            // Numbers run from 1. The first name not found, or a failed allocation or append, ends
            // the list, so a gap drops every later animation.
            for (int32_t n = 1; n <= kMaxAnimations; ++n) {
                CString animName;
                animName.Format("animation%03d", int(n));
                AnimData anim;
                if (!LoadAnimRes(animName, anim))
                    break;
                auto* item = new (std::nothrow) CAnimItem(anim, Coord::kUnset, Coord::kUnset);
                if (!item)
                    break;
                if (!m_anims.Append(item)) {
                    delete item;
                    break;
                }
                item->FitAreaToSize();
                // Each item reports its frame changes to OnAnimFrame, and its timer is synced once
                // it is bound.
                BindEventDelegate(item->ChangeDelegate, this, &CFullScreenWnd::OnAnimFrame);
                item->SyncTimer();
            }
            LoadImageRes("title_l", m_titleLeft);
            LoadImageRes("title_r", m_titleRight);
            LoadImageRes("title_c", m_titleCentre);
        }
        CResourceMgr::PopCurrentDir();
    }
    OnLayout();
    PlaceWallpaper();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CFullScreenWnd::OnLayout()
{
    CPanelWnd::OnLayout();
    PlaceWallpaper();
}

void CFullScreenWnd::PlaceWallpaper()
{
    const Rect& w = GetWindowRect();
    if (!w.IsSet())
        return;
    // Without a wallpaper the position is the anchor (the window's origin when there is none).
    if (!m_wallSize.IsSet()) {
        m_wallPos = m_wallAnchor.IsSet() ? m_wallAnchor : Point(0, 0);
        return;
    }
    // Starting from the window centre, the position is pulled back to the anchor, so that position
    // minus anchor (the picture's left and top) is not inside the window. It is then pushed so
    // that the picture's right and bottom edges reach the window's; when the picture is smaller,
    // this last push wins. Example: a 640 by 480 window, an 800 by 600 picture and anchor (100,
    // 50). The centre (320, 240) is pulled to (100, 50), and 100 + 800 - 100 = 800 reaches 640, so
    // the position is (100, 50).
    const int32_t W = w.Width(), H = w.Height();
    const Point a = m_wallAnchor.IsSet() ? m_wallAnchor : Point(0, 0);
    const int32_t sx = m_wallSize.GetX(), sy = m_wallSize.GetY();
    int32_t px = W >> 1, py = H >> 1;
    if (px > a.GetX())
        px = a.GetX();
    if (py > a.GetY())
        py = a.GetY();
    if (px + sx - a.GetX() < W)
        px = a.GetX() + W - sx;
    if (py + sy - a.GetY() < H)
        py = a.GetY() + H - sy;
    m_wallPos = Point(px, py);
}

void CFullScreenWnd::LayoutTitle()
{
    m_titleRect = Rect(0, 0, -1, -1);
    if (GetText().IsEmpty()) {
        // A title taken away gives the room its bar took back to the client area.
        if (m_titleInsets)
            SetClientInsets(Rect(0, 0, 0, 0), false);
        m_titleInsets = 0;
        return;
    }
    const TitleBar bar = MeasureTitleBar(GetText(), m_titleLeft, m_titleCentre, m_titleRight);
    const int32_t width = GetWindowRect().IsSet() ? GetWindowRect().Width() : 0;
    const int32_t left = (width - bar.width) >> 1;
    // The bar sits at the top edge, centred across the window width, and the client area starts at
    // its last row: a 20-high bar gives a top inset of 19.
    m_titleRect = Rect(left, 0, left + bar.width - 1, bar.height - 1);
    m_titleTextPos = Point(bar.text.GetX() + left, bar.text.GetY());
    SetClientInsets(Rect(0, bar.height - 1, 0, 0), false);
    m_titleInsets = 1;
}

void CFullScreenWnd::DrawTitle(CCanvas& canvas)
{
    if (!m_titleRect.IsSet() || m_titleRect.Height() == 0)
        return;
    DrawTitleBar(canvas, m_titleRect, m_titleTextPos, m_title, m_titleColour, m_titleLeft, m_titleCentre,
                 m_titleRight);
}

void CFullScreenWnd::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    // The animations are drawn last to first, so number 1 ends up on top; all of them take the
    // wallpaper's position as their origin.
    const Point p = m_wallPos.IsSet() ? m_wallPos : Point(0, 0);
    canvas.DrawImage(p.GetX(), p.GetY(), m_wallpaper);
    for (int32_t i = m_anims.GetCount() - 1; i >= 0; --i)
        m_anims[i]->Draw(canvas, p.GetX(), p.GetY());
    DrawTitle(canvas);
    canvas.PopClip();
}

int CFullScreenWnd::OnAnimFrame(CAnimItemBase* item)
{
    // Returns 0 in every case; a hidden window, or an item that is not an animation, repaints
    // nothing.
    if (!IsVisible() || !item || !item->GetInterface(kIdAnimItem))
        return 0;
    auto* anim = static_cast<CAnimItem*>(item->GetInterface(kIdAnimItem));
    Rect r = anim->GetFrameRect();
    if (!r.IsSet() || !m_wallPos.IsSet())
        return 0;
    const Point a = m_wallAnchor.IsSet() ? m_wallAnchor : Point(0, 0);
    const Point at = anim->GetPosition().IsSet() ? anim->GetPosition() : Point(0, 0);
    // Example: the wallpaper at (100, 50) with anchor (100, 50) and the animation at (20, 30)
    // moves the frame's rectangle by (20, 30).
    r.Offset(m_wallPos.GetX() - a.GetX() + at.GetX(), m_wallPos.GetY() - a.GetY() + at.GetY());
    Invalidate(r, true);
    return 0;
}

void CFullScreenWnd::OnShow()
{
    if (!m_paletteName.IsEmpty()) {
        PaletteData palette;
        // The palette is looked up in the palettes directory, and the current directory is
        // restored afterwards.
        if (CResourceMgr::PushCurrentDir()) {
            if (CResourceMgr::SetCurrentDir(PathTable[kPathPalettes]))
                LoadPaletteRes(m_paletteName, palette);
            CResourceMgr::PopCurrentDir();
        }
        // Pushed at the first show only, so that the destruction's one pop restores what was
        // there before; every show installs the palette again.
        if (!m_palettePushed && PushPalette())
            m_palettePushed = 1;
        if (m_palettePushed) {
            // Another screen's destruction may have unlocked the palette since the first show.
            PaletteLock = 1;
            // A palette that is not found leaves the display's as it is.
            UsePalette(palette);
        }
    }
    // The animations resume before the base show; OnHide pauses them only after the base hide.
    StartAnimations();
    CWindow::OnShow();
}

void CFullScreenWnd::OnHide()
{
    CWindow::OnHide();
    StopAnimations();
}

void CFullScreenWnd::PlayMusic(bool play)
{
    // There is nothing to play when the music record could not be made.
    if (!m_music)
        return;
    if (play)
        m_music->Play();
    else
        m_music->Stop();
}

void CFullScreenWnd::StopAnimations()
{
    for (int32_t i = m_anims.GetCount() - 1; i >= 0; --i)
        m_anims[i]->Pause();
}

void CFullScreenWnd::StartAnimations()
{
    for (int32_t i = m_anims.GetCount() - 1; i >= 0; --i)
        m_anims[i]->Resume();
}
