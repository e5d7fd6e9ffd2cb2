#pragma once
// The windows a headless shot showed, read from the text file the program writes beside the
// shot's picture (X.txt beside X.png): one window a line, topmost first, indented two spaces
// a level: the class, the description node's path when it has one, details in brackets (the
// map view's placing, the current player's treasury and where that player's army stands, a
// check box's state, a toggle button's (down or up), an icon button's second caption such as a squad's count, a squad strip's
// unit types and counts, an icon value list's values, where a framed window stands), the
// text in quotes.
// Script tests recognise a screen from it instead of from its pixels.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

struct ShownWindow {
    int depth = 0; // 0 for the screen window, 1 for the windows on it, ...
    std::string className;
    std::string path;   // empty when the window was not read from a description node
    std::string detail; // what the brackets held, without them; empty when none
    std::string text;

    // Where a framed window stands ("at (LEFT, TOP)-(RIGHT, BOTTOM)", inclusive); false for a
    // window whose brackets do not tell.
    bool At(int& left, int& top, int& right, int& bottom) const
    {
        char end = 0;
        return std::sscanf(detail.c_str(), "at (%d, %d)-(%d, %d%c", &left, &top, &right, &bottom, &end) == 5 &&
               end == ')';
    }
    // Whether this framed window lies wholly inside the framed window `outer`.
    bool Inside(const ShownWindow& outer) const
    {
        int l = 0, t = 0, r = 0, b = 0, ol = 0, ot = 0, orr = 0, ob = 0;
        return At(l, t, r, b) && outer.At(ol, ot, orr, ob) && l >= ol && t >= ot && r <= orr && b <= ob;
    }
};

struct ShownWindows {
    std::vector<ShownWindow> windows; // in the file's order
    std::string listing;              // the file as written, for failure messages

    // The first window (topmost first) whose class or description path is `name`; with
    // `inside`, only among that window's descendants; with `after`, only after that window.
    const ShownWindow* Find(const std::string& name, const ShownWindow* inside = nullptr,
                            const ShownWindow* after = nullptr) const
    {
        size_t i = 0, end = windows.size();
        if (inside) {
            i = size_t(inside - windows.data()) + 1;
            for (end = i; end < windows.size() && windows[end].depth > inside->depth; ++end) {
            }
        }
        if (after)
            i = std::max(i, size_t(after - windows.data()) + 1);
        for (; i < end; ++i)
            if (windows[i].className == name || (!windows[i].path.empty() && windows[i].path == name))
                return &windows[i];
        return nullptr;
    }
    bool Shows(const std::string& name) const { return Find(name) != nullptr; }
    // Whether a window whose class or description path is `name` holds `text` as its whole
    // text; with `inside`, only among that window's descendants.
    bool Says(const std::string& name, const std::string& text, const ShownWindow* inside = nullptr) const
    {
        for (const ShownWindow* w = Find(name, inside); w; w = Find(name, inside, w))
            if (w->text == text)
                return true;
        return false;
    }
    // Whether `w` (one of these windows) or one of its descendants holds `piece` in its text.
    bool HoldsText(const ShownWindow& w, const std::string& piece) const
    {
        for (size_t i = size_t(&w - windows.data()); i < windows.size(); ++i) {
            if (i > size_t(&w - windows.data()) && windows[i].depth <= w.depth)
                break;
            if (windows[i].text.find(piece) != std::string::npos)
                return true;
        }
        return false;
    }
    // Whether the window `name` is shown with nothing over it: it and each of its parents is
    // its parent's topmost child, but for the screens' side panels (see Beside). A question
    // over the map is on top; the map under it is not.
    bool OnTop(const std::string& name) const
    {
        const ShownWindow* w = Find(name);
        if (!w)
            return false;
        const size_t target = size_t(w - windows.data());
        int depth = 0;
        for (size_t i = 0; i <= target; ++i) {
            if (windows[i].depth > depth) // inside a side panel passed over
                continue;
            if (windows[i].depth < depth)
                return false;
            if (Holds(i, target))
                ++depth;
            else if (!Beside(windows[i]))
                return false;
        }
        return true;
    }

    // A screen's panels lie beside its view, never over it, whatever their order: raising one
    // covers nothing.
    static bool Beside(const ShownWindow& w)
    {
        const std::string suffix = "Panel";
        return w.path == "MapCampArmy" ||
               (w.path.size() >= suffix.size() && w.path.compare(w.path.size() - suffix.size(), suffix.size(), suffix) == 0);
    }

private:
    // Whether window i is window `target` or one of its parents.
    bool Holds(size_t i, size_t target) const
    {
        for (size_t j = i + 1; j <= target; ++j)
            if (windows[j].depth <= windows[i].depth)
                return false;
        return true;
    }
};

// Reads the list beside `shot` (the picture's path; a ".png" ending becomes ".txt"). An
// unreadable or empty file gives no windows, so every Shows is false.
inline ShownWindows ReadShownWindows(std::string shot)
{
    if (shot.size() >= 4 && shot.compare(shot.size() - 4, 4, ".png") == 0)
        shot.erase(shot.size() - 4);
    if (shot.size() < 4 || shot.compare(shot.size() - 4, 4, ".txt") != 0)
        shot += ".txt";
    ShownWindows shown;
    std::ifstream in(shot, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    shown.listing = all.str();
    std::istringstream lines(shown.listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        ShownWindow w;
        w.depth = int(start / 2);
        // The class may hold spaces inside brackets ("(anonymous namespace)::CFoo").
        size_t at = start;
        for (int nest = 0; at < line.size() && (nest > 0 || line[at] != ' '); ++at)
            nest += (line[at] == '(' || line[at] == '<') - (line[at] == ')' || line[at] == '>');
        w.className = line.substr(start, at - start);
        if (at < line.size() && line.compare(at, 2, " \"") != 0) {
            const size_t end = line.find(" \"", at + 1);
            w.path = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            at = end == std::string::npos ? line.size() : end;
            const size_t open = !w.path.empty() && w.path[0] == '[' ? 0 : w.path.find(" [");
            if (open != std::string::npos && w.path.back() == ']') {
                const size_t from = open + (open == 0 ? 1 : 2);
                w.detail = w.path.substr(from, w.path.size() - 1 - from);
                w.path.erase(open);
            }
        }
        if (at < line.size()) {
            // The text runs to the closing quote, over further lines when it holds line breaks.
            std::string text = line.substr(at + 2);
            for (std::string more; (text.empty() || text.back() != '"') && std::getline(lines, more);)
                text += "\n" + more;
            if (!text.empty() && text.back() == '"')
                text.pop_back();
            w.text = text;
        }
        shown.windows.push_back(w);
    }
    return shown;
}

} // namespace TestSupport
