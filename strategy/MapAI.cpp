// The AI turn, the measures every goal shares and the three goal evaluations.

#include "strategy/MapAI.h"

#include "core/Clamp.h"
#include "core/GrowArray.h"
#include "strategy/MapAIContext.h"
#include "strategy/ResourceOps.h"
#include "world/MapRules.h"

// Plays the AI's strategic map turn by rating three goals and running the best one that still
// applies. Turn checks that the world, the province graph and the current player's controller
// exist, then hands a per-turn holder of three plans to Schedule. Schedule re-evaluates the goals
// that have not run yet, biases the first two scores by the player's trait 20, runs the winner,
// zeroes its score and repeats until no goal applies or the game is being left. Each evaluator
// resets its plan and fills in a score and targets using shared measures: force, strength,
// province defence and economy. Changes to the province graph's distance or range state are
// wrapped in SaveState and RestoreState.
const CGoalEvaluator1 g_goalEvaluator1;
const CGoalEvaluator2 g_goalEvaluator2;
const CGoalEvaluator3 g_goalEvaluator3;

namespace CMapAI {

// Each goal runs at most once per call, so the loop makes at most three runs and ends on the pass
// after. The goals are re-evaluated on every pass because a run changes the world the next scores
// are read from.
void Schedule(IGoalSchedule& goals)
{
    bool done[3] = {false, false, false};
    bool applies[3] = {false, false, false};
    for (;;) {
        // Nothing more happens in a game being left (a battle it attacked in was left, say).
        if (IsLeavingGame())
            return;
        for (int32_t g = 0; g < 3; ++g) {
            // A goal that has already run keeps its last applies flag and a zero score. It is
            // excluded by done anyway.
            if (!done[g])
                applies[g] = goals.Evaluate(g);
        }
        const CPlayer* player = GetCurrentPlayer();
        int32_t& s1 = goals.Score(0);
        int32_t& s2 = goals.Score(1);
        int32_t& s3 = goals.Score(2);
        if (player) {
            // The same percentage raises the first score and lowers the second. For example, with
            // a trait of 25, scores of 80 and 80 become 100 and 60. The products are formed in 64
            // bits and clamped back to int32.
            s1 = ClampToInt32(int64_t(s1) * (100 + player->GetTrait(20)) / 100);
            s2 = ClampToInt32(int64_t(s2) * (100 - player->GetTrait(20)) / 100);
        }
        int32_t run = -1;
        // Ties favour the lower goal. Goal 0 needs a score at least as high as both others. Goal 1
        // can still win while s1 is higher, once goal 0 is done or does not apply. For example,
        // with s1=40, s2=60 and s3=20, goal 0 fails (40 < 60) and goal 1 runs (60 >= 20).
        if (!done[0] && applies[0] && s1 >= s2 && s1 >= s3)
            run = 0;
        else if (!done[1] && applies[1] && s2 >= s3)
            run = 1;
        else if (!done[2] && applies[2])
            run = 2;
        if (run < 0)
            return;
        goals.Run(run);
        // The zeroed score cannot win later comparisons, because this goal is never evaluated
        // again in this call.
        goals.Score(run) = 0;
        done[run] = true;
    }
}

namespace {

// Holds the three plans for one turn, so a plan filled by Evaluate is the one Run executes. Goal
// index 0 maps to plan 1 and 1 to plan 2; any other index maps to plan 3.
class CTurnGoals : public IGoalSchedule {
public:
    bool Evaluate(int32_t goal) override
    {
        switch (goal) {
        case 0:
            return g_goalEvaluator1.Evaluate(&m_plan1);
        case 1:
            return g_goalEvaluator2.Evaluate(&m_plan2);
        default:
            return g_goalEvaluator3.Evaluate(&m_plan3);
        }
    }
    int32_t& Score(int32_t goal) override
    {
        return goal == 0 ? m_plan1.score : goal == 1 ? m_plan2.score : m_plan3.score;
    }
    void Run(int32_t goal) override
    {
        // The player may have left the game in an earlier goal's attack.
        if (!GetCurrentPlayerCtl())
            return;
        if (goal == 0) {
            // Each executor is built over the plan the matching evaluator just filled.
            CPlanExecutor1 executor(m_plan1);
            executor.Run();
        } else if (goal == 1) {
            CPlanExecutor2 executor(m_plan2);
            executor.Run();
        } else {
            CPlanExecutor3 executor(m_plan3);
            executor.Run();
        }
    }

private:
    CGoalPlan1 m_plan1;
    CGoalPlan2 m_plan2;
    CGoalPlan3 m_plan3;
};

} // namespace

void Turn()
{
    // Without these, neither the evaluators nor the executors can read the map or the player.
    if (!g_world || !g_provGraph || !GetCurrentPlayerCtl())
        return;
    CTurnGoals goals;
    Schedule(goals);
}

// These hooks keep no state and ignore their arguments.
void OnGameBegins() {}

void OnGameReleased() {}

void OnTurnBegins(uint8_t player)
{
    (void)player;
}

void OnCovertOperation(uint8_t player, uint8_t target)
{
    (void)player;
    (void)target;
}

void OnAttack(uint8_t player, uint8_t target, uint8_t value)
{
    (void)player;
    (void)target;
    (void)value;
}

CPlayer* MemoPlayer(uint32_t memo)
{
    // A memo of 0 means no player. A memo of k means the player at index k-1, so memo 3 reads
    // GetPlayer(2).
    return (memo > 0 && g_world) ? g_world->GetPlayer(int32_t(memo) - 1) : nullptr;
}

uint32_t MemoOf(const CPlayer* player)
{
    // This is the inverse of MemoPlayer. It does a linear search and gives 0 for a null player or
    // one not found in the world.
    if (!player || !g_world)
        return 0;
    for (int32_t i = 0; i < g_world->GetPlayerCount(); ++i) {
        if (g_world->GetPlayer(i) == player)
            return uint32_t(i) + 1;
    }
    return 0;
}

// --- Measures ---

int32_t ArmyForce(const CArmy& army)
{
    return army.GetForce();
}

// Adds the garrisons of every owned province, three times the field army, and one per province.
// For example, garrisons of 10 and 5 plus an army of 20 give 15 + 60 + 2 = 77. The sum is kept in
// 64 bits, then clamped.
int32_t PlayerForce(const CPlayer& player)
{
    int64_t sum = 0;
    int64_t provinces = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        if (p->owner == &player) {
            sum += p->garrison.GetForce();
            ++provinces;
        }
    }
    return ClampToInt32(sum + 3 * int64_t(player.army.GetForce()) + provinces);
}

