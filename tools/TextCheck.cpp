/*
 * Checks that every line of a text resource ends in CR LF. CheckTexts selects items by the tag of
 * their extension and passes each to CheckLineEnds. It stops at the first refusal, leaving that
 * message, with file and line, in error.
 */
#include "tools/TextCheck.h"

namespace PackBuilder {

bool CheckLineEnds(const std::string& text, const std::string& fileName, std::string& error)
{
    int number = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR must be followed immediately by LF; a CR as the very last byte is refused too.
        // Lines are counted from 1, one per LF.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
            error = fileName + ":" + std::to_string(number) + ": a CR without LF (lines end in CR LF)";
            return false;
        }
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') {
                error = fileName + ":" + std::to_string(number) + ": a LF without CR (lines end in CR LF)";
                return false;
            }
            ++number;
        }
    }
    return true;
}

bool CheckTexts(const std::vector<Item>& items, std::string& error)
{
    for (const Item& item : items) {
        const size_t dot = item.path.rfind('.');
        // Skips items with no dot, or whose last dot sits in a folder name such as "dir.v/file".
        if (dot == std::string::npos || item.path.find('/', dot) != std::string::npos)
            continue;
        const std::string tag = TagForExtension(item.path.substr(dot + 1));
        // Resources with other tags may hold any bytes and are not checked.
        if ((tag == "trtd" || tag == "txt" || tag == "kbd") && !CheckLineEnds(item.bytes, item.path, error))
            return false;
    }
    return true;
}

} // namespace PackBuilder
