/*
 * A simple button that lays one picture over its skin. The picture is sized to the window rect and
 * drawn from the window's top-left after the button has painted.
 */
#include "widgets/ImageBtn.h"

#include "core/Canvas.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "ui/UIMgr.h"

CImageBtn::CImageBtn(CWindow* parent, const CString& path, bool load)
    : CSimpleBtn(parent, path, false), m_overlay(CString(), Coord::kUnset, Coord::kUnset)
{
    if (load)
        CImageBtn::Load(false);
}

bool CImageBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    SetPicture(CUIMgr::ReadString(), false);
    SetSkin(CUIMgr::ReadString(), false);
    return FinishLoad(saved);
}

bool CImageBtn::SetPicture(const CString& name, bool redraw)
{
    if (name.IsEmpty())
        return false;
    bool loaded = false;
    // A name that starts with '/' loads as given. Any other name is looked up with the current
    // resource folder switched to the button images path, and the folder is restored afterwards.
    // If the folder cannot be pushed, nothing loads and the result is false.
    if (name[0] == '/') {
        loaded = m_overlay.SetImage(name, false);
    } else if (CResourceMgr::PushCurrentDir()) {
        CResourceMgr::SetCurrentDir(PathTable[kPathImagesBtn]);
        loaded = m_overlay.SetImage(name, false);
        CResourceMgr::PopCurrentDir();
    }
    if (!loaded)
        return false;
    const Rect& r = GetWindowRect();
    if (r.IsSet())
        m_overlay.SetArea(r.Width(), r.Height());
    m_overlay.Align();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CImageBtn::Paint(const Rect& dirty)
{
    CButton::Paint(dirty);
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    m_overlay.Draw(canvas, 0, 0);
    canvas.PopClip();
}
