#pragma once
// The strategic AI of the computer players. One AI turn scores three goals (conquest,
// defence, development), runs the best one, scores the others again and so on until each
// goal has run once. Everything works on the current player and acts only through its
// controller's operations, so the map, the reports and the hooks see what a human's
// commands would show.
//
// The province graph holds the current player's move range between the AI's steps: every
// function that computes other distances saves and restores them (one backup slot, never
// nested) or computes the move range again.

#include <cstdint>

class CArmy;
class CCastle;
class CPlayer;
class CProvince;
class CResourceSet;

// Plans: built afresh for every AI turn, every field 0 or null.
struct CGoalPlan {
    virtual ~CGoalPlan() = default;
    int32_t score = 0;
};

// Conquest.
struct CGoalPlan1 : CGoalPlan {
    CPlayer* targetPlayer = nullptr;
    CProvince* targetProvince = nullptr;
    int16_t forceDiscount = 0; // percent the attack may fall short of the force it wants
};

// Defence.
struct CGoalPlan2 : CGoalPlan {
    CPlayer* threatPlayer = nullptr;
    CProvince* defendProvince = nullptr; // the capital when an enemy army is near it
};

// Development.
struct CGoalPlan3 : CGoalPlan {
    static constexpr int32_t kRob = 0;
    static constexpr int32_t kRebuild = 1;
    static constexpr int32_t kTakeNeutral = 2;
    static constexpr int32_t kDevelop = 4;

    int32_t action = kRob;
    CProvince* province = nullptr;
    CPlayer* player = nullptr;
};

// Scores a goal into its plan; true when the goal applies (every goal always does).
class CGoalEvaluator {
public:
    virtual ~CGoalEvaluator() = default;
    virtual bool Evaluate(CGoalPlan* plan) const = 0;
};

class CGoalEvaluator1 : public CGoalEvaluator {
public:
    bool Evaluate(CGoalPlan* plan) const override;
};

class CGoalEvaluator2 : public CGoalEvaluator {
public:
    bool Evaluate(CGoalPlan* plan) const override;
};

class CGoalEvaluator3 : public CGoalEvaluator {
public:
    bool Evaluate(CGoalPlan* plan) const override;
};

extern const CGoalEvaluator1 g_goalEvaluator1;
extern const CGoalEvaluator2 g_goalEvaluator2;
extern const CGoalEvaluator3 g_goalEvaluator3;

// Carries a plan out; the turn ignores the result.
class CPlanExecutor {
public:
    virtual ~CPlanExecutor() = default;
    virtual bool Run() = 0;
};

class CPlanExecutor1 : public CPlanExecutor {
public:
    explicit CPlanExecutor1(CGoalPlan1& plan) : m_plan(plan) {}
    // True when the army moved toward an own province or an attack was made.
    bool Run() override;

private:
    CGoalPlan1& m_plan;
};

class CPlanExecutor2 : public CPlanExecutor {
public:
    explicit CPlanExecutor2(CGoalPlan2& plan) : m_plan(plan) {}
    // False without a threat player still in the game or a province to defend.
    bool Run() override;

private:
    CGoalPlan2& m_plan;
};

class CPlanExecutor3 : public CPlanExecutor {
public:
    explicit CPlanExecutor3(CGoalPlan3& plan) : m_plan(plan) {}
    bool Run() override; // always true

private:
    CGoalPlan3& m_plan;
};

// The goal-1 scratch rating of one player, found by the player's position (ids are
// positions in a loaded world).
struct AIPlayerRating {
    CPlayer* player = nullptr;
    uint8_t contacts = 0;
    CProvince* target = nullptr;
    int32_t value = 0;
    int16_t forceDiscount = 0;
    int16_t economy = 0;
};