namespace {

int64_t CastleWorth(const CCastle& castle)
{
    // For example, fortified walls, no moat and 2 catapults give 3 + 0 + 16 + 15 = 34.
    return (castle.fortifiedWalls ? 3 : 0) + (castle.moat ? 2 : 0) + 8 * int64_t(castle.catapults) + 15;
}

} // namespace

// Unlike PlayerForce, this ignores the field army. It weights castle worth threefold instead.
int32_t PlayerStrength(const CPlayer& player)
{
    int64_t castles = 0;
    int64_t garrisons = 0;
    int64_t provinces = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        if (p->owner != &player)
            continue;
        if (p->castled)
            castles += CastleWorth(p->castle);
        garrisons += p->garrison.GetForce();
        ++provinces;
    }
    return ClampToInt32(3 * castles + garrisons + provinces);
}

// Counts the garrison (only when the garrisoned flag is set), the owner's army if it stands here,
// and three times the castle. With a garrison of 10 and an intact castle worth 34, the result is
// 10 + 102 = 112. Breached with 2 catapults, it is 10 + 48 = 58.
uint32_t ProvinceDefence(const CProvince& province)
{
    int64_t a = province.garrisoned ? province.garrison.GetForce() : 0;
    if (province.owner && province.owner->armyLocation == province.index)
        a += province.owner->army.GetForce();
    int64_t b = 0;
    if (province.castled) {
        // A breach leaves only the catapults.
        const CCastle& castle = province.castle;
        b = castle.HasBreach() ? 8 * int64_t(castle.catapults) : CastleWorth(castle);
    }
    return ClampToUint32(a + 3 * b);
}

