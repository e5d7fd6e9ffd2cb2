/*
 * Builds the unit description window from its node, fills it from a unit type and closes it on the
 * first tap or release. The constructor creates every child while the reader sits in the window's
 * node and binds each text and value child to OnTap. SetUnitType then fills the title, the unit
 * picture, the extras and the four value labels. OnTap and OnPenUp both end the modal run, and
 * OnShow and OnHide keep the window on the modal stack while it is shown.
 */
#include "gamewidgets/SquadDescrWnd.h"

#include <new>

#include "core/PathMgr.h"
#include "gamewidgets/UnitValues.h"
#include "ui/ImageWnd.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "world/UnitType.h"

CSquadDescrWnd::CSquadDescrWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool pushed = UIReader.PushPos();
    // The children read their own nodes only when this node could be entered; otherwise they are
    // created unloaded.
    m_nodeLoaded = pushed && !path.IsEmpty() && UIReader.Enter(path);
    const bool load = m_nodeLoaded;
    static const char* const kCaptions[4] = {"RtMelee", "RtRanged", "RtHP", "RtMoveSpeed"};
    static const char* const kIcons[4] = {"IcoMelee", "IcoRanged", "IcoHP", "IcoMoveSpeed"};
    static const char* const kValues[4] = {"LblMeleeVal", "LblRangedVal", "LblHPVal", "LblMoveSpeedVal"};
    // A child that cannot be created stays null; every later use checks it.
    for (int i = 0; i < 4; ++i)
        m_captions[i] = new (std::nothrow) CRichTextWnd(this, kCaptions[i], load);
    for (int i = 0; i < 4; ++i)
        m_icons[i] = new (std::nothrow) CImageWnd(this, kIcons[i], load);
    for (int i = 0; i < 4; ++i)
        m_values[i] = new (std::nothrow) CLabelWnd(this, kValues[i], load);
    m_extras = new (std::nothrow) CRichTextWnd(this, "RtExtras", load);
    m_background = new (std::nothrow) CImageWnd(this, "BgImage", load);
    m_unitImage = new (std::nothrow) CImageWnd(this, "UnitImage", load);
    if (pushed)
        UIReader.PopPos();
    // The pictures let a tap through to the window, which closes on the release.
    if (m_background)
        m_background->Enable(false, false);
    if (m_unitImage)
        m_unitImage->Enable(false, false);
    // The captions, icons, values and extras, 13 windows in all, end the run through OnTap.
    CWindow* tappable[13] = {m_captions[0], m_captions[1], m_captions[2], m_captions[3], m_icons[0],
                             m_icons[1],    m_icons[2],    m_icons[3],    m_values[0],   m_values[1],
                             m_values[2],   m_values[3],   m_extras};
    for (CWindow* w : tappable)
        if (w)
            BindEventDelegate(w->clickDelegate, this, &CSquadDescrWnd::OnTap);
}

CSquadDescrWnd::~CSquadDescrWnd() { Teardown(); }

void CSquadDescrWnd::SetUnitType(const CUnitType* type)
{
    // A null type changes nothing, and the previous contents stay.
    if (!type)
        return;
    SetText(type->GetDisplayName(), true);
    if (m_unitImage)
        m_unitImage->SetImage(PathTable[kPathObjectsUnits] + type->GetInternalName() + "/UnitInfo", true);
    const UnitValueTexts values = FormatUnitValues(*type);
    if (m_extras)
        m_extras->SetText(values.extras, true);
    // The order matches m_values: melee, ranged, hit points, move speed.
    const CString* numbers[4] = {&values.melee, &values.ranged, &values.hitPoints, &values.moveSpeed};
    for (int i = 0; i < 4; ++i)
        if (m_values[i])
            m_values[i]->SetText(*numbers[i], true);
}

void CSquadDescrWnd::OnTap(CWindow*, Point) { EndModal(); }

void CSquadDescrWnd::OnPenUp(Point p)
{
    // A squad strip opens it at pen-down: the release of that tap is not a tap on it.
    if (!HasFlag(kPressed))
        return;
    CWindow::OnPenDown(p);
    EndModal();
}

void CSquadDescrWnd::OnShow()
{
    CFrameWnd::OnShow();
    CWindowMgr::PushModal(this);
}

void CSquadDescrWnd::OnHide()
{
    // Removed from the modal stack before the base hides the window, the reverse of OnShow.
    CWindowMgr::RemoveModal(this);
    CFrameWnd::OnHide();
}
