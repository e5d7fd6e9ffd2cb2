// A shot's screen told from made-up listings: the text must be in the window on top or its
// children, or in the side panel the screen names, never in a window underneath; where the
// screen names a window for it, the whole of that window's text.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShotScreen.h"
#include "tests/support/TempDir.h"

namespace {

using TestSupport::Screen;

// The computer's move: its panel beside the map view.
const char* const kComputerMoves = "CScreenWnd\n"
                                   "  CMapWnd /Map/MapWnd\n"
                                   "    CMapView [origin (-16, 0), viewport (0, 75)-(239, 202), half scale]\n"
                                   "      CScrollBar ScrollBar\n"
                                   "    CFrameWnd AIInfoPanel\n"
                                   "      CRichTextWnd RtPlayer \"Morwen is on the move\"\n";
// A message over that screen.
const char* const kMessageOver = "CScreenWnd\n"
                                 "  CMessageWnd \"Turn 2 begins.\"\n"
                                 "    CButton \"Ok\"\n"
                                 "  CMapWnd /Map/MapWnd \"Greywater\"\n"
                                 "    CMapView [origin (-16, 0), viewport (0, 75)-(239, 202), half scale]\n"
                                 "    CFrameWnd AIInfoPanel\n"
                                 "      CRichTextWnd RtPlayer \"Morwen is on the move\"\n";
// A typed name after the offered one, over a list that holds it.
const char* const kNameTyped = "CScreenWnd\n"
                               "  CPlayerNameWnd /Main/PlayerNameWnd \"Hall of fame\"\n"
                               "    CLabelWnd Name \"Aldricvera\"\n"
                               "    CLabelWnd LblName \"Enter your name:\"\n"
                               "  CHallOfFameWnd /Main/HallOfFameWnd\n"
                               "    CRichTextView EPlrName \"2. -\"\n"
                               "    CRichTextView EPlrName \"vera\"\n";

TEST(ShotScreen, TheTextIsLookedForOnTopOrInTheNamedSidePanel)
{
    struct Case {
        const char* listing;
        Screen screen;
        bool shows;
    };
    const Case cases[] = {
        {kMessageOver, {.onTop = "CMessageWnd", .text = "Turn 2 begins."}, true},
        {kMessageOver, {.onTop = "CMessageWnd", .text = "Ok"}, true},
        // Texts only in windows underneath the message.
        {kMessageOver, {.onTop = "CMessageWnd", .text = " is on the move"}, false},
        {kMessageOver, {.onTop = "CMessageWnd", .text = "Greywater"}, false},
        {kMessageOver, {.onTop = "CMapView", .text = " is on the move", .textPanel = "AIInfoPanel"}, false},
        {kComputerMoves, {.onTop = "CMapView", .text = " is on the move", .textPanel = "AIInfoPanel"}, true},
        {kComputerMoves, {.onTop = "CMapView", .text = " is on the move"}, false},
        {kComputerMoves, {.onTop = "CMapView", .text = "Turn 2", .textPanel = "AIInfoPanel"}, false},
        // Only a side panel may stand in for the window on top.
        {kMessageOver, {.onTop = "CMessageWnd", .text = " is on the move", .textPanel = "/Map/MapWnd"}, false},
        // A named window's whole text, in the window on top only.
        {kNameTyped, {.onTop = "/Main/PlayerNameWnd", .text = "vera"}, true},
        {kNameTyped, {.onTop = "/Main/PlayerNameWnd", .text = "vera", .textWindow = "Name"}, false},
        {kNameTyped, {.onTop = "/Main/PlayerNameWnd", .text = "Aldricvera", .textWindow = "Name"}, true},
        {kNameTyped, {.onTop = "/Main/PlayerNameWnd", .text = "Aldricvera", .textWindow = "LblName"}, false},
        {kNameTyped, {.onTop = "/Main/PlayerNameWnd", .text = "vera", .textWindow = "EPlrName"}, false},
        {kNameTyped, {.onTop = "CScreenWnd", .text = "vera", .textWindow = "EPlrName"}, true}, // not the first row
    };
    TestSupport::TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.text);
        work.Write("shot.txt", c.listing);
        const ::testing::AssertionResult shows = TestSupport::ShotShows(work.File("shot.png"), c.screen);
        EXPECT_EQ(bool(shows), c.shows) << shows.message();
    }
}

} // namespace