// Rates any player through the current controller's ProvinceIncome, giving up to 60 points for the
// share of provinces owned, plus 40% of the average per-resource income as a percentage of the
// world's yields. Owning 5 of 20 gives 15. Two resources at 10/50 and 0/40 give s = 20, then 20 /
// 2 * 40 / 100 = 4, for a total of 19. It returns 0 without a controller or provinces.
int16_t PlayerEconomy(const CPlayer& player)
{
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    const int32_t count = ProvinceCount();
    if (!ctl || count == 0)
        return 0;
    CResourceSet income;
    CResourceSet total;
    int64_t owned = 0;
    for (int32_t v = 0; v < count; ++v) {
        const CProvince* p = ProvinceAt(v);
        if (p->owner == &player) {
            income.Add(ctl->ProvinceIncome(v));
            ++owned;
        }
        total.Add(p->resources);
    }
    int64_t rating = owned * 60 / count;
    // Only the resource slots present in both sets are compared.
    const int32_t resources = income.GetSize() < total.GetSize() ? income.GetSize() : total.GetSize();
    if (resources > 0) {
        int64_t s = 0;
        for (int32_t k = 0; k < resources; ++k) {
            // A resource nobody yields adds nothing.
            if (total[k] != 0)
                s += int64_t(income[k]) * 100 / total[k];
        }
        rating += (s / resources) * 40 / 100;
    }
    // An income far above the world's yields rates as the highest economy, not a negative one.
    return int16_t(rating > INT16_MAX ? INT16_MAX : rating < INT16_MIN ? INT16_MIN : rating);
}

// Unowned neighbours do not count as enemies. A player without a capital borders nobody.
bool BordersEnemyOf(const CPlayer& player)
{
    const CProvince* capital = CapitalOf(player);
    if (!capital)
        return false;
    for (int32_t i = NeighbourCount(*capital) - 1; i >= 0; --i) {
        const CProvince* n = NeighbourAt(*capital, i);
        if (n && n->owner && n->owner != &player)
            return true;
    }
    return false;
}

bool CapitalBordersEnemy()
{
    const CPlayer* player = GetCurrentPlayer();
    return player && BordersEnemyOf(*player);
}

// Neighbours are scanned from the last slot down and a tie does not replace the best, so equal
// defences keep the highest slot.
CProvince* StrongestEnemyNeighbour(const CPlayer& player)
{
    const CProvince* capital = CapitalOf(player);
    if (!capital)
        return nullptr;
    CProvince* best = nullptr;
    uint32_t bestDefence = 0;
    for (int32_t i = NeighbourCount(*capital) - 1; i >= 0; --i) {
        CProvince* n = NeighbourAt(*capital, i);
        if (!n || !n->owner || n->owner == &player)
            continue;
        const uint32_t defence = ProvinceDefence(*n);
        if (!best || defence > bestDefence) {
            best = n;
            bestDefence = defence;
        }
    }
    return best;
}

bool IsReachable(const CProvince* province)
{
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    return province && ctl && ctl->IsReachable(*province);
}

// --- Goal 1: conquest ---

bool EvaluateCounterattack(CGoalPlan1& plan)
{
    // The player is dereferenced unchecked. The caller has already tested it. The first scouted
    // neighbour with troops is taken outright; later ones replace it only when stronger and
    // reachable.
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    const CProvince* capital = CapitalOf(*player);
    if (!capital)
        return false;
    CProvince* choice = nullptr;
    for (int32_t i = NeighbourCount(*capital) - 1; i >= 0; --i) {
        CProvince* x = NeighbourAt(*capital, i);
        // Short-circuiting means Scout is attempted only on provinces CanScout accepts.
        if (!x || !x->owner || x->owner == player || !ctl->CanScout(*x) || !ctl->Scout(x))
            continue;
        const CPlayer* owner = x->owner;
        const bool troops =
            x->garrison.IsAlive() || (owner->armyLocation == x->index && owner->army.IsAlive());
        if (!troops)
            continue;
        if (!choice || (ProvinceDefence(*x) > ProvinceDefence(*choice) && IsReachable(x)))
            choice = x;
    }
    // Both exits here leave the plan's score untouched. When no reachable choice exists, this
    // returns false and the caller carries on.
    if (!choice || !IsReachable(choice))
        return false;
    const CProvince* at = ArmyProvinceOf(*player);
    const uint64_t a = at ? ProvinceDefence(*at) : 0;
    // b is four times the target's defence, with a floor of 1 so the division cannot fault. For
    // example, with a = 200 at the army and a target defence of 50, b = 200 and the score is 25.
    uint64_t b = 4 * uint64_t(ProvinceDefence(*choice));
    if (b == 0)
        b = 1;
    if (WantedForce(b) < a * 5) {
        plan.score = ClampToInt32(int64_t(a * 25 / b));
        plan.targetPlayer = choice->owner;
        plan.targetProvince = choice;
    }
    // True is returned even when WantedForce rejects the attack. The caller then stops with its
    // reset score of 0.
    return true;
}

} // namespace CMapAI

