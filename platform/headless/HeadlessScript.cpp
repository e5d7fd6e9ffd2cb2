// Scripts of the headless runner: reading them, and playing them into the message queue.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

namespace Plat {

namespace {

// How many close requests follow the end of the script before giveUp is called.
const int kCloseAttempts = 1000;
// A fault that stays shows at every frame: the first few reports say where it started.
const int kFrameReports = 10;
// A held key repeats as a desktop's does: the first repeat after the delay, then one each
// interval, at most one a frame (the frame's pause is longer than the interval).
const uint32_t kRepeatDelayMs = 660;
const uint32_t kRepeatIntervalMs = 40;

// Key words must match a name exactly, case included; the parser uses 0 to mean no match, so a key
// code of 0 would read as unknown.
struct KeyName {
    const char* name;
    int key;
};
const KeyName kKeys[] = {
    {"pageup", kKeyPageUp}, {"pagedown", kKeyPageDown}, {"up", kKeyUp},         {"down", kKeyDown},
    {"left", kKeyLeft},     {"right", kKeyRight},       {"action", kKeySelect},
};

struct HeldKey {
    int key;
    // Tick at which the next repeated key-down is due.
    uint32_t nextRepeat;
};

// State of the running script: next indexes commands, wait is frames still to skip, and closes
// counts close messages posted after the end; the shot callbacks outlive HeadlessRunScript.
struct Player {
    bool running = false;
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    int wait = 0;
    int closes = 0;
    int failedShots = 0;
    int failedChecks = 0;
    bool (*shotCheck)(std::string*) = nullptr;
    std::string (*shotNote)() = nullptr;
    std::vector<HeldKey> held;
    void (*giveUp)() = nullptr;
};
Player g_player;

// What lasts over the scripts of one device: the frame count and the per-frame check.
struct FrameWatch {
    // Counts every PeekMessage, whether or not a script is running.
    int frames = 0;
    int lastLine = 0; // the script line run last
    bool (*check)(std::string*) = nullptr;
    // Frame failures so far; only the first kFrameReports are printed.
    int reports = 0;
};
FrameWatch g_watch;

// The script's next commands, run when no message is queued.
void RunCommands(Player& p);

// The whole word must be a decimal integer in int32 range: "", "12x" and "99999999999" fail. Words
// come from whitespace splitting, so leading blanks never reach strtol.
bool ParseInt(const std::string& word, int32_t* value)
{
    if (word.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// The note sits beside the picture: "a.png" gives "a.txt", while "a" and "a.bmp" get ".txt"
// appended. A short write or a failing close fails.
bool WriteNote(std::string file, const std::string& text)
{
    if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".png") == 0)
        file.erase(file.size() - 4);
    file += ".txt";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

std::string Fail(int line, const std::string& message)
{
    return "line " + std::to_string(line) + ": " + message;
}

} // namespace

// Lines count from 1, blank ones included, so errors point at the file's own lines. The first
// error stops parsing and leaves the commands read so far.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error)
{
    commands->clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Drops the CR of CR LF line ends.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        ScriptCommand cmd;
        cmd.line = lineNo;

        // "char C" takes the character after the blank literally, even '#' or a blank.
        size_t start = raw.find_first_not_of(" \t");
        // Checked before '#' is stripped, so "char #" gives '#' and "char" followed by two blanks
        // gives a blank.
        if (start != std::string::npos && raw.compare(start, 5, "char ") == 0) {
            const char* p = raw.c_str() + start + 5;
            if (*p == '\0') {
                *error = Fail(lineNo, "char needs a character");
                return false;
            }
            uint32_t c = NextUtf8(&p);
            std::string rest(p);
            size_t hash = rest.find('#');
            if (hash != std::string::npos)
                rest.erase(hash);
            // A malformed sequence decodes as 0xFFFD and is rejected, so a literal U+FFFD is
            // rejected too; after the character only blanks or a comment may follow.
            if (c == 0xFFFD || rest.find_first_not_of(" \t") != std::string::npos) {
                *error = Fail(lineNo, "char takes exactly one character");
                return false;
            }
            cmd.op = ScriptCommand::kChar;
            cmd.a = static_cast<int32_t>(c);
            commands->push_back(cmd);
            continue;
        }

        size_t hash = raw.find('#');
        if (hash != std::string::npos)
            raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // Blank and comment-only lines give no command.
        if (w.empty())
            continue;
        const std::string& name = w[0];
        // The count must be exact: "tap 1" fails with "tap takes 2 arguments".
        auto want = [&](size_t args) {
            if (w.size() == args + 1)
                return true;
            *error = Fail(lineNo, name + " takes " + std::to_string(args) + " argument" + (args == 1 ? "" : "s"));
            return false;
        };
        if (name == "frames") {
            if (!want(1))
                return false;
            // "frames 0" is allowed and runs straight on to the next command.
            if (!ParseInt(w[1], &cmd.a) || cmd.a < 0) {
                *error = Fail(lineNo, "frames needs a count of 0 or more");
                return false;
            }
            cmd.op = ScriptCommand::kFrames;
        } else if (name == "tap" || name == "down" || name == "move" || name == "up") {
            if (!want(2))
                return false;
            if (!ParseInt(w[1], &cmd.a) || !ParseInt(w[2], &cmd.b)) {
                *error = Fail(lineNo, name + " needs two whole numbers");
                return false;
            }
            cmd.op = name == "tap" ? ScriptCommand::kTap
                   : name == "down" ? ScriptCommand::kDown
                   : name == "move" ? ScriptCommand::kMove
                                    : ScriptCommand::kUp;
        } else if (name == "key" || name == "hold" || name == "release") {
            if (!want(1))
                return false;
            cmd.a = 0;
            for (const KeyName& k : kKeys)
                if (w[1] == k.name)
                    cmd.a = k.key;
            if (cmd.a == 0) {
                *error = Fail(lineNo, "unknown key '" + w[1] + "'");
                return false;
            }
            cmd.op = name == "key" ? ScriptCommand::kKey : name == "hold" ? ScriptCommand::kHold : ScriptCommand::kRelease;
        } else if (name == "close" || name == "deactivate" || name == "activate") {
            if (!want(0))
                return false;
            cmd.op = name == "close" ? ScriptCommand::kClose
                   : name == "deactivate" ? ScriptCommand::kDeactivate
                                          : ScriptCommand::kActivate;
        } else if (name == "shot") {
            if (!want(1))
                return false;
            cmd.op = ScriptCommand::kShot;
            cmd.file = w[1];
        } else if (name == "char") {
            *error = Fail(lineNo, "char needs a character");
            return false;
        } else {
            *error = Fail(lineNo, "unknown command '" + name + "'");
            return false;
        }
        commands->push_back(cmd);
    }
    return true;
}

// The shot check and note callbacks survive a new run; the position, wait, counters and held keys
// start afresh. FrameWatch is untouched, so the frame count carries on.
void HeadlessRunScript(const std::vector<ScriptCommand>& commands, void (*giveUp)())
{
    bool (*check)(std::string*) = g_player.shotCheck;
    std::string (*note)() = g_player.shotNote;
    g_player = Player();
    g_player.shotCheck = check;
    g_player.shotNote = note;
    g_player.running = true;
    g_player.commands = commands;
    g_player.giveUp = giveUp;
}

// Done can be true while close requests are still being posted.
bool HeadlessScriptDone() { return !g_player.running || g_player.next >= g_player.commands.size(); }
int HeadlessFailedShots() { return g_player.failedShots; }
int HeadlessFailedChecks() { return g_player.failedChecks; }
void HeadlessSetShotCheck(bool (*check)(std::string* reason)) { g_player.shotCheck = check; }
void HeadlessSetShotNote(std::string (*note)()) { g_player.shotNote = note; }
void HeadlessSetFrameCheck(bool (*check)(std::string* reason)) { g_watch.check = check; }
int HeadlessFrames() { return g_watch.frames; }

void HeadlessFrameFailed(const std::string& reason)
{
    FrameWatch& w = g_watch;
    // Every failure counts; the notice that later ones go unlisted prints only on the
    // kFrameReports-th failure.
    ++g_player.failedChecks;
    if (++w.reports <= kFrameReports)
        std::fprintf(stderr, "frame %d (script line %d): %s\n", w.frames, w.lastLine, reason.c_str());
    if (w.reports == kFrameReports)
        std::fprintf(stderr, "frame %d: later frame differences are not listed\n", w.frames);
}

void HeadlessResetScript()
{
    g_player = Player();
    g_watch = FrameWatch();
}

void HeadlessScriptStep()
{
    Player& p = g_player;
    FrameWatch& w = g_watch;
    // The frame check runs every frame, before the script and whether or not a message is queued.
    ++w.frames;
    if (std::string reason; w.check && !w.check(&reason))
        HeadlessFrameFailed(reason);
    // The script waits until the program has taken every queued message.
    if (!p.running || HeadlessPendingMessages() > 0)
        return;
    RunCommands(p);
    // A frame that delivers another message delivers no repeat, so that none piles up.
    if (HeadlessPendingMessages() > 0)
        return;
    const uint32_t now = TickCount();
    for (HeldKey& k : p.held)
        if (int32_t(now - k.nextRepeat) >= 0) {
            HeadlessPost(kMsgKeyDown, k.key);
            k.nextRepeat = now + kRepeatIntervalMs;
            return;
        }
}

namespace {

void RunCommands(Player& p)
{
    // Waiting consumes the whole frame; no command runs.
    if (p.wait > 0) {
        --p.wait;
        return;
    }
    while (p.next < p.commands.size()) {
        // Commands that post a message return, so one command posts per frame (tap posts two
        // messages); release, shot, "frames 0" and a hold of an already held key continue within
        // the same frame.
        const ScriptCommand& c = p.commands[p.next++];
        g_watch.lastLine = c.line;
        switch (c.op) {
        case ScriptCommand::kFrames:
            if (c.a > 0) {
                // "frames 3": this frame returns with wait = 2, the next two frames count it down,
                // and the following command runs on the fourth frame.
                p.wait = c.a - 1; // this frame is the first of them
                return;
            }
            continue;
        case ScriptCommand::kHold:
            if (IsKeyHeld(c.a))
                continue;
            HeadlessSetKeyHeld(c.a, true);
            // The first repeat falls 660 ms later on the virtual clock, which moves with the
            // program's Sleep calls.
            p.held.push_back({c.a, TickCount() + kRepeatDelayMs});
            HeadlessPost(kMsgKeyDown, c.a);
            return;
        case ScriptCommand::kRelease:
            HeadlessSetKeyHeld(c.a, false);
            // Releasing posts no key-up; it only stops repeats and clears the held state.
            std::erase_if(p.held, [&](const HeldKey& k) { return k.key == c.a; });
            continue;
        case ScriptCommand::kShot:
            // Picture, note and check are each attempted, and a failure is counted and reported
            // without stopping the script.
            if (!HeadlessWritePng(c.file.c_str())) {
                ++p.failedShots;
                std::fprintf(stderr, "line %d: cannot write the screen to %s\n", c.line, c.file.c_str());
            }
            if (p.shotNote && !WriteNote(c.file, p.shotNote())) {
                ++p.failedShots;
                std::fprintf(stderr, "line %d: cannot write the note of %s\n", c.line, c.file.c_str());
            }
            if (std::string reason; p.shotCheck && !p.shotCheck(&reason)) {
                ++p.failedChecks;
                std::fprintf(stderr, "line %d: %s: %s\n", c.line, c.file.c_str(), reason.c_str());
            }
            continue;
        case ScriptCommand::kTap:
            HeadlessPost(kMsgPenDown, c.a, c.b);
            HeadlessPost(kMsgPenUp, c.a, c.b);
            return;
        case ScriptCommand::kDown:
            HeadlessPost(kMsgPenDown, c.a, c.b);
            return;
        case ScriptCommand::kMove:
            HeadlessPost(kMsgPenMove, c.a, c.b);
            return;
        case ScriptCommand::kUp:
            HeadlessPost(kMsgPenUp, c.a, c.b);
            return;
        case ScriptCommand::kKey:
            HeadlessPost(kMsgKeyDown, c.a);
            return;
        case ScriptCommand::kChar:
            HeadlessPost(kMsgChar, c.a);
            return;
        case ScriptCommand::kClose:
            HeadlessPost(kMsgClose);
            return;
        case ScriptCommand::kDeactivate:
            HeadlessPost(kMsgDeactivate);
            return;
        case ScriptCommand::kActivate:
            HeadlessPost(kMsgActivate);
            return;
        }
    }
    // The script is done: ask the program to close, once a frame, until it gives in.
    if (p.closes >= kCloseAttempts) {
        // In this runner giveUp exits; otherwise the player stops and posts nothing more.
        if (p.giveUp)
            p.giveUp();
        p.running = false;
        return;
    }
    ++p.closes;
    HeadlessPost(kMsgClose);
}

} // namespace

} // namespace Plat
