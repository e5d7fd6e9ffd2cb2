/*
 * Keeps the one hint bubble and the pen-down handler that shows it. Init installs the manager and
 * label calls into the loadable-part hooks, and Done resets the hooks to their defaults and
 * forgets the bubble. The handler finds a window's hint part through its loadable-part interface
 * and turns the pen point into a screen point for the bubble.
 */
#include "widgets/standard/HintMgr.h"

#include <new>

#include "core/Log.h"
#include "ui/LoadablePart.h"
#include "ui/LoadablePartHooks.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/HintWnd.h"
#include "widgets/LabelWnd.h"

CHintWnd* CHintMgr::s_window = nullptr;

namespace {

CWindow* MakeLabel(CWindow* parent) { return new (std::nothrow) CLabelWnd(parent, CString(), false); }

} // namespace

bool CHintMgr::Init()
{
    LogWrite("HINT_MGR", "Creating hint window...");
    // The loadable parts reach the hint and help managers and the labels from now on, so the
    // help window built next gets its labels and hints.
    PartHooks.attachHint = &CHintMgr::Attach;
    PartHooks.hintPenDown = &CHintMgr::OnPenDown;
    PartHooks.addHelpButton = &CHelpMgr::AddHelpButton;
    PartHooks.makeLabel = &MakeLabel;
    s_window = new (std::nothrow) CHintWnd(nullptr, CString(), true);
    if (!s_window)
        return false;
    s_window->SetSkin("Hint", false);
    return true;
}

void CHintMgr::Done()
{
    PartHooks = LoadablePartHooks();
    s_window = nullptr;
}

void CHintMgr::Attach(CWindow* window)
{
    if (window)
        BindFuncDelegate(window->penDownDelegate, &CHintMgr::OnPenDown);
}

void CHintMgr::OnPenDown(CWindow* window, Point p)
{
    if (!s_window || !window)
        return;
    auto* part = static_cast<CLoadablePart*>(window->GetInterface(kIdLoadablePart));
    CHintPart* hint = part ? part->GetHintPart() : nullptr;
    if (!hint)
        return;
    // The node's screen rect gives the window's screen origin, or (0, 0) without one. At centre, a
    // window at (40, 20) sized 100 by 30 points the bubble at (90, 35); at the pen, the
    // window-local point is shifted by the origin.
    const WindowNode* node = window->GetNode();
    const Rect screenRect = node ? node->screenRect : UnsetRect;
    const Point origin = screenRect.IsSet() ? screenRect.TopLeft() : Point(0, 0);
    if (hint->Mode == CHintText::kAtCentre) {
        const Rect& w = window->GetWindowRect();
        const int32_t width = w.IsSet() ? w.Width() : 0, height = w.IsSet() ? w.Height() : 0;
        p = Point(origin.GetX() + (width >> 1), origin.GetY() + (height >> 1));
    } else if (hint->Mode == CHintText::kAtPen) {
        p = Point(p.GetX() + origin.GetX(), p.GetY() + origin.GetY());
    }
    CHintWnd* bubble = s_window;
    bubble->SetHintText(hint->Text, false);
    bubble->Popup(p);
}
