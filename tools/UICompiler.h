#pragma once
// Compiles the text form of a UI description into its resource pair: the string pool ("uit")
// and the node table ("uib"). Without the engine: the command "tarnvale-ui", the pack builder
// and the tests share it.
//
// The text form, one node a line:
//
//   // a comment line (also indented); empty lines are skipped too
//   Main()
//   	MessageWnd(70, 120, 150, 50)
//   	HelpWnd(0, 11, 0, 0, 220, 290, "", "Scroll", 15)
//
// - the depth is the number of leading TABs: the first node has none, and a node is at most
//   one level deeper than the node above it;
// - a name is letters, digits and "_"; its values follow in parentheses, separated by commas
//   ("()" or no parentheses for none, at most 255);
// - a number is decimal with an optional minus, -32768..65535, stored in 16 bits (negative
//   numbers as two's complement);
// - a string is in double quotes with the escapes \\, \n, \r, \t and \"; its bytes go into
//   the pool as they are (the program's code page) and the value is its pool offset.
//
// The pool starts with "" at offset 0 and holds each distinct string once; the table is the
// node count and the records in pre-order (subtree size, depth, value count, name, values).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/PackBuilder.h"

namespace UICompiler {

struct Output {
    std::string pool;  // "uit"
    std::string table; // "uib"
};

// `fileName` only names the source in messages. On refusal returns false, leaves `out` empty
// and sets `error` to "FILE:LINE: reason".
bool Compile(const std::string& text, const std::string& fileName, Output& out, std::string& error);

} // namespace UICompiler

namespace PackBuilder {

// Replaces every "NAME.ui" among the items by "NAME.uit" and "NAME.uib". False with `error`
// on the first description refused.
bool ConvertUIDescriptions(std::vector<Item>& items, std::string& error);

} // namespace PackBuilder
