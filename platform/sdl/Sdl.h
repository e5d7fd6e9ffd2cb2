#pragma once
// Settings of the desktop back end, made before the program starts.

namespace Plat {

void SdlSetScreen(int width, int height); // the device screen; default 240x320
void SdlSetOrientation(int orientation);  // the system's display orientation; default 0
// Starts SDL's video; false, with "no display" on standard error, when no display can be
// opened or SDL fell back on a driver that shows nothing without being asked for it.
bool SdlOpenDisplay();
void SdlShutdown();                        // closes the window and SDL at exit

} // namespace Plat
