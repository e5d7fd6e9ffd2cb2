#include "app/Application.h"

#include <new>

#include "app/AppResources.h"
#include "app/ScreenWnd.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/Delegate.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceMgr.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/WindowMgr.h"
#include "widgets/WidgetRegistry.h"
#include "world/LocaleText.h"

namespace {

// The frame's idle step until the application object takes it over: the window messages
// posted during the frame are delivered.
void OnIdle()
{
    CWindowMgr::Pump();
}

bool StartWindowMgr()
{
    if (!CWindowMgr::Create())
        return false;
    BindFuncDelegate(FrameDelegate, OnIdle);
    return true;
}

// The UI manager's locale, and the game logic's texts taken from it from then on.
bool InitUIMgr()
{
    if (!CUIMgr::Init())
        return false;
    SetLocaleTextProvider(CUIMgr::Translate);
    return true;
}

void DoneUIMgr()
{
    SetLocaleTextProvider(nullptr);
    CUIMgr::Done();
}

} // namespace

// The shell's managers as far as they exist, in their fixed order; the first failure
// ends the start-up. The program then shows the empty screen and runs frames until closed.
bool InitApplication()
{
    // Before any window loads: frame windows make their labels through it.
    RegisterWidgets();
    return InitStep("CPathMgr", CPathMgr::Init) && InitStep("CResourceMgr", CResourceMgr::Init) &&
           InitStep("CPreferencesMgr", CPreferencesMgr::Init) && InitStep("CUIMgr", InitUIMgr) &&
           InitStep("CSkinMgr", CSkinMgr::Init) && LoadPaletteListAndFonts() &&
           InitStep("CWindowMgr", StartWindowMgr);
}

// Also after a failed start-up: every step accepts a manager that never started.
void DoneApplication()
{
    ReleaseDelegate(FrameDelegate);
    CWindowMgr::Destroy();
    ReleasePaletteListAndFonts();
    CSkinMgr::Done();
    DoneUIMgr();
    CPreferencesMgr::Done();
    CResourceMgr::Done();
    CPathMgr::Done();
}

CCanvas* CreateScreenCanvas() { return new (std::nothrow) CCanvas; }

// Here rather than beside the class: the start-up pulls this file into every program, and
// the window manager asks for the factory.
CWindow* CreateScreenWnd() { return new (std::nothrow) CScreenWnd; }
