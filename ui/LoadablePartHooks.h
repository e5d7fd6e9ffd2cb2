#pragma once
// Calls from the loadable parts up to the layers that build on them: the hint manager, the
// help manager and the label widget. The layer that provides them installs them at start-up
// (tests install fakes); a hook left null is skipped.

#include "core/Point.h"

class CWindow;

struct LoadablePartHooks {
    // Makes the window show its hint bubble on pen-down (replacing its pen-down handler).
    void (*attachHint)(CWindow* window) = nullptr;
    // Gives the window its help button.
    void (*addHelpButton)(CWindow* window) = nullptr;
    // A new label window, child of the parent, not loaded; null when none could be made.
    CWindow* (*makeLabel)(CWindow* parent) = nullptr;
    // The hint handler itself, for widgets that show their hint from elsewhere.
    void (*hintPenDown)(CWindow* window, Point p) = nullptr;
};

extern LoadablePartHooks PartHooks;