using namespace CMapAI;

bool CGoalEvaluator1::Evaluate(CGoalPlan* base) const
{
    auto* plan = dynamic_cast<CGoalPlan1*>(base);
    if (!plan)
        return false;
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    // The score is reset first, so each early return reports the goal as applicable with score 0.
    // Only a plan of the wrong type yields false.
    plan->score = 0;
    if (!player || !ctl || !g_provGraph)
        return true;
    if ((ctl->flags & CPlayerCtl::kAttacked) || !player->army.IsAlive())
        return true;
    // The move range is computed here, before the reachability tests below.
    ctl->ComputeMoveRange();
    plan->targetPlayer = nullptr;
    plan->targetProvince = nullptr;
    if (CapitalBordersEnemy()) {
        // With an enemy at the capital, the general search runs only if no counterattack was
        // found, the army is away from the capital and the roll is 10 or less.
        if (EvaluateCounterattack(*plan) || player->armyLocation == player->capital)
            return true;
        if (Roll() > 10)
            return true;
    }
    const uint32_t difficulty = Difficulty;
    const CProvince* armyAt = ArmyProvinceOf(*player);
    // a is the force available for the attack: the garrison where the army stands plus the army
    // itself.
    const int64_t a = int64_t(armyAt ? armyAt->garrison.GetForce() : 0) + player->army.GetForce();

    const int32_t players = g_world->GetPlayerCount();
    CGrowArray<AIPlayerRating> ratings;
    ratings.SetSize(players);
    for (int32_t i = 0; i < players; ++i)
        ratings[i].player = g_world->GetPlayer(i);
    const int32_t k = PlayerForce(*player);
    bool dominant = true;
    for (int32_t i = 0; i < players; ++i) {
        const CPlayer* other = ratings[i].player;
        // Dominance means every other player's force is under two fifths of this player's. With k
        // = 100, a rival at 39 (195 < 200) keeps it, while one at 40 breaks it.
        if (other != player && !(uint64_t(uint32_t(PlayerForce(*other))) * 5 < uint64_t(uint32_t(k)) * 2))
            dominant = false;
    }

    const int32_t count = ProvinceCount();
    CGrowArray<int32_t> dist;
    dist.SetSize(count);
    g_provGraph->SaveState();
    g_provGraph->Distances(player->capital, 0, false);
    for (int32_t v = 0; v < count; ++v) {
        const int32_t d = g_provGraph->GetDistance(v);
        dist[v] = d == 0 ? 1 : d;
    }
    g_provGraph->RestoreState();

    static const int64_t kCapitalShare[4] = {30, 50, 60, 70};
    for (int32_t j = count - 1; j >= 0; --j) {
        const CProvince* own = ProvinceAt(j);
        if (own->owner != player)
            continue;
        for (int32_t n = NeighbourCount(*own) - 1; n >= 0; --n) {
            CProvince* x = NeighbourAt(*own, n);
            // Only neighbours with a lower index than the owned province are rated from it.
            if (!x || x->index >= own->index)
                continue;
            // A province that has already been the last target at least 4 times in a row is
            // skipped.
            if (x->index == ctl->lastTarget && ctl->repeatCount >= 4)
                continue;
            if (!x->owner || x->owner == player || !x->owner->GetController())
                continue;
            // The owner's id indexes ratings, so ids outside the player count are skipped.
            if (x->owner->id >= players)
                continue;
            AIPlayerRating& r = ratings[x->owner->id];
            ++r.contacts;
            const bool xReachable = IsReachable(x);
            // Once a player has a reachable target worth at least 1, its unreachable provinces are
            // ignored.
            if (r.target && r.value >= 1 && IsReachable(r.target) && !xReachable)
                continue;
            // u is a cost estimate. A defence of 0 counts as 10. For example, a reachable capital
            // with defence 100 and a capital share of 50 at nonzero difficulty gives 100 → 50 →
            // 35, and with a = 700 the value w = 20.
            int64_t u = ProvinceDefence(*x);
            if (u == 0)
                u = 10;
            if (difficulty != 0 && r.target && g_provGraph->AreNeighbours(x->index, r.target->index))
                u = u * 120 / 100;
            const bool capital = x->index == r.player->capital;
            if (capital)
                u = u * kCapitalShare[DifficultyIndex()] / 100;
            if (difficulty != 0 && xReachable)
                u = u * 70 / 100;
            if (u == 0)
                u = 1;
            int64_t w = a / u;
            const uint64_t ownerForce = uint32_t(PlayerForce(*r.player));
            // Both boosts can apply. The 20 above becomes 30 for the capital of a player under a
            // fifth of k, then 39 for one also under a quarter.
            if (capital && ownerForce * 5 < uint32_t(k))
                w = w * 150 / 100;
            if (ownerForce * 4 < uint32_t(k))
                w = w * 130 / 100;
            if (r.target) {
                // With the current target 6 steps away and x 2 steps away, q = 3 and w is divided
                // by 3. When x is farther away, q is 0 and w is unchanged.
                const int32_t q = dist[r.target->index] / dist[x->index];
                if (q >= 1)
                    w = w / q;
            }
            if (w > a)
                w = a;
            // Forces past the 32-bit range rate as the highest value, not as a negative one.
            const int32_t value = ClampToInt32(w);
            // A candidate replaces a player's target when none exists yet, when it beats 1.5 times
            // the current value (above 30 for 20) with a roll over 80 or reachability, or when it
            // is reachable and the current target is not.
            bool take = !r.target;
            if (!take && int64_t(r.value) * 3 / 2 < value && (Roll() > 80 || xReachable))
                take = true;
            if (!take && !IsReachable(r.target) && xReachable)
                take = true;
            if (take) {
                r.value = value;
                r.target = x;
            }
        }
    }

    // The economic leader.
    int32_t leader = -1;
    // The leader has the highest positive economy. The downward scan with a strict comparison
    // gives ties to the higher index.
    for (int32_t i = players - 1; i >= 0; --i) {
        ratings[i].economy = PlayerEconomy(*ratings[i].player);
        if (ratings[i].economy > 0 && (leader < 0 || ratings[i].economy > ratings[leader].economy))
            leader = i;
    }
    if (leader >= 0 && Roll() > 85) {
        bool ahead = true;
        for (int32_t i = 0; i < players; ++i) {
            // The boost needs a lead of more than 40 over every other player, and a roll over 85.
            if (i != leader && !(ratings[leader].economy - ratings[i].economy > 40))
                ahead = false;
        }
        if (ahead) {
            ratings[leader].value = ClampToInt32(int64_t(ratings[leader].value) * 2);
            ratings[leader].forceDiscount = 20;
        }
    }

    // cmax starts at 1 and vmax values below 4 become 3, so the divisions below never divide by
    // zero or by a tiny number.
    int32_t cmax = 1;
    int32_t vmax = 0;
    for (int32_t i = 0; i < players; ++i) {
        if (ratings[i].player == player)
            continue;
        if (ratings[i].contacts > cmax)
            cmax = ratings[i].contacts;
        if (ratings[i].value > vmax)
            vmax = ratings[i].value;
    }
    if (vmax < 4)
        vmax = 3;
    for (int32_t i = 0; i < players; ++i)
        ratings[i].contacts = uint8_t(ratings[i].contacts * 30 / cmax);

    const CPlayer* memo = MemoPlayer(ctl->aiMemo);
    for (int32_t i = players - 1; i >= 0; --i) {
        AIPlayerRating& r = ratings[i];
        if (r.player == player)
            continue;
        // With value 20, vmax 40, contacts 15 and a random remainder of 5, this gives 20 * 80 / 40
        // = 40.
        r.value = ClampToInt32(int64_t(r.value) * (GameRandom() % 11 + 60 + r.contacts) / vmax);
        if (difficulty != 3 && r.player->human && Roll() > 70)
            r.value = ClampToInt32(int64_t(r.value) * 140 / 100);
        // The player targeted in the previous evaluation, as remembered through aiMemo, gets a
        // further 30%.
        if (r.player == memo)
            r.value = ClampToInt32(int64_t(r.value) * 130 / 100);
        const bool t = r.target && IsReachable(r.target);
        const bool v = plan->targetProvince && IsReachable(plan->targetProvince);
        // The first rating always fills an empty plan. After that, a higher value wins only when
        // its reachability matches. A reachable target can also displace an unreachable one if it
        // has more than half the score or rolls over 70.
        bool take = plan->score == 0;
        if (!take && r.value > plan->score && t == v)
            take = true;
        if (!take && !v && t && (r.value > plan->score / 2 || Roll() > 70))
            take = true;
        if (take) {
            plan->score = r.value;
            plan->targetPlayer = r.player;
            plan->targetProvince = r.target;
            plan->forceDiscount = r.forceDiscount;
        }
    }

    // No good target: the weakest player.
    if (plan->score < int32_t(GameRandom() % 35) + 1) {
        int32_t m = 0;
        for (int32_t i = 0; i < players; ++i) {
            AIPlayerRating& r = ratings[i];
            // The weakest rivals score highest. With k = 100, a force of 20 gives 100 / 41 = 2 and
            // a force of 4 gives 11. Uncontrolled players get -1, which scales to 0 or below and
            // is never chosen.
            r.value = r.player->GetController() ? ClampToInt32(k / (int64_t(PlayerForce(*r.player)) * 2 + 1)) : -1;
            if (r.value > m)
                m = r.value;
        }
        if (m < 4)
            m = 3;
        plan->score = 0;
        plan->targetPlayer = nullptr;
        for (int32_t i = players - 1; i >= 0; --i) {
            AIPlayerRating& r = ratings[i];
            if (r.player == player)
                continue;
            // With m = 11, these become 9 and 50, and the winner's capital becomes the target.
            r.value = ClampToInt32(int64_t(r.value) * 50 / m);
            if (r.value > plan->score) {
                plan->score = r.value;
                plan->targetPlayer = r.player;
                plan->targetProvince = CapitalOf(*r.player);
                plan->forceDiscount = r.forceDiscount;
            }
        }
    }
    ratings.SetSize(0);

    // Each of these damping steps multiplies into the score; a dominant player's halved score
    // under 20 drops to 0.
    if (CapitalBordersEnemy())
        plan->score = ClampToInt32(int64_t(plan->score) * 30 / 100);
    if (plan->targetPlayer && TurnNumber < 10) {
        if (const CPlayerCtl* target = CPlayerCtl::Of(plan->targetPlayer)) {
            // Early in the game (turn under 10), a target owning fewer than a sixth of the
            // provinces is damped to 30%.
            if (target->CountProvinces() < count / 6)
                plan->score = ClampToInt32(int64_t(plan->score) * 30 / 100);
        }
    }
    if (dominant && Roll() > 25) {
        plan->score = ClampToInt32(int64_t(plan->score) * 50 / 100);
        if (plan->score < 20)
            plan->score = 0;
    }
    // The memo becomes 0 when no target player was chosen.
    ctl->aiMemo = MemoOf(plan->targetPlayer);
    return true;
}

