#pragma once
// Script tests write a folder's path where their scripts say "DIR".

#include <string>

namespace TestSupport {

// The text with every `from` replaced by `to`, left to right. The search goes on after each
// replacement, so a `to` that holds `from` (a temporary folder named "tarnvale-HDIRuB") is
// kept as it is. An empty `from` changes nothing.
inline std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace TestSupport
