#pragma once
// Whether the texts a window tree shows can be read: every text colour against the colours its
// letters lie on, on the screen as drawn (palette indices of the screen canvas, compared as the
// colours of the shown palette). Small text needs a contrast ratio of 4.5 to 1 (relative
// luminance, as screens show it); a disabled control's text may be fainter, down to 3 to 1.
// Texts are those of labels, menu items, buttons' captions and rich-text pages (their words in
// each colour and style they were laid out in); the colours a letter lies on are read round
// each of its pixels, leaving out the window's own text and shadow colours.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CWindow;

namespace TestSupport {

constexpr double kReadableContrast = 4.5;
constexpr double kReadableDisabledContrast = 3.0;

// The contrast ratio of two colours (red, green, blue): 1 to 21.
double ContrastRatio(const uint8_t* a, const uint8_t* b);

// One line per text colour of a shown window that does not read on a colour covering at least
// a fifth of what lies round its letters, naming the window by its path, both palette indices
// and the ratio. Only the screen's pixels inside `root` count, so `root` must lie on top.
std::vector<std::string> TextContrastFaults(CWindow* root);

// The same for every control in `root` that shows a text, in each of its other states: shown
// down (pressed, picked or checked, whichever it is not now) and disabled. `paint` brings the
// screen up to date after a state change; each control is put back as it was.
std::vector<std::string> ControlStateContrastFaults(CWindow* root, const std::function<void()>& paint);

// Fails the running test once per fault of both, with `where` (a shot's name) in front.
void ExpectReadableTexts(CWindow* root, const std::string& where, const std::function<void()>& paint);

// The screen's topmost shown window (the others may lie under it); null when none is shown.
CWindow* TopWindow(CWindow* screen);

} // namespace TestSupport
