#pragma once
// Checks the texts the program reads as lines before they are packed: "trtd", "txt" and
// "kbd" resources. The program separates lines only at CR LF, so a lone LF or CR would
// join a text into fewer lines than its author sees, and every value after it would fall
// back to its default. Refused, naming the file and the line: a LF without CR and a CR
// without LF.

#include <string>
#include <vector>

#include "tools/PackBuilder.h"

namespace PackBuilder {

// `fileName` names the text in messages ("FILE:LINE: reason").
bool CheckLineEnds(const std::string& text, const std::string& fileName, std::string& error);

// Checks every item whose extension makes it a text resource.
bool CheckTexts(const std::vector<Item>& items, std::string& error);

} // namespace PackBuilder
