#pragma once
// A stand-in for the map screen's UI request handler: it records every request and, for
// the ids a test names, gives the affirmative answer a player would (confirm the order,
// send one raider, fight a quick battle, say yes to a question). Silent by default: an id
// that is not named keeps the sender's preset answer, which reads as declined.

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "core/CString.h"

namespace GameHarness {

class CHeadlessGame;

class CUiRequestDouble {
public:
    // The affirmative answer for these ids.
    std::set<int32_t> agree;
    // Called after the standard answer, for a test's own checks and answers.
    std::function<void(int32_t id, void* record)> onRequest;
    // Every id in the order it came.
    std::vector<int32_t> seen;

    void Handle(int32_t id, void* record);
    size_t Count(int32_t id) const;
    // The game's UI requests come here (it binds the handler with its other hooks).
    void Attach(CHeadlessGame& game);

    // Writes the affirmative answer of one request into its record.
    static void Agree(int32_t id, void* record);
};

// A script for one passive human player: whenever its turn runs, the turn is ended
// through the map panel's end-turn command (confirmations off, so in the same frame).
// Past the turn `last` the game is left.
std::function<void()> PassiveHumanScript(uint32_t last = UINT32_MAX);

// The autosave hook saves the game into "<prefix>t<turn>p<player>" (the data folder's
// .sav files) at every player's turn start and when the game is left; the names written
// are kept. Unbound by EndGame.
void BindAutosave(const CString& prefix, std::vector<CString>* written);
CString AutosaveName(const CString& prefix, uint32_t turn, int32_t player);

} // namespace GameHarness
