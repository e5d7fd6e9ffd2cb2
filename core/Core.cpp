#include "core/Core.h"

uint8_t QuitFlag = 0;
uint8_t InactiveFlag = 0;
uint8_t DebugKeys = 0;
CDelegate<>* QuitDelegate = nullptr;
CDelegate<>* FrameDelegate = nullptr;

EngineErrors EngineErrorStack = {};

namespace {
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
    EngineErrorStack.count = 0;
    return true;
}

void PushEngineError(int32_t code)
{
    EngineErrors& stack = EngineErrorStack;
    // A full stack keeps its depth: the newest code replaces the top entry.
    if (stack.count >= EngineErrors::kDepth)
        stack.count = EngineErrors::kDepth - 1;
    if (stack.count < 0)
        stack.count = 0;
    stack.codes[stack.count++] = code;
    if ((code & 0xFF00) == 0xFF00)
        CoreRequestQuit();
}

int32_t PopEngineError()
{
    EngineErrors& stack = EngineErrorStack;
    if (stack.count <= 0)
        return 0;
    if (stack.count > EngineErrors::kDepth)
        stack.count = EngineErrors::kDepth;
    return stack.codes[--stack.count];
}
