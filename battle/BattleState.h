#pragma once
// What the human side's states share: the base every state derives from, the markers a
// state shows on the battle view, the command layouts the states show and hide, and the
// small notices to the screen they send.

#include <cstdint>

#include "core/GrowArray.h"
#include "core/Point.h"

class CArmy;
class CBattleHumanSide;
class CSquad;
class CStream;

// What a marker stands for.
constexpr uint32_t kMarkerTarget = 2;        // where the selected squad goes
constexpr uint32_t kMarkerDeployCell = 3;    // a free cell a split may go to
constexpr uint32_t kMarkerMelee = 4;         // the enemy squad to attack
constexpr uint32_t kMarkerCatapultAim = 5;
constexpr uint32_t kMarkerTrebuchetTarget = 6;
constexpr uint32_t kMarkerDirection = 7;     // 7 + direction 0..5: the side to attack from
constexpr uint32_t kMarkerRanged = 13;
constexpr uint32_t kMarkerRangedInCastle = 14; // beyond the catapults' reach line
constexpr uint32_t kMarkerJoin = 15;

// Kinds of the human side's states.
constexpr int32_t kStateNone = 0;
constexpr int32_t kStateDeploy = 1;
constexpr int32_t kStateTurn = 2;
constexpr int32_t kStateAuto = 3;
constexpr int32_t kStateTrebuchet = 4;
constexpr int32_t kStateCatapult = 5;

struct CellMarker {
    CellMarker() : point(UnsetPoint) {}

    uint8_t plain = 0; // 1: the common cell marker; 0: the picture of the code
    Point point;       // field-local origin of the cell
    uint8_t cell = 0;  // 0: the view puts the marker at a place of its own
    uint32_t code = 0;
};

// Owns its markers. The view keeps a pointer to the list while it shows it, so the list
// is changed only between the notices.
class CCellMarkList : public CGrowArray<CellMarker*> {
public:
    CCellMarkList() = default;
    ~CCellMarkList() override { Clear(); }
    CCellMarkList(const CCellMarkList&) = delete;
    CCellMarkList& operator=(const CCellMarkList&) = delete;

    void Clear();
};

class CBattleState {
public:
    explicit CBattleState(CBattleHumanSide* owner) : side(owner) {}
    virtual ~CBattleState() = default;
    CBattleState(const CBattleState&) = delete;
    CBattleState& operator=(const CBattleState&) = delete;

    // The whole interaction; returns when the state is done or the battle aborted.
    virtual void Run() = 0;
    virtual bool Serialize(CStream& stream) = 0;
    // Completes an interaction restored from a stored battle.
    virtual void Finish() = 0;
    virtual int32_t GetKind() const { return kStateNone; }
    virtual void OnWalkStopped() {}
    // The screen's preference windows closed.
    virtual void OnRefresh() {}
    virtual void CancelSelection() { selected = 0; }
    virtual void Reset();
    virtual void OnCellTap(uint8_t cell) { (void)cell; }
    virtual void OnCellTapSelected(uint8_t cell) { (void)cell; }
    virtual void OnCellDoubleTap(uint8_t cell) { OnCellTap(cell); }
    virtual void OnCellDoubleTapSelected(uint8_t cell) { OnCellTapSelected(cell); }
    virtual void OnCommand(uint32_t command);
    virtual void OnCommandSelected(uint32_t command);
    virtual void OnSpecialInput(int32_t code) { (void)code; }
    virtual void OnSpecialInputSelected(int32_t code) { (void)code; }

    bool IsOwnSquad(const CSquad* squad) const;
    bool HasMarkerAt(uint8_t cell) const;
    // Appends a marker; the view learns of it only with the next MarkersChanged.
    void AddMarker(uint32_t code, uint8_t cell, Point point, uint8_t plain);
    // A marker at the origin of its cell.
    void AddCellMarker(uint32_t code, uint8_t cell, uint8_t plain);
    void ClearMarkers() { markers.Clear(); }
    // Cursor, cell marks and markers off the view, then the list emptied.
    void ClearView();
    void MarkersChanged();
    void ShowTurnCommands();
    void ShowAutoCommands();

    uint8_t done = 0;
    uint8_t selected = 0;
    CBattleHumanSide* side;
    CCellMarkList markers;

protected:
    CArmy* OwnArmy() const;
    // -1 for a squad outside the own army.
    int32_t IndexInOwnArmy(const CSquad* squad) const;
};

// Field-local origin of a cell; unset off the grid.
Point CellPoint(uint8_t cell);

void RedrawCells();
// Every cell back to its plain mark.
void ResetCellMarks();
void SetBattleCursor(void* viewKey);
void ClearBattleCursor();
void NotifyMarkersCleared();
// Asks the screen how many units split off (at most largest); 0 when cancelled. Without a
// screen the preset half comes back.
int32_t AskSplitCount(int32_t largest);
void NotifyHumanTurnBegins();

// The command layouts of the states.
void ShowDeployCommands();
void ShowTrebuchetCommands();
void ShowCatapultCommands();
void HideStateCommands();
