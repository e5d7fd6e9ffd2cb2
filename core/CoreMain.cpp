// Entry, start-up order, the engine frame and shutdown. Kept apart from Core.cpp so that
// code needing only the quit flag and the error stack does not pull in the whole engine
// and the application shell it starts.

#include <cinttypes>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/SoundMgr.h"
#include "core/TaskMgr.h"
#include "platform/Platform.h"

void* AppInstance = nullptr;
uint8_t StartupFailed = 0;
MemoryCounters MemoryInfo = {0, 0};

namespace {

const char kTag[] = "MAIN";
const char kMarker[] = "trvInitTest";
const uint32_t kFrameSleepMs = 50;

void Log(const char* text) { LogWrite(kTag, text); }

bool InitTimeMgr() { return true; } // the clock needs no start-up

} // namespace

bool InitStep(const char* name, bool (*init)())
{
    Log((CString("Initializing ") + name + "...").c_str());
    ++LogNesting;
    bool ok = init();
    --LogNesting;
    Log((CString(name) + (ok ? " initialization ok." : " initialization failed.")).c_str());
    return ok;
}

// The application shell (app/) supplies the real ones; programs built without it (the
// engine's own tests) run the core alone.
__attribute__((weak)) bool InitApplication() { return true; }
__attribute__((weak)) void DoneApplication() {}

int WinMain(void* instance)
{
    AppInstance = instance;
    StartupFailed = 0;
    if (CoreStartup())
        CoreMainLoop();
    else
        StartupFailed = 1;
    CoreShutdown();
    return 0;
}

bool CoreStartup()
{
    bool ok = true;
    QuitFlag = 0;
    InactiveFlag = 0;
    ok &= ResetEngineErrors();
    ok &= InitDataDir();
    ok &= LogInit();

    // A marker left behind means the previous run never got its core up: log this one.
    FileHandle marker = FileOpen(kMarker, kFileRead);
    if (marker) {
        ErrorBox("Previous load was failed. Log enabled, press 'OK' to continue.");
    } else {
        marker = FileOpen(kMarker, kFileCreate);
        if (marker)
            FileWrite("Error", 1, 5, marker);
        LogDisable();
    }
    if (marker)
        FileClose(marker);

    Log("Starting core...");
    ++LogNesting;
    CString memory;
    memory.Format("Memory info: Free: %" PRIu32 "; Max chunk: %" PRIu32 " ", MemoryInfo.freeBytes,
                  MemoryInfo.largestBlock);
    LogWrite(kTag, memory);
    if (ok)
        ok &= InitStep("CDeviceMgr", CDeviceMgr::Init);
    if (ok)
        ok &= InitStep("CTimeMgr", InitTimeMgr);
    if (ok)
        ok &= InitStep("CSoundMgr", CSoundMgr::Init);
    if (ok)
        ok &= InitStep("CTaskMgr", CTaskMgr::Init);
    --LogNesting;

    if (!ok) {
        Log("Core initialization failed.");
        ErrorBox("Core initialization failed. See log file for details.");
        return false;
    }
    Log("Core initialized.");
    FileDelete(kMarker);

    Log("Initializing application...");
    ++LogNesting;
    ok &= InitApplication();
    --LogNesting;
    if (!ok) {
        Log("Application initialization failed.");
        ErrorBox("Application initialization failed. See log file for details.");
        return false;
    }
    Log("Application initialization ok.");
    Log("All main initialization complete.");
    return true;
}

void CoreMainLoop()
{
    while (!QuitFlag)
        CoreFrame();
}

void PumpOneMessage()
{
    PeekOneMessage();
    Plat::Sleep(kFrameSleepMs);
}

void CoreFrame()
{
    PumpOneMessage();
    if (InactiveFlag)
        return;
    // Each step reads the engine's state afresh: the one before may have run nested frames
    // (a modal loop) that changed the delegate, the display or the tasks.
    InvokeDelegate(FrameDelegate);
    if (g_display)
        g_display->Flush();
    CSoundMgr::Update();
    CTaskMgr::Update();
}

void CoreShutdown()
{
    DoneApplication();
    CTaskMgr::Done();
    CSoundMgr::Done();
    CDeviceMgr::Done();
    LogDisable();
}
