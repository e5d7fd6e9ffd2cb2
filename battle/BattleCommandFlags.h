#pragma once
// The battle commands: one bit each, in three words that the screen shows its command
// buttons from. The words outlive a battle; its end only releases Bridge and Auto, which the
// next battle may show before it sets them (Split and Join are released by every deployment).

#include <cstdint>

constexpr uint32_t kBattleCmdQuit = 1;
constexpr uint32_t kBattleCmdSplit = 2;
constexpr uint32_t kBattleCmdJoin = 4;
constexpr uint32_t kBattleCmdStart = 8;
constexpr uint32_t kBattleCmdTurn = 16;
constexpr uint32_t kBattleCmdBridge = 32;
constexpr uint32_t kBattleCmdPause = 64;
constexpr uint32_t kBattleCmdGuard = 128;
constexpr uint32_t kBattleCmdRetreat = 256;
constexpr uint32_t kBattleCmdAuto = 512;

struct BattleCommandFlags {
    uint32_t visible = 0;
    uint32_t enabled = 0;
    uint32_t pressed = 0;
};

extern BattleCommandFlags g_battleCommandFlags;

// Each changes its word and then fires g_onBattleCommandFlags with the words and the bits.
void ShowCommand(uint32_t bits);
void HideCommand(uint32_t bits);
void EnableCommand(uint32_t bits);
void DisableCommand(uint32_t bits);
void SetCommandPressed(uint32_t bits, bool on);
