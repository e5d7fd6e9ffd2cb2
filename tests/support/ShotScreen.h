#pragma once
// Which screen a headless shot shows, told from the windows listed beside it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShownWindows.h"

namespace TestSupport {

// What a shot must show to be the screen it stands for: the window on top (class or
// description path; see ShownWindows::OnTop) and, where that alone does not tell, another
// window shown anywhere, a piece of the text the window on top or one of its children holds
// and a window that must not be shown. A text that belongs in one of the screen's side panels
// beside the window on top (ShownWindows::Beside) names that panel in `textPanel`. Where a
// piece could be found in a longer text (a typed name after the one it should have
// replaced), `textWindow` names the window (class or path) inside that must hold the text
// whole.
struct Screen {
    const char* onTop;
    const char* alsoShown = nullptr;
    const char* text = nullptr;
    const char* absent = nullptr;
    const char* textPanel = nullptr;
    const char* textWindow = nullptr;
};

inline ::testing::AssertionResult ShotShows(const std::string& shot, const Screen& screen)
{
    const ShownWindows shown = ReadShownWindows(shot);
    const ShownWindow* holder = screen.textPanel ? shown.Find(screen.textPanel) : shown.Find(screen.onTop);
    if (holder && screen.textPanel && !ShownWindows::Beside(*holder))
        holder = nullptr;
    const bool text = !screen.text || (holder && (screen.textWindow ? shown.Says(screen.textWindow, screen.text, holder)
                                                                    : shown.HoldsText(*holder, screen.text)));
    if (shown.OnTop(screen.onTop) && (!screen.alsoShown || shown.Shows(screen.alsoShown)) && text &&
        (!screen.absent || !shown.Shows(screen.absent)))
        return ::testing::AssertionSuccess();
    std::string wanted;
    if (screen.text)
        wanted = std::string(", \"") + screen.text + "\" " +
                 (screen.textWindow ? std::string("the whole text of ") + screen.textWindow + " " : "") + "in " +
                 (screen.textPanel ? screen.textPanel : "it");
    return ::testing::AssertionFailure() << shot << " is not the screen with " << screen.onTop << " on top"
                                         << (screen.alsoShown ? std::string(", ") + screen.alsoShown : "") << wanted
                                         << (screen.absent ? std::string(", no ") + screen.absent : "")
                                         << "; it shows:\n"
                                         << (shown.listing.empty() ? "(no windows listed)\n" : shown.listing);
}

} // namespace TestSupport
