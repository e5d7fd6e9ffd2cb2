/*
 * Implements the clickable menu text: a shadow text item in a clickable window whose colour and
 * shadow follow the pressed and enabled state. A state change re-picks the colour and the shown
 * shadow size and measures the item again. Enable and disable re-pick the colour only if the base
 * delegates leave the window alive.
 */
#include "widgets/MenuItemWnd.h"

#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"

CMenuItemWnd::CMenuItemWnd(CWindow* parent, const CString& path, bool load)
    : CClickable(parent, UnsetRect, CString(), false), CShadowTextItem(), CLoadablePart(0, path, false)
{
    SetShadowSides(kCentred, false);
    SetAlign(kCentre, kCentre);
    SetTransparent(true, false);
    if (load)
        Load(false);
}

CMenuItemWnd::~CMenuItemWnd() { Teardown(); }

void* CMenuItemWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdClickable:
        return static_cast<CWindow*>(this);
    default: return TextWnd::Answer(id, *this, *this, *this, *this);
    }
}

bool CMenuItemWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The caption is applied on a reload as well.
    CWindow::SetText(UIReader.NextText(), false);
    upColour = uint8_t(UIReader.NextValue());
    // The colour is re-picked after each of the three reads; the last call settles the state's
    // colour.
    UpdateTextColour();
    downColour = uint8_t(UIReader.NextValue());
    UpdateTextColour();
    disabledColour = uint8_t(UIReader.NextValue());
    UpdateTextColour();
    SetShadowColour(uint8_t(UIReader.NextValue()));
    SetShadowSize(uint8_t(UIReader.NextValue()), false);
    SetShadowSides(CUIMgr::ReadByteValue(), false);
    return FinishLoad(saved);
}

void CMenuItemWnd::SetTransparent(bool on, bool redraw) { TextWnd::SetTransparent(*this, *this, on, redraw); }

void CMenuItemWnd::SetShadowSize(uint8_t size, bool relayout)
{
    shadowSizeSetting = size;
    // A pressed item shows no shadow; the setting is kept for when it comes up again.
    SetShadowSizeValue(IsDown() ? 0 : shadowSizeSetting);
    Measure();
    if (relayout)
        OnChanged();
}

void CMenuItemWnd::UpdateTextColour()
{
    if (!IsEnabled())
        SetTextColour(disabledColour);
    else
        SetTextColour(IsDown() ? downColour : upColour);
}

// The delegates may delete the item.
void CMenuItemWnd::OnEnable()
{
    CWindowWatch watch(this);
    CClickable::OnEnable();
    // The watch tells whether the base's delegates deleted the window; members are touched only
    // while it is alive.
    if (watch.IsAlive())
        UpdateTextColour();
}

void CMenuItemWnd::OnDisable()
{
    CWindowWatch watch(this);
    CClickable::OnDisable();
    if (watch.IsAlive())
        UpdateTextColour();
}

void CMenuItemWnd::OnStateChanged(bool playSound)
{
    // Example: with a setting of 3, a pressed item shows shadow 0 and the down colour, and a
    // released one shows shadow 3 and the up colour.
    SetShadowSizeValue(IsDown() ? 0 : shadowSizeSetting);
    Measure();
    UpdateTextColour();
    CClickable::OnStateChanged(playSound);
}

void CMenuItemWnd::Paint(const Rect& dirty) { TextWnd::Paint(*this, *this, *this, dirty); }

void CMenuItemWnd::OnLayout()
{
    CClickable::OnLayout();
    TextWnd::Layout(*this, *this, *this);
}

void CMenuItemWnd::OnTextChanged()
{
    CClickable::OnTextChanged();
    CTextItem::SetText(CWindow::GetText(), false);
}

void CMenuItemWnd::OnChanged() { Invalidate(UnsetRect, true); }
