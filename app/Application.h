#pragma once
// The application shell's side of start-up and shutdown, as the core calls it. Managers
// of the shell join InitApplication and DoneApplication in their fixed order as they are
// built.

class CCanvas;

bool InitApplication();
void DoneApplication();
// A new, empty canvas for the display's back buffer; null when out of memory.
CCanvas* CreateScreenCanvas();
