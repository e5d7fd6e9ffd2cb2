#include "app/Application.h"

#include <new>

#include "app/AppResources.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/Log.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceMgr.h"

namespace {

// "Initializing NAME...", Init one level deeper in the log, then "NAME initialization ok."
// or "NAME initialization failed.".
bool ManagerStep(const char* name, bool (*init)())
{
    LogWrite("MAIN", CString("Initializing ") + name + "...");
    ++LogNesting;
    bool ok = init();
    --LogNesting;
    LogWrite("MAIN", CString(name) + (ok ? " initialization ok." : " initialization failed."));
    return ok;
}

} // namespace

// The shell's managers as far as they exist, in their fixed order; the first failure
// ends the start-up. The program then shows the empty screen and runs frames until closed.
bool InitApplication()
{
    return ManagerStep("CPathMgr", CPathMgr::Init) && ManagerStep("CResourceMgr", CResourceMgr::Init) &&
           ManagerStep("CPreferencesMgr", CPreferencesMgr::Init) && LoadPaletteListAndFonts();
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
