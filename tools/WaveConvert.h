#pragma once
// Sounds as people save them ("NAME.wav": RIFF/WAVE with PCM samples, any chunk layout)
// rewritten as the engine plays them: the 44-byte header of one "fmt " and one "data"
// chunk, then the samples.

#include <string>
#include <vector>

#include "tools/PackBuilder.h"

namespace PackBuilder {

// Accepts 8-bit (unsigned) or 16-bit PCM, mono or stereo, at any rate; WAVE_FORMAT_
// EXTENSIBLE is taken when its sub-format is PCM. A partial sample frame at the end is
// dropped. False with `error` saying what is wrong.
bool ConvertWave(const std::string& source, std::string& out, std::string& error);

// Every item whose name ends in ".wav" converted in place; `error` names the first refused
// file.
bool ConvertWaves(std::vector<Item>& items, std::string& error);

} // namespace PackBuilder
