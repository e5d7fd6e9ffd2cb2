#include "core/Canvas.h"

#include <new>

// The application supplies the screen canvas; programs built without it (the engine's own
// tests and benchmarks) get a plain empty canvas.
__attribute__((weak)) CCanvas* CreateScreenCanvas()
{
    return new (std::nothrow) CCanvas;
}