// --- Goal 2: defence ---

void CMapAI::EvaluateThreatToCapital(CGoalPlan2& plan)
{
    // The player is dereferenced unchecked; the caller tests it. If Distances fails, the plan is
    // left as it was.
    CPlayer* player = GetCurrentPlayer();
    g_provGraph->SaveState();
    if (!g_provGraph->Distances(player->capital, 0, false)) {
        g_provGraph->RestoreState();
        return;
    }
    int32_t best = 0;
    for (int32_t i = g_world->GetPlayerCount() - 1; i >= 0; --i) {
        CPlayer* other = g_world->GetPlayer(i);
        if (other == player || !other->GetController())
            continue;
        // An army outside the world stands near nobody (the graph reads 0 there).
        if (other->armyLocation < 0 || other->armyLocation >= g_provGraph->GetProvinceCount())
            continue;
        const int32_t d = g_provGraph->GetDistance(other->armyLocation);
        if (d >= 4)
            continue;
        // A nearer army adds more: d = 0 adds 192, d = 1 adds 99, d = 2 adds 40 and d = 3 adds 9.
        // The score accumulates across players, and the closest player becomes the threat.
        plan.score += (d - 4) * (d - 4) * (12 - d);
        if (!plan.threatPlayer || d < best) {
            plan.threatPlayer = other;
            best = d;
        }
    }
    g_provGraph->RestoreState();
}

