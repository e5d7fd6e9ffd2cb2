#pragma once
// Checks the localized texts "Locale/locale.txt" before they are packed, so that every key
// the program asks for can be found. The program finds a key by a binary search over the
// lines sorted whole and without regard to case, comparing only the key's length of each line
// and taking a match only where the line goes on with a blank, a TAB or "=". Refused, naming
// the file, the line and the keys:
// - a line end other than CR LF, and a text over 65535 bytes;
// - two lines of one key (case does not count; a line's key runs to its first "=", blank or
//   TAB, a line without any of them is a key of its own that is never found);
// - a key that another line extends with a character sorting (ASCII letters lower-cased)
//   before the character that follows the key on its own line: "Player=" beside
//   "Player1=", or a line holding only the key. The search may be steered past such a key.
// Empty lines and lines starting with "//" are not texts.

#include <string>
#include <vector>

#include "tools/PackBuilder.h"

namespace PackBuilder {

// `fileName` names the text in messages ("FILE:LINE: reason").
bool CheckLocaleText(const std::string& text, const std::string& fileName, std::string& error);

// Checks the item "Locale/locale.txt" (in any case) when the items hold one.
bool CheckLocale(const std::vector<Item>& items, std::string& error);

} // namespace PackBuilder
