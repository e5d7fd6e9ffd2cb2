/*
 * Keeps the one help window in a static pointer and opens it either from text keys or from a help
 * button whose parent's loadable part carries a help part. Without a window, both ways in return
 * quietly.
 */
#include "widgets/standard/HelpMgr.h"

#include <new>

#include "core/Log.h"
#include "ui/HelpText.h"
#include "ui/LoadablePart.h"
#include "ui/UIMgr.h"
#include "widgets/standard/HelpWnd.h"
#include "widgets/SimpleBtn.h"

CHelpWnd* CHelpMgr::s_window = nullptr;

bool CHelpMgr::Init()
{
    LogWrite("HELP_MGR", "Creating help window...");
    s_window = new (std::nothrow) CHelpWnd(nullptr, "/Main/HelpWnd", true);
    return s_window != nullptr;
}

void CHelpMgr::Done() { s_window = nullptr; }

void CHelpMgr::AddHelpButton(CWindow* window)
{
    if (!window)
        return;
    auto* button = new (std::nothrow) CSimpleBtn(window, CString(), true);
    if (!button)
        return;
    button->SetSkin("BtnHelp", false);
    button->Reanchor(CWindow::kAnchorRight, false);
    // The skin fitting gives the button its natural size.
    button->SetRect(Rect(0, 0, 0, 0), false);
    // Offsetting by minus the top inset lifts the button out of the client area by the frame's top
    // border; an inset of 12 puts its top at -12.
    Rect r = button->GetWindowRect();
    r.MoveToOrigin();
    r.Offset(0, -window->GetClientInsets().GetTop());
    button->SetRect(r, false);
    button->Show(true, false);
    BindFuncDelegate(button->clickDelegate, &CHelpMgr::OnHelpButton);
}

void CHelpMgr::ShowHelp(const CString& titleKey, const CString& textKey)
{
    if (!s_window)
        return;
    const CHelpText help(CUIMgr::GetText(textKey), CUIMgr::Translate(titleKey));
    s_window->Run(help);
}

// Finds the help through the button's parent; a missing parent, loadable part or help part shows
// nothing.
void CHelpMgr::OnHelpButton(CWindow* button, Point)
{
    CWindow* w = button ? button->GetParent() : nullptr;
    auto* part = w ? static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart)) : nullptr;
    CHelpPart* help = part ? part->GetHelpPart() : nullptr;
    if (!s_window || !help)
        return;
    s_window->Run(*help);
}
