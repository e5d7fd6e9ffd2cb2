#include "app/Application.h"

#include <new>

#include "core/Canvas.h"
#include "core/Core.h"

// Nothing of the shell exists yet beyond the screen the display shows: the program shows
// the empty screen and runs frames until it is closed.
bool InitApplication() { return true; }

void DoneApplication() {}

CCanvas* CreateScreenCanvas() { return new (std::nothrow) CCanvas; }
