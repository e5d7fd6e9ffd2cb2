#pragma once
// What the slot chooser says about a saved game, composed from the save body alone (the
// bytes after the version word): mission, difficulty, turn, then the hero or the number of
// players. The body comes from a file anyone can change, so every length in it is bounded
// by the body itself.

#include <cstdint>

#include "core/CString.h"

// Bodies outside these sizes are never summarised.
constexpr uint32_t kSlotSummaryMinBody = 2;
constexpr uint32_t kSlotSummaryMaxBody = 1024 * 1024;

// The localized word of a stored difficulty: anything but 0, 2 and 3 reads as "Normal".
const char* SlotDifficultyKey(uint32_t difficulty);

// False, with out untouched, when the body is too short or too long, fails the save check,
// or its header or mission path runs past its end. version: the file's version word.
// nameLetters: the hero's name cut to that many characters with "..." behind it when it is
// longer (a name from the file may be wider than the box that shows it); below 0 whole.
bool ComposeSlotSummary(const uint8_t* body, uint32_t size, uint16_t version, CString& out,
                        int32_t nameLetters = -1);
