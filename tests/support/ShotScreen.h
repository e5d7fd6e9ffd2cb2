#pragma once
// Which screen a headless shot shows, told from the windows listed beside it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShownWindows.h"

namespace TestSupport {

// What a shot must show to be the screen it stands for: the window on top (class or
// description path; see ShownWindows::OnTop) and, where that alone does not tell, another
// window shown anywhere, a piece of the text some shown window holds and a window that must
// not be shown.
struct Screen {
    const char* onTop;
    const char* alsoShown = nullptr;
    const char* text = nullptr;
    const char* absent = nullptr;
};

inline ::testing::AssertionResult ShotShows(const std::string& shot, const Screen& screen)
{
    const ShownWindows shown = ReadShownWindows(shot);
    bool text = !screen.text;
    for (const ShownWindow& w : shown.windows)
        text = text || w.text.find(screen.text) != std::string::npos;
    if (shown.OnTop(screen.onTop) && (!screen.alsoShown || shown.Shows(screen.alsoShown)) && text &&
        (!screen.absent || !shown.Shows(screen.absent)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot << " is not the screen with " << screen.onTop << " on top"
                                         << (screen.alsoShown ? std::string(", ") + screen.alsoShown : "")
                                         << (screen.text ? std::string(", \"") + screen.text + "\"" : "")
                                         << (screen.absent ? std::string(", no ") + screen.absent : "")
                                         << "; it shows:\n"
                                         << (shown.listing.empty() ? "(no windows listed)\n" : shown.listing);
}

} // namespace TestSupport
