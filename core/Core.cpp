#include "core/Core.h"

uint8_t QuitFlag = 0;
uint8_t InactiveFlag = 0;
CDelegate<>* QuitDelegate = nullptr;
CDelegate<>* FrameDelegate = nullptr;

namespace {
const int32_t kEngineErrorDepth = 25;
int32_t g_engineErrors[kEngineErrorDepth];
int32_t g_engineErrorCount = 0;

// Frees the delegate slots at program exit, whichever way the program ends.
struct CoreDelegateReaper {
    ~CoreDelegateReaper() { ReleaseCoreDelegates(); }
} g_coreDelegateReaper;
} // namespace

void ReleaseCoreDelegates()
{
    ReleaseDelegate(QuitDelegate);
    ReleaseDelegate(FrameDelegate);
}

void CoreRequestQuit()
{
    if (QuitFlag)
        return;
    QuitFlag = 1;
    InvokeDelegate(QuitDelegate);
}

bool ResetEngineErrors()
{
    g_engineErrorCount = 0;
    return true;
}

void PushEngineError(int32_t code)
{
    // A full stack keeps its depth: the newest code replaces the top entry.
    if (g_engineErrorCount >= kEngineErrorDepth)
        g_engineErrorCount = kEngineErrorDepth - 1;
    g_engineErrors[g_engineErrorCount++] = code;
    if ((code & 0xFF00) == 0xFF00)
        CoreRequestQuit();
}

int32_t PopEngineError()
{
    if (g_engineErrorCount <= 0)
        return 0;
    return g_engineErrors[--g_engineErrorCount];
}