bool CGoalEvaluator2::Evaluate(CGoalPlan* base) const
{
    auto* plan = dynamic_cast<CGoalPlan2*>(base);
    if (!plan)
        return false;
    plan->score = 0;
    plan->threatPlayer = nullptr;
    plan->defendProvince = nullptr;
    CPlayer* player = GetCurrentPlayer();
    if (!player || !GetCurrentPlayerCtl() || !g_provGraph)
        return true;
    EvaluateThreatToCapital(*plan);
    // A threat to the capital ends the evaluation, keeping the score accumulated above.
    if (plan->threatPlayer) {
        plan->defendProvince = CapitalOf(*player);
        return true;
    }
    // Own power x counts force twice, while a rival's h below counts force once. Both add 1.
    const uint32_t x = ClampToUint32(2 * int64_t(uint32_t(PlayerStrength(*player))) +
                                     2 * int64_t(uint32_t(PlayerForce(*player))) + 1);
    uint32_t mx = 0;
    for (int32_t i = g_world->GetPlayerCount() - 1; i >= 0; --i) {
        CPlayer* other = g_world->GetPlayer(i);
        CPlayerCtl* otherCtl = CPlayerCtl::Of(other);
        if (other == player || !otherCtl)
            continue;
        // Each rival's move range is computed inside its own SaveState and RestoreState, so one
        // rival's range does not leak into the next.
        g_provGraph->SaveState();
        otherCtl->ComputeMoveRange();
        uint32_t h = ClampToUint32(2 * int64_t(uint32_t(PlayerStrength(*other))) + uint32_t(PlayerForce(*other)) + 1);
        // An army outside the world reaches nothing: the graph still holds the last range then.
        for (int32_t v = 0; ArmyProvinceOf(*other) && v < ProvinceCount(); ++v) {
            const CProvince* p = ProvinceAt(v);
            // Every owned province the rival can reach with its move points raises h by 10%,
            // compounding with truncation; three reachable provinces take 100 to 133.
            if (p->owner == player && g_provGraph->CanReach(v, otherCtl->movePoints, other))
                h = ClampToUint32(int64_t(h) * 110 / 100);
        }
        if (h > mx) {
            mx = h;
            plan->threatPlayer = other;
        }
        g_provGraph->RestoreState();
    }
    // This is the strongest rival's power against this player's own.
    const int64_t score = int64_t(mx) * 5 / x;
    plan->score = ClampToInt32(score * 100 / (int64_t(mx > 5u ? mx : 5u) * 100));
    return true;
}

