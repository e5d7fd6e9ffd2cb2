#pragma once
// The shown layout of a window tree as a person would look at it, after the windows' own code
// has placed their widgets: no two shown siblings overlap, and no shown widget lies on the
// border (or the title bar) of a shown frame it belongs to or lies in (a frame a sibling lies
// wholly in is that sibling's background) nor on the rim of the sheet a full-screen window's
// wallpaper draws, no shown window (a dialog opened as a child of another included) reaches
// past the window it opens in, which cuts it there, a dialog opened over another covers it
// whole or leaves it round itself, the text of every shown label and rich text keeps a margin
// from the sides of the frame it lies in, and a scroller's value keeps clear of its arrows.
// Named exceptions, each with its reason, live in LayoutCheck.cpp.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Rect.h"

class CRichTextView;
class CWindow;

namespace TestSupport {

// Whether `inner` lies wholly in `outer`; whether two rectangles share a pixel.
bool Inside(const Rect& inner, const Rect& outer);
bool Overlap(const Rect& a, const Rect& b);

// One line per fault, naming the widgets by their UI node paths and rectangles: a widget built
// by code by its class under its parent ("/Map/MapWnd/(CTextBtn)"), a message box
// "/(message box)" wherever it opens.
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

// A dialog opened over another (screen rectangles; `border`: the widths of the lower one's
// frame, left, top, right and bottom): it covers the lower one whole, or lies inside it with
// the lower one showing round it on every side, at least its frame and never less than
// kStackedShown, so that no strip of it shows beside the upper one's frame alone. Dialogs
// apart pass.
constexpr int kStackedShown = 2;
std::vector<std::string> StackedDialogFaults(const Panel& upper, const Panel& lower, const Rect& border);
// The same for two windows, named by their node paths, with the lower one's frame.
std::vector<std::string> StackedDialogFaults(CWindow* upper, CWindow* lower);

// The pixels the value a scroller shows between its arrows keeps from each shown arrow beside
// it, measured from its letters' cells, which hold the ink.
constexpr int kArrowGap = 2;

// Empty when the value the scroller shows keeps that gap from the arrows at its sides, or it
// shows none; else the fault.
std::string ScrollerValueFault(CWindow* scroller);

// The pixels the text of a text window (label, rich text) keeps from the left and right inner
// edges of the frame it lies in, so that no line of it runs from border to border.
constexpr int kTextMargin = 4;

// Whether the window is a text window the margin holds for.
bool IsTextWindow(CWindow* w);

// The columns the shown text of a text window takes, from the first letter's cell to the
// last's (the cells hold the ink), in the window's coordinates; (0, -1) for none.
std::pair<int32_t, int32_t> TextColumns(CWindow* w);

// Empty when the shown text of the text window `text` (named `path`) keeps its margin inside
// the nearest frame round it, or it lies in none; else the fault. The text is measured by its
// letters' cells, which hold the ink. Windows named in the exceptions pass.
std::string TextMarginFault(CWindow* text, const std::string& path);

// The path the checks name a shown window by (as LayoutFaults does), `parent` being its parent's.
std::string WindowPath(CWindow* w, const std::string& parent);

// A picture a widget draws: its rectangle on the screen and which of its pixels the drawing
// sets, row by row (the rectangle's width to a row); a transparent pixel sets none.
struct DrawnPicture {
    Rect rect;
    std::vector<bool> ink;
    // Screen coordinates; false outside the rectangle.
    bool Inked(int32_t x, int32_t y) const;
};

// A widget that lays out and draws its own pictures (the castle view, the squad strip) keeps
// the drawn pixels of each picture inside itself, apart from those of the others (a pixel at
// least between them, diagonally too) and clear of the rules drawn near it (a panel's
// HorzLine1 and HorzLine2): a picture's transparent margin may meet its neighbour's. All on
// the screen; one line per fault, naming the widget, the picture by its place in the list and
// the first pixel at fault.
std::vector<std::string> DrawnPictureFaults(const Panel& widget, const std::vector<DrawnPicture>& pictures,
                                            const std::vector<Panel>& rules);
// The check above sees only what lies in a picture's rectangle: the first pixel of `drawing`
// (all the widget drew, on the screen) in none of them, as a fault; empty when there is none.
std::string StrayInkFault(const Panel& widget, const DrawnPicture& drawing, const std::vector<DrawnPicture>& pictures);

// A rich text shown in a box of fixed size, laid out anew there, lies whole in it: on the one
// page the box shows, no line wider than the box (a word that is shows cut at both sides).
// Fails the running test otherwise, with `where` and the text in the message.
void ExpectWholeInItsBox(CRichTextView* text, const std::string& where);

// Fails the running test once per fault, with `where` (a shot's name) in front.
void ExpectTidyLayout(CWindow* root, const std::string& where);
void ExpectTidyScreen(CWindow* screen, const std::string& where);

} // namespace TestSupport
