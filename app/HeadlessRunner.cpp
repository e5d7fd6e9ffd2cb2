// The headless program's run (tarnvale-headless: the program on a virtual device, driven by a
// script), shared with the test bed that plants faults for its checks.
//
//   tarnvale-headless [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--script FILE] [--debug-keys]
//                     [--check-repaint | --check-repaint-frames] [--help]
//
// --check-repaint holds each shot against a full repaint of the same state;
// --check-repaint-frames does so right after every frame's present as well (costly: for
// tests), and reports a difference on standard error as "frame N (script line L): presented
// what differs from a full repaint in (LEFT, TOP)-(RIGHT, BOTTOM)", screen pixels, inclusive;
// it also holds what the screen shows through each frame against what that frame's present
// drew, and reports pixels drawn on the screen after it as "shows what no present drew in
// (LEFT, TOP)-(RIGHT, BOTTOM)", in the screen's pixels as the system shows them.
//
// Standard output carries only the message boxes ("box: CAPTION: TEXT") and --help's text.
// The exit code is the program's, 0 after --help, 3 when it would not close, 2 for a bad
// option or script line, 4 when a shot or a frame differed from a full repaint (before 3: a
// difference is never hidden).
// Beside each shot's picture a text file of the same name ending in ".txt" lists the shown windows,
// topmost first, one a line indented by depth: the class, the description node's path when
// it has one, what the window's text does not tell in brackets, the text in quotes. The
// brackets hold the map view's placing, a check box's "checked" or "unchecked", a toggle
// button's "down" or "up", an icon button's second caption (on a squad's button, its count),
// a squad strip's squads ("Swordsman 18, Archer 6": each unit type's internal name and the
// count drawn with it), the values an icon value list shows ("570 50 80", in its rows' order)
// and the condition a castle view shows ("castle 100%"; nothing while it shows no castle).
// The placing reads "[origin (X, Y), viewport (LEFT, TOP)-(RIGHT, BOTTOM), half scale]" (or
// "full scale"): the viewport in screen pixels, inclusive, and the map pixel (x, y) shown at
// (LEFT + X + x, TOP + Y + y). In a game the current player's treasury follows, every amount
// in the world's resource order (", treasury 570 50 80"), then, while that player's army
// stands somewhere, ", army in PROVINCE" ends it inside the bracket: "[origin (X, Y), viewport
// (LEFT, TOP)-(RIGHT, BOTTOM), half scale, treasury 570 50 80, army in Millbrook]". "[no
// viewport]" before the view has one. A framed window (a dialog, a message box, a panel) shows
// where it stands, "[at (LEFT, TOP)-(RIGHT, BOTTOM)]", screen pixels, inclusive, so that a
// test can tell that a window lies inside another.

#include "app/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Core.h"
#include "core/Display.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "mapscreen/MapView.h"
#include "platform/Platform.h"
#include "platform/common/ProgramOptions.h"
#include "platform/common/TypeName.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "ui/FrameWnd.h"
#include "ui/NamedPart.h"
#include "ui/RepaintCheck.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"
#include "widgets/CheckBox.h"
#include "widgets/Clickable.h"
#include "widgets/IconItem.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconValueList.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

const uint32_t kUpTimeAtStart = 600000; // ten minutes, in milliseconds

const char kUsage[] =
    "usage: tarnvale-headless [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--script FILE] [--debug-keys]\n"
    "                         [--check-repaint | --check-repaint-frames] [--help]\n";

int Usage(const char* message)
{
    std::fprintf(stderr, "tarnvale-headless: %s\n%s", message, kUsage);
    return 2;
}

int Help()
{
    std::printf("%s"
                "The game on a virtual device, driven by a script (the README lists its commands).\n"
                "  --data DIR               the game's data folder (default: Data beside the program)\n"
                "  --screen WxH             the device screen's size (default: 240x320)\n"
                "  --orientation 0|1|2|4    the system's display rotation\n"
                "  --script FILE            the script to run; without one the program is asked to close\n"
                "  --debug-keys             the keys meant for testing act: on the map screen F wins\n"
                "                           and f loses the game at once\n"
                "  --check-repaint          each shot held against a full repaint (exit code 4 when one differs)\n"
                "  --check-repaint-frames   the same at every frame as well, and the screen held to what each\n"
                "                           frame presented (slow, for tests)\n"
                "  --help                   this text\n",
                kUsage);
    return 0;
}

