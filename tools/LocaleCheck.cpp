/*
 * Splits the locale text into Line records, skipping empty and "//" lines, and refuses repeated
 * keys through a map of folded keys. It then sorts the lines by their folded text, as the program
 * does. For each key it walks the run of lines that begin with it, looking for one that would
 * steer the search away. Errors name the file and the line.
 */
#include "tools/LocaleCheck.h"

#include <algorithm>
#include <map>

#include "tools/TextCheck.h"

namespace PackBuilder {

namespace {

// One text line with the split the checks need: the key is text[0..keyLength), and terminator is
// the character right after it.
struct Line {
    int number = 0;
    std::string text;   // as written
    std::string folded; // ASCII capitals lowered
    size_t keyLength = 0;
    char terminator = 0; // '=', ' ' or '\t'; 0 for a line of its key alone
};

bool IsTerminator(char c) { return c == '=' || c == ' ' || c == '\t'; }

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

} // namespace

bool CheckLocaleText(const std::string& text, const std::string& fileName, std::string& error)
{
    if (text.size() > 65535) {
        error = fileName + ": " + std::to_string(text.size()) + " bytes; the texts must be at most 65535 bytes";
        return false;
    }
    if (!CheckLineEnds(text, fileName, error))
        return false;
    std::vector<Line> lines;
    int number = 1;
    size_t start = 0;
    // Running up to text.size() takes a last line with no line end; a text ending in CR LF leaves
    // an empty last piece, which is skipped.
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\r')
            continue;
        std::string line = text.substr(start, i - start);
        if (!line.empty() && line.compare(0, 2, "//") != 0) {
            Line l;
            l.number = number;
            l.text = line;
            l.folded = LowerAscii(line);
            l.keyLength = std::find_if(line.begin(), line.end(), IsTerminator) - line.begin();
            l.terminator = l.keyLength < line.size() ? line[l.keyLength] : 0;
            lines.push_back(std::move(l));
        }
        ++number;
        // CheckLineEnds has already refused any CR without an LF after it, so each CR here starts
        // a CR LF pair and the next line begins two bytes on.
        start = i + 2;
        ++i; // the LF
    }

    std::map<std::string, const Line*> keys;
    for (const Line& l : lines) {
        // Keys are compared folded, so "Gold" and "GOLD" collide; the message names the later line
        // and the line kept first.
        auto [it, added] = keys.emplace(l.folded.substr(0, l.keyLength), &l);
        if (!added) {
            error = fileName + ":" + std::to_string(l.number) + ": key " + Quote(l.text.substr(0, l.keyLength)) +
                    " again (first on line " + std::to_string(it->second->number) + ")";
            return false;
        }
    }

    // Lines that begin with a key lie together in this order; the search wants every line
    // that extends the key to sort after the key's own line.
    std::vector<const Line*> sorted;
    for (const Line& l : lines)
        sorted.push_back(&l);
    std::sort(sorted.begin(), sorted.end(), [](const Line* a, const Line* b) { return a->folded < b->folded; });
    for (const Line& l : lines) {
        if (!l.terminator)
            continue; // never found anyway
        std::string key = l.folded.substr(0, l.keyLength);
        // Every line beginning with the key sorts at or after the key alone and lies with the
        // others, so the run from the lower bound holds all of them, the key's own line included.
        auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                   [](const Line* a, const std::string& k) { return a->folded < k; });
        for (; it != sorted.end() && (*it)->folded.compare(0, key.size(), key) == 0; ++it) {
            const Line& other = **it;
            if (&other == &l)
                continue;
            unsigned char next = uint8_t(other.folded[key.size()]); // longer: the keys differ
            // With terminator '=', "ok=" beside "ok2=" is refused because '2' sorts before '=',
            // while "okay=" passes because 'a' sorts after it.
            if (next < uint8_t(l.terminator)) {
                error = fileName + ":" + std::to_string(l.number) + ": key " + Quote(l.text.substr(0, l.keyLength)) +
                        " would not be found beside " + Quote(other.text.substr(0, other.keyLength)) + " (line " +
                        std::to_string(other.number) + "), whose next character sorts before " +
                        (l.terminator == '=' ? "\"=\"" : "the blank");
                return false;
            }
        }
    }
    return true;
}

bool CheckLocale(const std::vector<Item>& items, std::string& error)
{
    for (const Item& item : items)
        if (LowerAscii(item.path) == "locale/locale.txt" && !CheckLocaleText(item.bytes, item.path, error))
            return false;
    return true;
}

} // namespace PackBuilder