namespace CMapAI {

// The order in which one AI turn runs its goals, apart from what the goals are: scores come
// from Evaluate, scaled by the player's trait, and each goal runs once.
class IGoalSchedule {
public:
    virtual ~IGoalSchedule() = default;
    // Fills the goal's score (goals 0, 1, 2); true when it applies.
    virtual bool Evaluate(int32_t goal) = 0;
    virtual int32_t& Score(int32_t goal) = 0;
    virtual void Run(int32_t goal) = 0;
};
void Schedule(IGoalSchedule& goals);

// One AI turn for the current player.
void Turn();

// Notices; nothing happens in them.
void OnGameBegins();
void OnGameReleased();
void OnTurnBegins(uint8_t player);
void OnCovertOperation(uint8_t player, uint8_t target);
void OnAttack(uint8_t player, uint8_t target, uint8_t value);

// --- Measures ---
int32_t PlayerForce(const CPlayer& player);
int32_t PlayerStrength(const CPlayer& player);
uint32_t ProvinceDefence(const CProvince& province);
int16_t PlayerEconomy(const CPlayer& player);
int32_t ArmyForce(const CArmy& army);
bool CapitalBordersEnemy();
bool BordersEnemyOf(const CPlayer& player);
CProvince* StrongestEnemyNeighbour(const CPlayer& player);
// Reachable from the current player's army with its move points left.
bool IsReachable(const CProvince* province);

// --- Parts of the goal evaluations ---
bool EvaluateCounterattack(CGoalPlan1& plan);
void EvaluateThreatToCapital(CGoalPlan2& plan);
int32_t EvaluateExpansion(CProvince*& province);
int32_t EvaluateRobbery(CPlayer*& player);
int32_t EvaluateDevelopment();

// --- Army movement and garrisons ---
void SplitArmyAtCapital();
void GarrisonFromArmy(uint8_t pct);
void ArmyFromGarrison(uint8_t pct);
int16_t GarrisonShare(const CProvince& province);
void ApproachTarget(CProvince* target);
CProvince* NextStepToward(CProvince* target);
void GatherReinforcements();
void MarchGathering(CProvince* destination);
void ReinforceFromNeighbours(CProvince* province, int32_t pct);

// --- Defence ---
void AttackIfStronger(CProvince* province);
void TryRobbery(CProvince* province);
void TryDecease(CProvince* province);
void ReinforceGarrison(CProvince* province);

// --- Recruiting, neutral provinces and trading ---
bool RecruitIn(CProvince* province, int32_t pct);
CProvince* ChooseRecruitProvince(int32_t from, int32_t levels);
int32_t RecruitCapacity(int32_t squad);
void TakeNeutralProvince(CProvince* target);
CProvince* ChooseNeutralTarget(int32_t from, int32_t levels);
int32_t EnemyPressure(const CProvince& province);
int32_t NeighbourhoodThreat(const CProvince& province, int32_t levels);
bool TreasuryMixOff(const CResourceSet& set, int32_t gold, int32_t metal, int32_t stone);
void TradeTowardMix(int32_t gold, int32_t metal, int32_t stone);
void ExchangeAtMarketRate(CPlayer& player, int32_t from, int32_t amount, int32_t total, int32_t to,
                          int32_t shortfall);

// --- Development ---
// `score` is the development plan's.
bool BuildOrUpgrade(int32_t score);
bool BuildNewCastle();
bool UpgradeCastle();
int32_t CastleDevelopment();
int32_t CastleShortfall(const CCastle& castle);
CProvince* MostThreatenedProvince(int32_t& value);
bool CanAffordRecruits();
bool CanAffordWithRecruits(const CResourceSet& cost);
void RobRichestPlayer(CPlayer* target);
int16_t CapitalThreatLevel();
void ReinforceEmptyGarrisons();
// The share of what it could buy that each province gets, by the player's province count.
int32_t RecruitShare(int32_t provinces);
void ProposeDiplomacy();

// The goal-1 memo keeps a player's position + 1 (0: none).
CPlayer* MemoPlayer(uint32_t memo);
uint32_t MemoOf(const CPlayer* player);

} // namespace CMapAI
