#include "app/Application.h"

#include <new>

#include "app/AppResources.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceMgr.h"

// The shell's managers as far as they exist, in their fixed order; the first failure
// ends the start-up. The program then shows the empty screen and runs frames until closed.
bool InitApplication()
{
    return InitStep("CPathMgr", CPathMgr::Init) && InitStep("CResourceMgr", CResourceMgr::Init) &&
           InitStep("CPreferencesMgr", CPreferencesMgr::Init) && LoadPaletteListAndFonts();
}

// Also after a failed start-up: every step accepts a manager that never started.
void DoneApplication()
{
    ReleasePaletteListAndFonts();
    CPreferencesMgr::Done();
    CResourceMgr::Done();
    CPathMgr::Done();
}

CCanvas* CreateScreenCanvas() { return new (std::nothrow) CCanvas; }
