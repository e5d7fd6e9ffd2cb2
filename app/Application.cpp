#include "app/Application.h"

#include <new>

#include "app/AppResources.h"
#include "app/GameApp.h"
#include "app/ScreenMode.h"
#include "app/ScreenWnd.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceMgr.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/WidgetRegistry.h"
#include "world/LocaleText.h"

namespace {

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

bool StartGameApp()
{
    TheGameApp = new (std::nothrow) CGameApp;
    return TheGameApp && TheGameApp->Init();
}

} // namespace

// The shell's managers in their fixed order; the first failure ends the start-up.
bool InitApplication()
{
    // Before any window loads: frame windows make their labels through it.
    RegisterWidgets();
    return InitStep("CPathMgr", CPathMgr::Init) && InitStep("CResourceMgr", CResourceMgr::Init) &&
           InitStep("CPreferencesMgr", CPreferencesMgr::Init) && InitStep("CUIMgr", InitUIMgr) &&
           InitStep("CSkinMgr", CSkinMgr::Init) && ChooseScreenMode() && LoadPaletteListAndFonts() &&
           InitStep("CWindowMgr", CWindowMgr::Create) && InitStep("CHintMgr", CHintMgr::Init) &&
           InitStep("CHelpMgr", CHelpMgr::Init) && StartGameApp();
}

// Also after a failed start-up: every step accepts a manager that never started.
void DoneApplication()
{
    if (TheGameApp) {
        TheGameApp->Done();
        delete TheGameApp;
        TheGameApp = nullptr;
    }
    // Whatever still holds the frame (a start-up that stopped early) goes with it.
    ReleaseDelegate(FrameDelegate);
    CHelpMgr::Done();
    CHintMgr::Done();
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