std::string RectText(int left, int top, int right, int bottom)
{
    std::string text = "(";
    text += std::to_string(left) + ", " + std::to_string(top) + ")-(";
    text += std::to_string(right) + ", " + std::to_string(bottom) + ")";
    return text;
}

bool SameAsFullRepaint(std::string* reason)
{
    const Rect r = CRepaintCheck::Run();
    if (!r.IsSet())
        return true;
    *reason = "differs from a full repaint in " + RectText(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom());
    return false;
}

// The per-frame check holds what each frame's present showed against a full repaint of the
// state it showed, right after the present, before the frame's timers run: a paint a timer
// queues only after a present (a mark it catches up with) leaves that frame showing a screen
// partly drawn, which a check at the next frame's start, after delivering it, never sees. It
// also keeps the screen as the present left it: what the screen shows through the next frame's
// pause must still be that, or a picture was drawn straight onto it (a whole grey screen once
// stood for a frame that way, while the canvas was right).
std::vector<uint8_t> g_presented; // the frame buffer's bytes

void CheckPresented()
{
    g_presented = Plat::HeadlessFrameBytes();
    const Rect r = CRepaintCheck::Run(false);
    if (r.IsSet())
        Plat::HeadlessFrameFailed("presented what differs from a full repaint in " +
                                  RectText(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()));
}

// Not while the program is in the background: it neither paints nor presents then.
bool ShownAsPresented(std::string* reason)
{
    int left, top, right, bottom;
    if (InactiveFlag || !Plat::HeadlessShownChange(g_presented, &left, &top, &right, &bottom))
        return true;
    *reason = "shows what no present drew in " + RectText(left, top, right, bottom);
    return false;
}

void (*g_frameStart)() = nullptr;
bool g_checkFrames = false;

bool FrameStart(std::string* reason)
{
    if (g_frameStart)
        g_frameStart();
    return !g_checkFrames || ShownAsPresented(reason);
}

// Where the map view shows the map, so that a test can tell which province a pixel of the
// shot belongs to, and where the current player's army stands.
std::string MapPlacing(CMapView& view)
{
    const Rect& viewport = view.GetViewport();
    if (!viewport.IsSet())
        return " [no viewport]";
    const Rect r = view.ClientToScreen(viewport);
    const Point origin = view.GetScrollOrigin();
    char text[128];
    std::snprintf(text, sizeof text, " [origin (%d, %d), viewport (%d, %d)-(%d, %d), %s scale", int(origin.GetX()),
                  int(origin.GetY()), int(r.GetLeft()), int(r.GetTop()), int(r.GetRight()), int(r.GetBottom()),
                  view.GetRenderer().IsHalfScale() ? "half" : "full");
    std::string placing = text;
    const CPlayer* player = GetCurrentPlayer();
    if (player) {
        placing += ", treasury";
        for (int32_t i = 0; i < player->treasury.GetSize(); ++i)
            placing.append(" ").append(std::to_string(player->treasury[i]));
    }
    const CProvince* at =
        player && player->army.IsAlive() && g_world ? g_world->GetProvince(player->armyLocation) : nullptr;
    if (at)
        placing += std::string(", army in ") + at->name.c_str();
    return placing + "]";
}

