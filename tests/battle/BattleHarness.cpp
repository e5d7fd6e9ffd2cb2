/*
 * Runs whole battles without a screen. It mounts a data folder, copies the template armies into
 * two member players, starts a seeded battle from a BattleSetup that points at those members and
 * owns nothing, and reads the outcome before EndBattle tears the battle down. Run is Begin,
 * RunBattle and Finish in that order. RunStoredAndResumed stops the battle by its round limit,
 * serializes it, builds it again from the armies as they then stood, loads the bytes and resumes.
 * The destructor ends a battle that is still live and clears the setup's pointers.
 */
#include "tests/battle/BattleHarness.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "core/Stream.h"
#include "platform/headless/Headless.h"
#include "tests/support/ArmyCounts.h"
#include "world/GameRandom.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

namespace BattleHarness {

namespace {

// The folder with a trailing slash; its c_str() is what SetDataDirOverride receives, so the string
// lives here from mounting until unmounting.
std::string s_dataFolder;

} // namespace

bool MountUnits(const std::string& folder)
{
    s_dataFolder = folder;
    // Only a non-empty folder gets the slash, so "data" becomes "data/" and an empty folder stays
    // empty.
    if (!s_dataFolder.empty() && s_dataFolder.back() != '/')
        s_dataFolder += '/';
    Plat::SetDataDirOverride(s_dataFolder.c_str());
    // When InitGeneric fails, the path table and the unit database are not loaded.
    if (!CResourceMgr::InitGeneric())
        return false;
    CPathMgr::Init();
    CUnitMgr::Load();
    return true;
}

bool MountData(const std::string& folder)
{
    // Short-circuits: the rules load only after the units mounted and at least one unit type
    // exists.
    return MountUnits(folder) && CUnitMgr::GetCount() > 0 && g_battleRules.Load();
}

// Releases in reverse order of mounting and clears the data-folder override.
void UnmountData()
{
    CUnitMgr::Release();
    CResourceMgr::DoneGeneric();
    Plat::SetDataDirOverride(nullptr);
}

// Gives one line per outcome, for example "end 1 rounds 12 seed 42 attackers 20 0 defenders 0 0",
// with the castle values added only for sieges.
std::string Outcome::Describe() const
{
    std::string s;
    auto number = [&s](const char* label, int64_t n) {
        s += label;
        s += std::to_string(n);
    };
    number("end ", endState);
    number(" rounds ", rounds);
    if (stoppedByGuard)
        s += " (guard)";
    number(" seed ", seed);
    s += " attackers";
    for (int32_t n : attackerCounts)
        number(" ", n);
    s += " defenders";
    for (int32_t n : defenderCounts)
        number(" ", n);
    if (!castle.empty()) {
        s += " castle";
        for (int32_t n : castle)
            number(" ", n);
    }
    return s;
}

CHeadlessBattle::CHeadlessBattle() = default;

CHeadlessBattle::~CHeadlessBattle()
{
    // Ends the battle while it runs, or while g_attackerArmy still points into this object, so no
    // global keeps pointing into the members destroyed here.
    if (IsBattleRunning() || g_attackerArmy == &m_attacker.army)
        EndBattle();
    // The setup's pointers lead to members, so they are cleared before BattleSetup's own
    // destructor runs.
    m_setup.attacker = nullptr;
    m_setup.defender = nullptr;
    m_setup.castle = nullptr;
}

bool CHeadlessBattle::AddSquad(bool attackerSide, const char* unitType, int32_t count)
{
    // Returns false for an unknown type before any squad is built.
    CUnitType* type = CUnitMgr::FindByName(unitType);
    if (!type)
        return false;
    CSquad squad;
    squad.SetUnitType(type);
    squad.AddUnits(count);
    // The squad is copied into the side's template army; the local one goes out of scope.
    return (attackerSide ? attackers : defenders).AddSquadCopy(squad);
}

void CHeadlessBattle::UseSiege(const CCastle& castle)
{
    // Shown code never clears m_siege, so every later run is a siege over a fresh copy of this
    // castle.
    m_siege = true;
    m_castleTemplate = castle;
}

void CHeadlessBattle::Prepare(const CArmy& attackerArmy, const CArmy& defenderArmy, const CCastle& castle)
{
    // The templates are copied into the players on every run, so a battle never changes the
    // templates.
    m_attacker.army.Assign(attackerArmy);
    m_defender.army.Assign(defenderArmy);
    m_castle = castle;
    m_setup.silent = silent;
    m_setup.difficulty = difficulty;
    m_setup.fieldKind = m_siege ? kSiegeField : kOpenField;
    m_setup.attacker = &m_attacker;
    m_setup.defender = &m_defender;
    m_setup.attackerControl = attackerControl;
    m_setup.defenderControl = defenderControl;
    m_setup.obstacleSeed = obstacleSeed;
    // Only a siege gets a castle, and ownsRecords stays 0 because every record is a member of this
    // object.
    m_setup.castle = m_siege ? &m_castle : nullptr;
    m_setup.ownsRecords = 0;
}

Outcome CHeadlessBattle::Finish()
{
    Outcome o;
    // End state, rounds, the guard's stop and the seed are read before EndBattle tears the battle
    // down.
    o.endState = g_battleEndState;
    o.rounds = g_battleRound;
    o.stoppedByGuard = BattleStoppedByRoundGuard();
    o.seed = GetGameRandomSeed();
    EndBattle();
    // The army counts are read after EndBattle, from the players' armies.
    o.attackerCounts = TestSupport::ArmyCounts(m_attacker.army);
    o.defenderCounts = TestSupport::ArmyCounts(m_defender.army);
    if (m_siege) {
        // Segments first, then gate, catapults and condition, in the order Outcome::castle
        // documents.
        for (uint8_t s : m_castle.segments)
            o.castle.push_back(s);
        o.castle.push_back(m_castle.gate);
        o.castle.push_back(m_castle.catapults);
        o.castle.push_back(m_castle.condition);
    }
    return o;
}

Outcome CHeadlessBattle::Run(uint32_t seed)
{
    Begin(seed);
    RunBattle();
    return Finish();
}

void CHeadlessBattle::Begin(uint32_t seed)
{
    // The order matters: setup first, then the seed and the round limit, then the start, then the
    // deployment.
    Prepare(attackers, defenders, m_castleTemplate);
    SetGameRandomSeed(seed);
    SetBattleRoundLimit(roundLimit);
    StartBattle(m_setup);
    RunDeployment();
}

Outcome CHeadlessBattle::RunStoredAndResumed(uint32_t seed, int32_t rounds, bool* loaded)
{
    Begin(seed);
    // The round limit is lowered to the stop point; if the battle ends before the guard stops it,
    // the normal limit comes back and loaded reports false.
    SetBattleRoundLimit(rounds);
    RunBattle();
    if (!BattleStoppedByRoundGuard()) { // over before the stop
        SetBattleRoundLimit(roundLimit);
        if (loaded)
            *loaded = false;
        return Finish();
    }
    // When the guard stopped the battle, it is stored and rebuilt; it resumes only when the load
    // succeeded, and Finish runs in either case.
    const bool ok = StoreAndReload();
    if (loaded)
        *loaded = ok;
    if (ok)
        ResumeBattle();
    return Finish();
}

bool CHeadlessBattle::StoreAndReload()
{
    // A sizing pass measures the stream, so the writer fills a buffer of exactly that size.
    CStreamSizer sizer;
    SerializeBattle(sizer);
    std::vector<uint8_t> bytes(sizer.Size());
    CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
    SerializeBattle(writer);
    // The seed, the armies and the castle are copied before EndBattle, and the rebuild starts from
    // these copies.
    const uint32_t kept = GetGameRandomSeed();
    const CArmy attackerArmy(m_attacker.army), defenderArmy(m_defender.army);
    const CCastle castle = m_castle;
    EndBattle();

    Prepare(attackerArmy, defenderArmy, castle);
    SetBattleRoundLimit(roundLimit);
    StartBattle(m_setup);
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    const bool ok = SerializeBattle(reader);
    // Putting the kept seed back after the load undoes whatever StartBattle or the load did to the
    // generator.
    SetGameRandomSeed(kept);
    return ok;
}

bool AddSixAgainstSix(CHeadlessBattle& battle)
{
    const char* attackers[] = {"Pikeman", "Swordsman", "Archer", "Knight", "Crossbowman", "Pikeman"};
    const int32_t attackerCounts[] = {20, 14, 12, 6, 10, 16};
    const char* defenders[] = {"Swordsman", "Pikeman", "Crossbowman", "Archer", "Knight", "Pikeman"};
    const int32_t defenderCounts[] = {15, 18, 10, 12, 7, 14};
    // Stops at the first unknown type; squads already added stay in the templates.
    for (int32_t i = 0; i < 6; ++i)
        if (!battle.AddSquad(true, attackers[i], attackerCounts[i]) ||
            !battle.AddSquad(false, defenders[i], defenderCounts[i]))
            return false;
    return true;
}

CCastle FullCastle()
{
    CCastle castle;
    castle.moat = 1;
    castle.fortifiedWalls = 1;
    castle.catapults = 4;
    // The gate and every wall segment are set to their full fortified strengths, narrowed to a
    // byte.
    castle.gate = uint8_t(CCastle::FullGateStrength());
    for (uint8_t& s : castle.segments)
        s = uint8_t(CCastle::FullFortWallStrength());
    castle.condition = 100;
    return castle;
}

} // namespace BattleHarness
