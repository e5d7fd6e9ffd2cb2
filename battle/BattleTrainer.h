#pragma once
// The training battle's set-up: two players with default armies, a castle, and the
// trainer window in which the user picks the field, the castle's works, who commands each
// side and the armies. The trainer keeps nothing of its own; it fills the application's
// set-up record, which then owns the players and the castle.

#include <cstdint>

#include "core/CString.h"

class CWindow;
struct BattleSetup;

// Runs the trainer window modally on the set-up (never owned) under the parent (may be
// null) and returns its result: 1 accepted, 2 cancelled, 255 the application quits. The
// battle screen binds it; unbound, the set-up counts as cancelled.
using TrainerWindowRunner = int32_t (*)(BattleSetup& setup, CWindow* parent);

// Returns the runner it replaces; null unbinds.
TrainerWindowRunner SetTrainerWindowRunner(TrainerWindowRunner runner);

// The file an interrupted training battle would be kept in; nothing ever writes it.
constexpr const char* kTrainerSaveName = "trvtrainer";

class CBattleTrainer {
public:
    // Releases what an earlier training battle left, makes the players, their default
    // armies and a castle, and runs the trainer window. True when it was accepted; else the
    // set-up is released and the answer false.
    static bool SetupBattle(BattleSetup& setup, CWindow* parent);
    static void LoadRules();
    static void UnloadRules();
    // An interrupted training battle is never resumed.
    static bool LoadSavedBattle(BattleSetup& setup, const CString& name);
    static bool SaveBattle(BattleSetup& setup);
    // True when a file of that name was deleted from the data folder.
    static bool DeleteSavedBattle(BattleSetup& setup, const CString& name);
};
