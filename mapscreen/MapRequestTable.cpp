/*
 * Turns a UI request id into a table row that names a dialog node and a runner that shows the
 * request over the map window. Most runners follow the same steps: check the record and the node,
 * build the window as a child of the map window, fill it from the record, run it modally, delete
 * it, and return the modal result. A row whose runner is null leaves the sender's answer as it is.
 * Callers get rows only through MapRequestRowOf, which rejects ids outside the table.
 */
#include "mapscreen/MapRequestTable.h"

#include <new>
#include <type_traits>

#include "battlescreen/BattleResultsWnd.h"
#include "dialogs/AddBuildingWnd.h"
#include "dialogs/AddCatapultWnd.h"
#include "dialogs/AddWallsWnd.h"
#include "dialogs/BuildCastleWnd.h"
#include "dialogs/CompleteCastleWnd.h"
#include "dialogs/DeceaseFailureWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/DeceaseWnd.h"
#include "dialogs/DemolishCastleWnd.h"
#include "dialogs/DigMoatWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/NERWnd.h"
#include "dialogs/PrepTrebWnd.h"
#include "dialogs/RandomEventWnd.h"
#include "dialogs/RepairCastleWnd.h"
#include "dialogs/ReportWnd.h"
#include "dialogs/RequestDialog.h"
#include "dialogs/RobberyEmptyWnd.h"
#include "dialogs/RobberyFailureWnd.h"
#include "dialogs/RobberySuccessWnd.h"
#include "dialogs/RobberyWnd.h"
#include "dialogs/ScoutFailureWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/ScoutWnd.h"
#include "dialogs/SkillsWnd.h"
#include "dialogs/TaxesWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "mapscreen/MapWnd.h"
#include "strategy/UiRequests.h"
#include "widgets/standard/MessageWnd.h"
#include "world/PlayerCtlBase.h"
#include "world/ReportList.h"