// --- Goal 3: development ---

int32_t CMapAI::EvaluateExpansion(CProvince*& province)
{
    // An unowned, reachable neighbour of the capital returns 101 at once. Otherwise, with 20
    // provinces of which 4 are unowned and 1 is reachable, the result is 60 - 15 + 8 = 53. With
    // none reachable, it returns 0.
    province = nullptr;
    const CPlayer* player = GetCurrentPlayer();
    const CProvince* capital = CapitalOf(*player);
    if (capital) {
        for (int32_t i = NeighbourCount(*capital) - 1; i >= 0; --i) {
            CProvince* n = NeighbourAt(*capital, i);
            if (n && !n->owner && IsReachable(n)) {
                province = n;
                return 101;
            }
        }
    }
    int32_t u = 0;
    int32_t r = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        if (!p->owner) {
            ++u;
            if (IsReachable(p))
                ++r;
        }
    }
    if (r >= 1 && u >= 1)
        return 60 - r * 60 / u + u * 40 / ProvinceCount();
    return r;
}

// The first controlled rival is taken. Another replaces it only when its income is AllAbove the
// best so far, so the scan order can decide between incomparable incomes.
CPlayer* CMapAI::RichestOtherPlayer(const CPlayer* player)
{
    CPlayer* best = nullptr;
    CResourceSet bestIncome;
    for (int32_t i = g_world->GetPlayerCount() - 1; i >= 0; --i) {
        CPlayer* other = g_world->GetPlayer(i);
        const CPlayerCtl* otherCtl = CPlayerCtl::Of(other);
        if (other == player || !otherCtl)
            continue;
        CResourceSet income = otherCtl->TotalIncome();
        if (!best || income.AllAbove(bestIncome)) {
            best = other;
            bestIncome.Assign(income);
        }
    }
    return best;
}

