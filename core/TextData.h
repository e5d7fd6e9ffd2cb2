#pragma once
// A loaded text resource: its bytes in place and a copy of its lines, split at CR LF.

#include <cstdint>

#include "core/StringList.h"

struct TextData {
    const uint8_t* text = nullptr;
    uint16_t size = 0;
    CStringList lines;
};

// Points out at the bytes and splits a copy of them into lines: the text ends at a zero
// byte, a lone CR or LF does not end a line, and a text ending in CR LF has an empty last
// line. False when memory ran out (out then keeps the lines made so far).
bool MakeTextData(const uint8_t* data, uint16_t size, TextData& out);
