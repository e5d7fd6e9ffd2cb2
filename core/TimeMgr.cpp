/*
 * Reads the platform tick counter; unsigned subtraction lets TicksSince give the right span across
 * a wrap.
 */
#include "core/TimeMgr.h"

#include "platform/Platform.h"

uint32_t GetTicks()
{
    return Plat::TickCount();
}

uint32_t TicksSince(uint32_t start)
{
    return GetTicks() - start;
}