// The state a script test must see of a window whose text does not tell it, in brackets;
// empty for other windows.
std::string Detail(CWindow& w)
{
    if (auto* view = dynamic_cast<CMapView*>(&w))
        return MapPlacing(*view);
    if (auto* box = dynamic_cast<CCheckBox*>(&w))
        return box->IsChecked() ? " [checked]" : " [unchecked]";
    if (auto* button = dynamic_cast<CIconTextBtn*>(&w)) {
        const CString& count = button->GetSecondCaption().GetText();
        return count.IsEmpty() ? std::string() : std::string(" [") + count.c_str() + "]";
    }
    if (auto* toggle = dynamic_cast<CClickable*>(&w); toggle && toggle->mode == CClickable::kToggle)
        return toggle->IsDown() ? " [down]" : " [up]";
    if (auto* list = dynamic_cast<CIconValueList*>(&w)) {
        std::string values;
        for (int32_t i = 0; i < list->GetRowCount(); ++i)
            values.append(i ? " " : "").append(list->GetRowValue(i).GetText().c_str());
        return values.empty() ? std::string() : " [" + values + "]";
    }
    if (auto* strip = dynamic_cast<CSquadStrip*>(&w)) {
        if (strip->GetCount() == 0)
            return std::string();
        std::string squads;
        for (int32_t i = 0; i < strip->GetCount(); ++i) {
            const CUnitType* type = strip->GetUnitType(i);
            squads += std::string(i ? ", " : "") + (type ? type->GetInternalName().c_str() : "?") + " " +
                      strip->GetElement(i)->GetTopText().GetText().c_str();
        }
        return " [" + squads + "]";
    }
    if (auto* castle = dynamic_cast<CCastleView*>(&w))
        return castle->GetCastle() ? std::string(" [castle") + castle->GetPercentage().GetText().c_str() + "]"
                                   : std::string();
    if (dynamic_cast<CFrameWnd*>(&w)) {
        const Rect& r = w.GetWindowRect();
        const Rect s = w.ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
        char text[64];
        std::snprintf(text, sizeof text, " [at (%d, %d)-(%d, %d)]", int(s.GetLeft()), int(s.GetTop()),
                      int(s.GetRight()), int(s.GetBottom()));
        return text;
    }
    return std::string();
}

void ListShown(const CWindow* w, int depth, std::string* out)
{
    for (; w; w = w->GetNextSibling()) {
        if (!w->IsVisible())
            continue;
        out->append(size_t(depth) * 2, ' ');
        *out += Plat::TypeName(typeid(*w));
        if (auto* part = static_cast<CNamedPart*>(const_cast<CWindow*>(w)->GetInterface(kIdNamedPart)))
            if (!part->GetPath().IsEmpty())
                *out += std::string(" ") + part->GetPath().c_str();
        *out += Detail(*const_cast<CWindow*>(w));
        if (!w->GetText().IsEmpty())
            *out += std::string(" \"") + w->GetText().c_str() + "\"";
        *out += '\n';
        ListShown(w->GetFirstChild(), depth + 1, out);
    }
}

std::string ShownWindows()
{
    std::string out;
    ListShown(CWindowMgr::GetScreenWnd(), 0, &out);
    return out;
}

void GiveUp()
{
    std::fprintf(stderr, "tarnvale-headless: the program did not quit after repeated close requests\n");
    std::fflush(stdout);
    std::exit(Plat::HeadlessFailedChecks() > 0 ? 4 : 3);
}

} // namespace

int RunHeadless(int argc, char** argv, void (*frameStart)())
{
    Plat::ProgramOptions options;
    std::string error;
    if (!Plat::ParseProgramOptions(argc, argv, true, &options, &error))
        return Usage(error.c_str());
    if (options.help)
        return Help();

    std::vector<Plat::ScriptCommand> commands;
    if (const char* scriptPath = options.script) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tarnvale-headless: cannot read the script %s\n", scriptPath);
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!Plat::ParseScript(text.str(), &commands, &error)) {
            std::fprintf(stderr, "tarnvale-headless: %s: %s\n", scriptPath, error.c_str());
            return 2;
        }
    }

    Plat::HeadlessReset();
    // The device has been on for a while when the program starts, as its tick count shows:
    // timers that start at once fire in their first frame, whatever their period.
    Plat::HeadlessSetTicks(kUpTimeAtStart);
    Plat::HeadlessSetScreen(options.width, options.height);
    Plat::HeadlessSetOrientation(options.orientation);
    if (options.data)
        Plat::SetDataDirOverride(options.data);
    DebugKeys = options.debugKeys ? 1 : 0;
    Plat::HeadlessEchoBoxes(true);
    if (options.checkRepaint)
        Plat::HeadlessSetShotCheck(SameAsFullRepaint);
    g_checkFrames = options.checkRepaintFrames;
    g_frameStart = frameStart;
    if (options.checkRepaintFrames)
        CDisplay::SetPresentWatch(CheckPresented);
    if (options.checkRepaintFrames || frameStart)
        Plat::HeadlessSetFrameCheck(FrameStart);
    Plat::HeadlessSetShotNote(ShownWindows);
    Plat::HeadlessRunScript(commands, GiveUp);
    int code = WinMain(nullptr);
    if (code == 0 && StartupFailed)
        code = 1;
    if (code == 0 && Plat::HeadlessFailedChecks() > 0)
        code = 4;
    std::fflush(stdout);
    return code;
}
