/*
 * Implements the check box. The constructor turns the button into a toggle with no drawn frame and
 * a start-aligned caption. Load reads skin, caption, alignment and colour from the UI reader in
 * that order, then picks the picture through PictureForState, as OnStateChanged does on every
 * state change. SetSkin loads the two pictures from the skin's folder, pushing and popping the
 * resource manager's current directory around the loads. PlaceItems splits the client width
 * between picture and caption.
 */
#include "widgets/CheckBox.h"

#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"

CCheckBox::CCheckBox(CWindow* parent, const CString& path, bool load) : CButton(parent, path, false)
{
    mode = kToggle;
    SetFlag(kTransparent, true);
    drawFrame = 0;
    TextWnd::SetHAlign(m_caption, CLayoutItem::kStart);
    if (load)
        CCheckBox::Load(false);
}

CCheckBox::~CCheckBox()
{
    m_unchecked.Clear();
    m_checked.Clear();
}

void* CCheckBox::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CCheckBox::Load(bool reload)
{
    // Notifications stay off while loading; a failed base load restores them through
    // RestoreNotify, and a completed one through FinishLoad.
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The reads must follow the node's value order; reading one out of turn would shift every
    // later value.
    SetSkin(CUIMgr::ReadString(), false);
    const CString caption = UIReader.NextText();
    if (!reload)
        CWindow::SetText(caption, false);
    SetTextAlign(CUIMgr::ReadHAlign(), false);
    SetTextColour(uint8_t(UIReader.NextValue()), false);
    SetPictureData(PictureForState(), false);
    return FinishLoad(saved);
}

bool CCheckBox::SetSkin(const CString& name, bool redraw)
{
    CButton::SetSkin(name, false);
    // Pictures change only when the directory push succeeds; otherwise the button skin is set and
    // the old pictures stay.
    if (!name.IsEmpty() && CResourceMgr::PushCurrentDir()) {
        // A leading '/' or ':' marks a full path; any other name is relative to the skin path, so
        // "blue" becomes PathTable[kPathSkin] + "blue".
        const bool full = name[0] == '/' || name[0] == ':';
        CResourceMgr::SetCurrentDir(full ? name : PathTable[kPathSkin] + name);
        // Clearing first means a picture missing from the new folder leaves that state empty
        // rather than keeping the old one.
        m_checked.Clear();
        m_unchecked.Clear();
        LoadImageRes("checked", m_checked);
        LoadImageRes("unchecked", m_unchecked);
        CResourceMgr::PopCurrentDir();
    }
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CCheckBox::SetTextAlign(int mode, bool redraw)
{
    TextWnd::SetHAlign(m_caption, mode);
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CCheckBox::SetTextColour(uint8_t colour, bool redraw)
{
    m_caption.SetTextColour(colour);
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CCheckBox::SetPictureData(const ImageData& picture, bool redraw)
{
    m_image.SetImageData(picture, false);
    PlaceItems();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CCheckBox::OnStateChanged(bool playSound)
{
    // The picture is switched before the base handler runs.
    SetPictureData(PictureForState(), false);
    CButton::OnStateChanged(playSound);
}

void CCheckBox::PlaceItems()
{
    const Rect& client = GetClientRect();
    if (!client.IsSet())
        return;
    const int32_t e = client.Width();
    int32_t a = PictureWidth();
    int32_t b = CaptionWidth();
    // Example with e = 100, a = 20, b = 40: a centred caption gives a += (100 - 20 - 40) >> 1, so
    // a = 40 and b stays 40; any other alignment gives b = 100 - 20 = 80.
    if (a != 0 && b != 0) {
        if ((m_caption.GetAlignModes() & 0x0F) == CLayoutItem::kCentre)
            a += (e - a - b) >> 1;
        else
            b = e - a;
    } else if (a != 0) {
        // A picture with no caption, or a caption with no picture, takes the whole width.
        a = e;
    } else if (b != 0) {
        b = e;
    }
    SetItemAreas(a, b, client.Height());
}
