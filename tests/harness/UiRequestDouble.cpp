/*
 * Answers the game's UI requests for tests. Handle logs each id, writes the affirmative answer for
 * ids in agree, then calls onRequest. Attach points the game's answerUI at Handle; it must come
 * before the game's BindHooks, which binds the handler only when answerUI is set. The file also
 * builds the passive-human script and an autosave hook whose prefix and name list live in
 * file-scope state.
 */
#include "tests/harness/UiRequestDouble.h"

#include <algorithm>

#include "strategy/GameSession.h"
#include "strategy/GameSessionSave.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/harness/GameHarness.h"
#include "world/Map.h"
#include "world/Requests.h"

namespace GameHarness {

void CUiRequestDouble::Agree(int32_t id, void* record)
{
    if (!record)
        return;
    // Each id casts the record to that request's type, so the id must match what the record really
    // is. Ids not listed here are left untouched.
    switch (id) {
    case kUiReqBuildCastle:
    case kUiReqCompleteCastle:
    case kUiReqRepairCastle:
    case kUiReqDigMoat:
    case kUiReqAddCatapult:
    case kUiReqAddWalls:
    case kUiReqAddBuilding:
    case kUiReqPrepareTrebuchet:
        static_cast<CostConfirmRequest*>(record)->confirmed = 1;
        break;
    case kUiReqDemolishCastle:
        static_cast<DemolishRequest*>(record)->confirmed = 1;
        break;
    case kUiReqRecruit:
        static_cast<RecruitOrder*>(record)->confirmed = 1;
        break;
    case kUiReqSkills: {
        auto* skills = static_cast<SkillsRequest*>(record);
        // Every unspent point goes into battle: battle 10 with 9 points becomes 19. The sum wraps
        // past 255 in uint8_t, and points is not reset here.
        skills->battle = uint8_t(skills->battle + skills->points);
        skills->confirmed = 1;
        break;
    }
    case kUiReqTransfer:
        static_cast<TransferRequest*>(record)->confirmed = 1;
        break;
    case kUiReqTrading:
        static_cast<TradingRequest*>(record)->confirmed = 1;
        break;
    case kUiReqTaxes:
        static_cast<TaxesRequest*>(record)->confirmed = 1;
        break;
    case kUiReqDecease: {
        auto* operation = static_cast<OperationRequest*>(record);
        // One raider is sent.
        operation->raiders = 1;
        operation->confirmed = 1;
        break;
    }
    case kUiReqRobbery: {
        auto* robbery = static_cast<RobberyRequest*>(record);
        robbery->raiders = 1;
        robbery->confirmed = 1;
        break;
    }
    case kUiReqScout:
        static_cast<ScoutRequest*>(record)->confirmed = 1;
        break;
    case kUiReqDiplomacy:
        static_cast<DiplomacyRequest*>(record)->answer = 1;
        break;
    case kUiReqInvasion:
    case kUiReqDefence: {
        auto* invasion = static_cast<InvasionRequest*>(record);
        invasion->answer = 1;
        // The invasion is accepted and fought as a quick battle.
        invasion->quick = 1;
        break;
    }
    case kUiReqMessage:
        static_cast<MessageRequest*>(record)->answer = 3;
        break;
    case kUiReqVolunteers:
        static_cast<VolunteersRequest*>(record)->answer = 1;
        break;
    default:
        break; // notices and results: nothing to answer
    }
}

void CUiRequestDouble::Handle(int32_t id, void* record)
{
    // The id is logged whether or not it is answered, so Count counts every arrival.
    seen.push_back(id);
    if (agree.count(id))
        Agree(id, record);
    // onRequest runs after the standard answer, so it can overwrite it.
    if (onRequest)
        onRequest(id, record);
}

size_t CUiRequestDouble::Count(int32_t id) const
{
    return size_t(std::count(seen.begin(), seen.end(), id));
}

void CUiRequestDouble::Attach(CHeadlessGame& game)
{
    // The lambda holds this, so the double must outlive every request the game sends.
    game.answerUI = [this](int32_t id, void* record) { Handle(id, record); };
}

std::function<void()> PassiveHumanScript(uint32_t last)
{
    return [last] {
        CPlayerCtl* ctl = GetCurrentPlayerCtl();
        // Not keyed on the waiting state bit: a resumed turn never sets it.
        if (ctl && ctl->IsHuman() && ctl->IsTurnRunning())
            CGameSession::MapCommand(16);
        // With the default of UINT32_MAX the turn number never passes last.
        if (TurnNumber > last)
            CGameSession::RequestLeave();
    };
}

namespace {

CString g_autosavePrefix;
// When this is null, saves are still made but their names are not kept.
std::vector<CString>* g_autosaved = nullptr;

void Autosave()
{
    if (!g_world)
        return;
    const CString name = AutosaveName(g_autosavePrefix, TurnNumber, g_world->GetCurrentPlayerIndex());
    // Only successful saves are recorded.
    if (CGameSession::SaveGame(name) && g_autosaved)
        g_autosaved->push_back(name);
}

} // namespace

CString AutosaveName(const CString& prefix, uint32_t turn, int32_t player)
{
    CString name;
    // The turn is padded to two digits: prefix "a", turn 3 and player 1 give "at03p1", while turn
    // 123 gives "at123p1".
    name.Format("%st%02lup%ld", prefix.GetText(), static_cast<unsigned long>(turn), long(player));
    return name;
}

void BindAutosave(const CString& prefix, std::vector<CString>* written)
{
    g_autosavePrefix = prefix;
    // The pointer is kept, so the list must outlive the binding. Each call replaces the previous
    // prefix and list.
    g_autosaved = written;
    BindFuncDelegate(g_onAutosave, &Autosave);
}

} // namespace GameHarness