namespace {

// A dialog that knows its node is not run without it (an error box names the node); one that
// does not is checked before it is built.
template <class W>
bool Describable(const MapRequestRow& row)
{
    // Request dialogs report a missing node themselves, so they skip the check. Any other window
    // is checked against the row's node name first, and a failed check makes the runner return 0
    // without building anything.
    if constexpr (std::is_base_of_v<CRequestDialog, W>)
        return true;
    else
        return CheckDialogNode(CString(row.node));
}

template <class W>
uint16_t RunModal(W& window)
{
    // Request dialogs go through RunRequestDialog, while any other window runs its own DoModal.
    if constexpr (std::is_base_of_v<CRequestDialog, W>)
        return RunRequestDialog(window);
    else
        return window.DoModal();
}

// Built as the map window's child, filled with the record, run, deleted. A request that
// came without its record shows nothing.
template <class W, class R>
uint16_t RunFilled(CMapWnd& map, const MapRequestRow& row, void* record)
{
    // A null record or a failed node check returns 0, so no window is built.
    if (record == nullptr || !Describable<W>(row))
        return 0;
    // Allocation uses nothrow, so an out-of-memory failure becomes a result of 0 instead of an
    // exception.
    auto* window = new (std::nothrow) W(&map, CString(row.node));
    if (window == nullptr)
        return 0;
    R* r = static_cast<R*>(record);
    // The requires-expression is checked at compile time. It passes the record pointer when the
    // window has a Fill that accepts one, and otherwise passes the dereferenced record.
    if constexpr (requires { window->Fill(r); })
        window->Fill(r);
    else
        window->Fill(*r);
    // The result is copied out before the window is deleted.
    const uint16_t result = RunModal(*window);
    delete window;
    return result;
}

// The record is ignored, so these dialogs are shown even when the request came with a null record.
template <class W>
uint16_t RunUnfilled(CMapWnd& map, const MapRequestRow& row, void*)
{
    if (!Describable<W>(row))
        return 0;
    auto* window = new (std::nothrow) W(&map, CString(row.node));
    if (window == nullptr)
        return 0;
    const uint16_t result = RunModal(*window);
    delete window;
    return result;
}

// Here the record is the player controller, not a request struct. A null controller or an empty
// report list shows nothing and returns 0.
uint16_t RunReport(CMapWnd& map, const MapRequestRow& row, void* record)
{
    auto* controller = static_cast<CPlayerCtlBase*>(record);
    if (controller == nullptr || controller->GetReports().GetCount() == 0 || !Describable<CReportWnd>(row))
        return 0;
    auto* window = new (std::nothrow) CReportWnd(&map, CString(row.node));
    if (window == nullptr)
        return 0;
    window->Fill(controller);
    // The window is invalidated after Fill and before the modal run.
    window->Invalidate(UnsetRect, true);
    const uint16_t result = window->DoModal();
    delete window;
    return result;
}

// The map window shows this request itself, and the runner always returns 0.
uint16_t RunCastleInfo(CMapWnd& map, const MapRequestRow&, void* record)
{
    if (record != nullptr)
        map.ShowCastleInfoWnd(static_cast<CastleInfoRequest*>(record));
    return 0;
}

uint16_t RunPlayerTurn(CMapWnd& map, const MapRequestRow&, void* record)
{
    if (record != nullptr)
        map.ShowPlayerTurnMessage(*static_cast<const PlayerTurnRequest*>(record));
    return 0;
}

// Attack or fight: answered only by Ok; the quick-battle choice from the check box.
uint16_t RunInvasion(CMapWnd& map, const MapRequestRow& row, void* record)
{
    // Row 33 and row 34 share this runner and differ only in the node name they pass.
    if (record == nullptr)
        return 0;
    auto& request = *static_cast<InvasionRequest*>(record);
    auto* window = new (std::nothrow) CInvasionWnd(&map, CString(row.node));
    if (window == nullptr)
        return 0;
    window->Fill(request);
    const uint16_t result = RunRequestDialog(*window);
    // ReadAnswer runs after the dialog closes and writes the player's choice back into the
    // request, so the sender reads it from its record.
    window->ReadAnswer(result, request);
    delete window;
    return result;
}

// The message box takes no node, and its row names none.
uint16_t RunMessage(CMapWnd& map, const MapRequestRow&, void* record)
{
    if (record == nullptr)
        return 0;
    auto& request = *static_cast<MessageRequest*>(record);
    auto* box = new (std::nothrow) CMessageWnd(&map);
    if (box == nullptr)
        return 0;
    // The sender localized both texts.
    box->ShowLocalized(request.text, request.title, int32_t(request.buttons), request.sound, true);
    // ShowLocalized runs the box, and the answer is read back from it afterwards.
    const uint16_t result = box->GetModalResult();
    request.answer = result; // zero-extended: 255 when the program quits
    delete box;
    return result;
}

// A row with no node and no runner.
constexpr MapRequestRow kNone{nullptr, nullptr, 0};

// The table is indexed by request id, and its size of kUiRequestCount gives every id a row. Rows
// 30 and 35 have no node because their runners never read it.
const MapRequestRow kRows[kUiRequestCount] = {
    /* 0 */ {"ReportWnd", RunReport, 0},
    /* 1 */ {"BuildCastleWnd", RunFilled<CBuildCastleWnd, CostConfirmRequest>, 0},
    /* 2 */ {"CastleInfoWnd", RunCastleInfo, 0},
    /* 3 */ {"DemolishCastleWnd", RunFilled<CDemolishCastleWnd, DemolishRequest>, 1},
    /* 4 */ {"CompleteCastleWnd", RunFilled<CCompleteCastleWnd, CostConfirmRequest>, 1},
    /* 5 */ {"RepairCastleWnd", RunFilled<CRepairCastleWnd, CostConfirmRequest>, 1},
    /* 6 */ {"DigMoatWnd", RunFilled<CDigMoatWnd, CostConfirmRequest>, 1},
    /* 7 */ {"AddCatapultWnd", RunFilled<CAddCatapultWnd, CostConfirmRequest>, 1},
    /* 8 */ {"AddWallsWnd", RunFilled<CAddWallsWnd, CostConfirmRequest>, 1},
    /* 9 */ {"AddBuildingWnd", RunFilled<CAddBuildingWnd, CostConfirmRequest>, 1},
    /* 10 */ kNone,
    /* 11 */ kNone,
    /* 12 */ kNone,
    /* 13 */ kNone, // recruitment orders keep the sender's answer
    /* 14 */ {"SkillsWnd", RunFilled<CSkillsWnd, SkillsRequest>, 0},
    /* 15 */ {"TransferWnd", RunFilled<CTransferWnd, TransferRequest>, 0},
    /* 16 */ {"TradingWnd", RunFilled<CTradingWnd, TradingRequest>, 0},
    /* 17 */ {"TaxesWnd", RunFilled<CTaxesWnd, TaxesRequest>, 0},
    /* 18 */ {"DeceaseWnd", RunFilled<CDeceaseWnd, OperationRequest>, 0},
    /* 19 */ {"DeceaseFailureWnd", RunUnfilled<CDeceaseFailureWnd>, 0},
    /* 20 */ {"DeceaseSuccessWnd", RunFilled<CDeceaseSuccessWnd, DeceaseResult>, 0},
    /* 21 */ {"RobberyWnd", RunFilled<CRobberyWnd, RobberyRequest>, 0},
    /* 22 */ {"RobberyEmptyWnd", RunFilled<CRobberyEmptyWnd, CString>, 0},
    /* 23 */ {"RobberyFailureWnd", RunUnfilled<CRobberyFailureWnd>, 0},
    /* 24 */ {"RobberySuccessWnd", RunFilled<CRobberySuccessWnd, RobberyResult>, 0},
    /* 25 */ {"ScoutWnd", RunFilled<CScoutWnd, ScoutRequest>, 0},
    /* 26 */ {"ScoutFailureWnd", RunFilled<CScoutFailureWnd, CString>, 0},
    /* 27 */ {"ScoutSuccessWnd", RunFilled<CScoutSuccessWnd, ScoutReport>, 0},
    /* 28 */ {"NERWnd", RunFilled<CNERWnd, NotEnoughResourcesRequest>, 0},
    /* 29 */ {"BattleResultsWnd", RunFilled<CBattleResultsWnd, BattleResultRequest>, 0},
    /* 30 */ {nullptr, RunPlayerTurn, 0},
    /* 31 */ {"RandomEventWnd", RunFilled<CRandomEventWnd, RandomEventRequest>, 0},
    /* 32 */ kNone, // diplomacy keeps the sender's answer
    /* 33 */ {"MapBtlAttackWnd", RunInvasion, 0},
    /* 34 */ {"MapBtlDefendWnd", RunInvasion, 0},
    /* 35 */ {nullptr, RunMessage, 0},
    /* 36 */ {"PrepTrebWnd", RunFilled<CPrepTrebWnd, CostConfirmRequest>, 0},
    /* 37 */ {"VolunteersWnd", RunFilled<CVolunteersWnd, VolunteersRequest>, 0},
};

} // namespace

// For example, id -1 or id kUiRequestCount gives nullptr, and id 0 gives the report row.
const MapRequestRow* MapRequestRowOf(int32_t id)
{
    return id >= 0 && id < kUiRequestCount ? &kRows[id] : nullptr;
}
