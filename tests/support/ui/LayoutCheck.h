#pragma once
// The shown layout of a window tree as a person would look at it, after the windows' own code
// has placed their widgets: no two shown siblings overlap, and no shown widget lies on the
// border (or the title bar) of a shown frame it belongs to or lies in (a frame a sibling lies
// wholly in is that sibling's background). Named exceptions, each with its
// reason, live in LayoutCheck.cpp.

#include <string>
#include <vector>

#include "core/Rect.h"

class CWindow;

namespace TestSupport {

// Whether `inner` lies wholly in `outer`; whether two rectangles share a pixel.
bool Inside(const Rect& inner, const Rect& outer);
bool Overlap(const Rect& a, const Rect& b);

// One line per fault, naming the widgets by their UI node paths and rectangles.
std::vector<std::string> LayoutFaults(CWindow* root);

// The same for every window on the screen, each on its own (windows may lie over each other).
std::vector<std::string> ScreenLayoutFaults(CWindow* screen);

// A dialog over the map screen against its shown panels (node paths and screen rectangles):
// it covers a panel whole or keeps off it, never leaving a strip of it showing beside its
// frame. A bottom panel may show below a dialog's foot (named in LayoutCheck.cpp).
struct Panel {
    std::string path;
    Rect rect;
};
std::vector<std::string> MapPanelFaults(const std::string& dialog, const Rect& rect, const std::vector<Panel>& panels);

// Fails the running test once per fault, with `where` (a shot's name) in front.
void ExpectTidyLayout(CWindow* root, const std::string& where);
void ExpectTidyScreen(CWindow* screen, const std::string& where);

} // namespace TestSupport
