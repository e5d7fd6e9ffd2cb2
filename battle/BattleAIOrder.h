#pragma once
// The battle AI's orders: squads with the same action, target squad and target cell are
// grouped into one order, and the orders carry the actions out one after another (attack a
// squad, move to a cell and fight there, hold and fight in place). The computer sides and
// the human side's automatic play use them alike.

#include <cstdint>

#include "battle/BattleSide.h"
#include "core/GrowArray.h"

class CBattlePath;
class CBattlePathFinder;
class CSquad;
struct SquadBattleState;

class CBattleAIOrder {
public:
    CBattleAIOrder() = default;
    // Orders are deleted through the list's base pointers.
    virtual ~CBattleAIOrder() = default;
    CBattleAIOrder(const CBattleAIOrder&) = delete;
    CBattleAIOrder& operator=(const CBattleAIOrder&) = delete;

    virtual void Init(CBattleSide* side, const SquadBattleState& state);
    // False when an abort stopped the run.
    virtual bool Run() = 0;
    // The run stops after the member in hand.
    virtual void Abort() { abort = 1; }
    // Aborted, or the battle was left: nothing more is done.
    bool Stopped() const;

    // The cell from which the squad attacks its target, or the safest cell next to its move
    // destination; limited to the squad's move points when asked.
    bool ChooseAttackCell(CSquad* squad, uint8_t& cell, bool limited);
    // The harm the squad may take on the cell; rebuilds the shared map and draws once per
    // enemy that counts.
    int32_t CellDanger(CSquad* squad, uint8_t cell);
    bool HasAdjacentEnemy(const CSquad* squad) const;
    void MeleeAdjacentEnemy(CSquad* squad);
    // Standing on the cell would cut another own squad off from the target. The grid is put
    // back whatever happens.
    bool WouldBlockAlly(CSquad* squad, uint8_t cell, const CSquad* target);
    void TrimPath(CBattlePath& path, uint16_t movePoints);

    CGrowArray<CSquad*> members; // not owned, each at most once
    int32_t action = 0;
    uint8_t targetCell = 0;
    CSquad* targetSquad = nullptr; // not owned
    CBattleSide* side = nullptr;
    uint8_t abort = 0;

protected:
    // While the attack cell is chosen the grid stands still, so each enemy's reach (its map
    // ignores occupants) is the same for every candidate cell: worked out once per enemy.
    struct ReachCache {
        static constexpr int32_t kMostEnemies = 64;
        uint8_t known[kMostEnemies] = {};   // 0 not yet, 1 built, 2 no map
        uint8_t reach[kMostEnemies][32] = {}; // one bit a cell
    };
    ReachCache* m_reach = nullptr;
    // While the attackers are sorted the grid stands still too: whether each ally reaches the
    // target on its own map is worked out once (0 not yet, 1 yes, 2 no).
    uint8_t* m_allyReaches = nullptr;

    bool TargetAlive() const;
    void Redraw(CSquad* squad) const;
    static void ClearAction(CSquad* squad);
    CSquad* FirstAdjacentEnemy(const CSquad* squad) const;
};

class CAttackOrder : public CBattleAIOrder {
public:
    void Init(CBattleSide* side, const SquadBattleState& state) override;
    bool Run() override;
    // Members in the order they should strike: the best expected exchange first.
    void SortAttackers();

    CBattlePathFinder* finder = nullptr;

private:
    void RangedPhase();
    void MeleePhase();
    void ApproachPhase();
};

class CMoveAttackOrder : public CBattleAIOrder {
public:
    void Init(CBattleSide* side, const SquadBattleState& state) override;
    bool Run() override;

    CBattlePathFinder* finder = nullptr;
};

class CHoldOrder : public CBattleAIOrder {
public:
    bool Run() override;
};

struct CBattleAIOrderList {
    CBattleAIOrderList() = default;
    ~CBattleAIOrderList() { Clear(); }
    CBattleAIOrderList(const CBattleAIOrderList&) = delete;
    CBattleAIOrderList& operator=(const CBattleAIOrderList&) = delete;

    void Clear();
    CBattleAIOrder* Find(const SquadBattleState& state) const;
    CBattleAIOrder* Add(CBattleSide* side, const SquadBattleState& state);
    // False when aborted; true when all ran or the battle is over.
    bool RunAll();
    void AbortAll();

    CGrowArray<CBattleAIOrder*> orders; // owned, in creation order
    CGrowArray<int16_t> runOrder;
    uint8_t abort = 0;
};

struct CBattleAIOrderPlanner {
    explicit CBattleAIOrderPlanner(CBattleSide* side_) : side(side_) {}

    // Groups the own squads' actions into orders; orders with a ranged member run first.
    bool BuildOrders(const BattleSideSetup& sideSetup, CBattleAIOrderList& list);

    BattleSideSetup setup;
    CBattleAIOrderList* list = nullptr;
    CBattleSide* side;
};

// The order for the state's action (1 attack, 2 move, 3 hold), or null for any other.
CBattleAIOrder* CreateAIOrder(CBattleSide* side, const SquadBattleState& state);
