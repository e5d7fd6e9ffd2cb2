/*
 * Fills the application's battle set-up for a training battle: two players whose default armies
 * use up to the first four unit types, and a fresh castle. It then hands the set-up to the bound
 * trainer window. Any failure or a non-accepted result releases the set-up.
 */
#include "battle/BattleTrainer.h"

#include <new>

#include "battle/BattleRules.h"
#include "battle/BattleSetup.h"
#include "core/File.h"
#include "world/Castle.h"
#include "world/LocaleText.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

TrainerWindowRunner s_runner = nullptr;

constexpr int32_t kResultAccepted = 1;
constexpr int32_t kResultCancelled = 2;
constexpr int32_t kDefaultTypes = 4;
constexpr int32_t kDefaultUnits = 10;
constexpr uint8_t kAttackerId = 2;
constexpr uint8_t kDefenderId = 5;
// The defender's fourth squad is of the fifth type when the database has one.
constexpr int32_t kSwappedIndex = 3;
constexpr int32_t kSwappedType = 4;

CPlayer* NewTrainee(const char* nameKey, uint8_t id, int32_t types)
{
    CPlayer* player = new (std::nothrow) CPlayer;
    if (!player)
        return nullptr;
    GetLocaleText(CString(nameKey), player->name);
    player->id = id;
    player->colour = id;
    player->unitTypes.SetSize(types);
    return player;
}

} // namespace

TrainerWindowRunner SetTrainerWindowRunner(TrainerWindowRunner runner)
{
    TrainerWindowRunner old = s_runner;
    s_runner = runner;
    return old;
}

bool CBattleTrainer::SetupBattle(BattleSetup& setup, CWindow* parent)
{
    // Drops whatever an earlier battle left in the set-up before anything new is attached.
    setup.Release();
    LoadRules();
    // Not silent, so a human side can be built for either player.
    setup.silent = 0;
    setup.ownsRecords = 1;

    const int32_t typeCount = CUnitMgr::GetCount();
    // At most four squads per army; a database with 2 types gives 2.
    const int32_t n = typeCount < kDefaultTypes ? typeCount : kDefaultTypes;
    setup.attacker = NewTrainee("Player1", kAttackerId, n);
    setup.defender = NewTrainee("Player2", kDefenderId, n);
    setup.castle = new (std::nothrow) CCastle;
    if (!setup.attacker || !setup.defender || !setup.castle) {
        setup.Release();
        return false;
    }

    CSquad pattern;
    pattern.count = kDefaultUnits;
    // Runs downward, so squads are added in order of type n-1 to 0. The pattern is set back to
    // type i at the top of each pass, so the swap below affects only the defender's squad at index
    // 3. With 10 types: the attacker gets 3, 2, 1, 0 and the defender 4, 2, 1, 0.
    for (int32_t i = n - 1; i >= 0; --i) {
        pattern.SetUnitType(CUnitMgr::GetAt(i));
        setup.attacker->unitTypes[i] = pattern.GetUnitType()->GetInternalName();
        setup.attacker->army.AddSquadCopy(pattern);
        if (i == kSwappedIndex && typeCount > kSwappedType)
            pattern.SetUnitType(CUnitMgr::GetAt(kSwappedType));
        setup.defender->unitTypes[i] = pattern.GetUnitType()->GetInternalName();
        setup.defender->army.AddSquadCopy(pattern);
    }

    setup.castle->Reset();

    // An unbound runner counts as cancelled; a result of 2 or 255 also releases the set-up.
    const int32_t result = s_runner ? s_runner(setup, parent) : kResultCancelled;
    if (result != kResultAccepted) {
        setup.Release();
        return false;
    }
    // Full condition and rebuilt works are applied only once the window has accepted.
    setup.castle->condition = 100;
    setup.castle->RebuildStructures();
    return true;
}

void CBattleTrainer::LoadRules()
{
    g_battleRules.Load();
}

void CBattleTrainer::UnloadRules()
{
    g_battleRules.Unload();
}

bool CBattleTrainer::LoadSavedBattle(BattleSetup& setup, const CString& name)
{
    (void)setup;
    (void)name;
    return false;
}

bool CBattleTrainer::SaveBattle(BattleSetup& setup)
{
    (void)setup;
    return false;
}

bool CBattleTrainer::DeleteSavedBattle(BattleSetup& setup, const CString& name)
{
    (void)setup;
    return FileDelete(name);
}
