/*
 * Implements the hint button. The constructor loads, copies the hint part's text into the button,
 * and only then applies SetFixedHint, which empties the part when the hint is not fixed. ShowHint
 * puts the button's text back into the hint part only for the duration of the hook call.
 */
#include "widgets/HintTextBtn.h"

#include "ui/LoadablePartHooks.h"

CHintTextBtn::CHintTextBtn(CWindow* parent, const CString& path, bool fixedHint, bool load)
    : CButton(parent, path, false)
{
    if (load)
        CHintTextBtn::Load(false);
    // Copied before SetFixedHint, which would otherwise clear the text first.
    if (CHintPart* hint = GetHintPart())
        m_hintText = hint->Text;
    SetFixedHint(fixedHint);
}

void* CHintTextBtn::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CHintTextBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    ReadFaceAndSkin();
    return FinishLoad(saved);
}

void CHintTextBtn::SetHintPartText(const CString& text)
{
    if (CHintPart* hint = GetHintPart()) {
        hint->Text = text;
        hint->OnChanged();
    }
}

void CHintTextBtn::SetFixedHint(bool fixed)
{
    m_fixedHint = fixed ? 1 : 0;
    if (!fixed)
        SetHintPartText(CString());
}

void CHintTextBtn::ShowHint(Point p)
{
    const bool lend = !m_fixedHint;
    if (lend)
        SetHintPartText(m_hintText);
    CWindowWatch watch(this);
    // With no hook set nothing is shown, but the text is still lent and taken back.
    if (PartHooks.hintPenDown)
        PartHooks.hintPenDown(this, p);
    // Not emptied when the hook destroyed the button.
    if (lend && watch.IsAlive())
        SetHintPartText(CString());
}