int32_t CMapAI::EvaluateRobbery(CPlayer*& target)
{
    target = nullptr;
    const CPlayer* player = GetCurrentPlayer();
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    const CResourceSet& treasury = player->treasury;
    // The treasury must meet the robbery cost in every resource.
    if (treasury.AnyBelow(CMapRules::Operations().robberyCost))
        return 0;
    // An army without squads has no first unit cost to fall below.
    bool poor = false;
    if (player->army.GetCount() > 0 && player->army.GetAt(0)->GetUnitType())
        poor = treasury.AnyBelow(ScaleResources(player->army.GetAt(0)->GetUnitType()->GetCost(), 3));
    if (poor && Roll() < 30) {
        target = RichestOtherPlayer(player);
        if (!target)
            return 0;
        // Of(target) is non-null, because RichestOtherPlayer only returns players with a
        // controller. The value is capped at 70.
        int32_t value = CPlayerCtl::Of(target)->TotalIncome().AffordableCount(ctl->TotalIncome());
        return value > 70 ? 70 : value;
    }
    return 0;
}

int32_t CMapAI::EvaluateDevelopment()
{
    // The random base stays in force unless the player owns a province and the share of unowned
    // provinces is below a random threshold.
    int32_t value = GameRandom() % 11;
    const CPlayer* player = GetCurrentPlayer();
    const int32_t count = ProvinceCount();
    int32_t u = 0;
    int32_t n = 0;
    int32_t c = 0;
    for (int32_t v = 0; v < count; ++v) {
        const CProvince* p = ProvinceAt(v);
        if (!p->owner)
            ++u;
        else if (p->owner == player) {
            ++n;
            if (p->castled)
                ++c;
        }
    }
    if (n > 0 && u * 100 / count < int32_t(GameRandom() % 16) + 15) {
        // For example, with 20 provinces, 8 owned and 2 castled, the value is 20 - 12 = 8. With
        // all 8 castled it is 20 - 50, which becomes 6.
        value = n * 50 / count - c * 50 / n;
        if (value < 1)
            value = 6;
    }
    return value;
}

bool CGoalEvaluator3::Evaluate(CGoalPlan* base) const
{
    auto* plan = dynamic_cast<CGoalPlan3*>(base);
    if (!plan)
        return false;
    plan->score = 0;
    plan->province = nullptr;
    plan->player = nullptr;
    CPlayer* player = GetCurrentPlayer();
    if (!player || !GetCurrentPlayerCtl() || !g_provGraph)
        return true;
    // An enemy at the capital fixes the plan at 50 to rebuild there, or to develop on a roll under
    // 15. A dead army fixes it at 100 to rebuild where the army's province is.
    if (CapitalBordersEnemy()) {
        plan->province = CapitalOf(*player);
        plan->score = 50;
        plan->action = CGoalPlan3::kRebuild;
        if (Roll() < 15)
            plan->action = CGoalPlan3::kDevelop;
        return true;
    }
    if (!player->army.IsAlive()) {
        plan->score = 100;
        plan->province = ArmyProvinceOf(*player);
        plan->action = CGoalPlan3::kRebuild;
        return true;
    }
    CProvince* expansion = nullptr;
    CPlayer* victim = nullptr;
    const int32_t e1 = EvaluateExpansion(expansion);
    const int32_t e2 = EvaluateRobbery(victim);
    const int32_t e3 = EvaluateDevelopment();
    const int32_t g = e3 >= e2 ? e3 : e2;
    // Expansion wins only when strictly above both other values, and ties between development and
    // robbery go to development. For example, e1 = 53, e2 = 40 and e3 = 8 choose expansion.
    if (g < e1) {
        plan->score = e1;
        plan->province = expansion;
        plan->action = CGoalPlan3::kTakeNeutral;
    } else if (e3 >= e2) {
        plan->score = e3;
        plan->action = CGoalPlan3::kDevelop;
    } else {
        plan->score = e2;
        plan->player = victim;
        plan->action = CGoalPlan3::kRob;
    }
    return true;
}
