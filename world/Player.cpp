/*
 * Keeps a player record in its working form and converts it to and from the compact saved form
 * that the mission carries. PrepareSave copies army counts, skills, hero value and a clamped
 * treasury into the saved fields, and RestoreAfterLoad rebuilds them and then makes a fresh
 * controller. Serialize writes the rest of a save in a fixed order. The record owns its
 * controller, and every replacement goes through SetController.
 */
#include "world/Player.h"

#include "core/Stream.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/PlayerCtlBase.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

bool RebuildArmyFromNames(CArmy& army, const CStringArray& names, const CGrowArray<int32_t>* counts)
{
    army.Clear();
    for (int32_t i = 0; i < names.GetSize(); ++i) {
        CSquad squad;
        if (!squad.SetUnitType(CUnitMgr::FindByName(names[i]))) {
            army.Clear();
            return false;
        }
        // A null counts array, or one shorter than the names, gives those squads a count of 0.
        int32_t count = (counts && i < counts->GetSize()) ? (*counts)[i] : 0;
        squad.count = count < 0 ? 0 : count;
        if (!army.AddSquadCopy(squad)) {
            army.Clear();
            return false;
        }
    }
    return true;
}

CPlayer::CPlayer()
{
    hero.owner = this;
}

CPlayer::~CPlayer()
{
    delete m_controller;
}

void CPlayer::Assign(const CPlayer& other)
{
    if (this == &other)
        return;
    id = other.id;
    capital = other.capital;
    for (int i = 0; i < 3; ++i)
        savedSkills[i] = other.savedSkills[i];
    computer = other.computer;
    savedHeroValue = other.savedHeroValue;
    unitTypes.Assign(other.unitTypes);
    army.Assign(other.army);
    name = other.name;
    hero.Assign(other.hero);
    // Points the copied hero back at this record rather than at other.
    hero.owner = this;
    human = other.human;
    treasury.Assign(other.treasury);
    colour = other.colour;
    trait = other.trait;
}

void CPlayer::SetController(CPlayerCtlBase* controller)
{
    // Without this check, handing in the current controller would delete the controller that is
    // still held.
    if (controller == m_controller)
        return;
    CPlayerCtlBase* old = m_controller;
    // The new controller is installed before the old one is deleted.
    m_controller = controller;
    delete old;
}

void CPlayer::SetHuman(uint8_t flag)
{
    human = flag;
    // Without a world only the flag changes, and no controller is made or removed.
    if (!g_world)
        return;
    // A controller that is already of the requested kind is kept.
    if (m_controller && m_controller->IsHuman() == (flag != 0))
        return;
    DeleteController();
    SetController(CreatePlayerCtl(this, flag != 0));
}

void CPlayer::AddIncome(const CResourceSet& income)
{
    stats.taxes.Add(income);
    treasury.Add(income);
}

void CPlayer::Spend(const CResourceSet& cost)
{
    stats.spent.Add(cost);
    treasury.Subtract(cost);
}

int32_t CPlayer::GetTrait(uint8_t span) const
{
    // Example with span 100: trait 255 gives 25500/255 - 50 = 50, trait 0 gives -50, and trait 128
    // gives 12800/255 - 50 = 0.
    return int32_t(trait) * span / 255 - span / 2;
}

void CPlayer::UpdateTrait()
{
    const int32_t b = hero.battle;
    const int32_t u = hero.builder;
    // Examples: battle 10 and builder 5 give 128 + 5*128/10 = 192, while battle 5 and builder 10
    // give 128 - 64 = 64.
    const int32_t m = b > u ? b : u;
    // Both skills 0 (only damaged data has that) count as equal skills.
    trait = m == 0 ? uint8_t(128) : uint8_t(128 + (b - u) * 128 / m);
}

bool CPlayer::PrepareSave()
{
    army.SaveCounts(unitTypes.GetSize());
    savedSkills[0] = hero.battle;
    savedSkills[1] = hero.builder;
    savedSkills[2] = hero.stealth;
    savedHeroValue = hero.heroValue;
    // Positions that the treasury lacks save as 0, and an amount of 70000 saves as 65535.
    for (int32_t i = 0; i < savedTreasury.GetSize(); ++i) {
        const int32_t amount = i < treasury.GetSize() ? treasury[i] : 0;
        savedTreasury[i] = uint16_t(amount < 0 ? 0 : amount > 0xFFFF ? 0xFFFF : amount);
    }
    return true;
}

bool CPlayer::RestoreAfterLoad()
{
    // The colour is always reset to the player's id.
    colour = id;
    const bool armyBuilt = RebuildArmyFromNames(army, unitTypes, &army.savedCounts);
    hero.battle = CHero::CapSkill(savedSkills[0]);
    hero.builder = CHero::CapSkill(savedSkills[1]);
    hero.stealth = CHero::CapSkill(savedSkills[2]);
    hero.heroValue = savedHeroValue;
    UpdateTrait();
    const CommonRules& common = CMapRules::Common();
    // The standing comes from the map rules as they are loaded now, not from the saved form.
    const FractionValue& start = hero.heroValue == 2 ? common.secondStartStanding : common.startStanding;
    hero.standing.whole = start.whole;
    hero.standing.fraction = start.fraction;
    armyLocation = capital;
    if (hero.name.IsEmpty())
        hero.name = name;
    treasury.SetSize(savedTreasury.GetSize());
    for (int32_t i = 0; i < savedTreasury.GetSize(); ++i)
        treasury[i] = savedTreasury[i];
    DeleteController();
    // Any nonzero computer value, including the selectable forms, makes the player a computer
    // player.
    human = computer ? 0 : 1;
    SetController(CreatePlayerCtl(this, human != 0));
    // Hero, treasury and controller are restored even when the army could not be rebuilt.
    return armyBuilt;
}

void CPlayer::Serialize(CStream& stream)
{
    // Loading reads the same calls in the same order as storing writes them, so every field's
    // position here is part of the save format.
    stream.SerializeShort(&armyLocation);
    stream.SerializeString(&name);
    stream.SerializeByte(&taxRate);
    stream.SerializeByte(&capital);
    stream.SerializeByte(&colour);
    stream.SerializeByte(&human);
    stats.SerializeSized(stream);
    army.SerializeRecruits(stream);
    const bool loading = !stream.IsStoring();
    if (loading && !stream.HasError()) {
        // Runs only once human has been read, so the controller matches the saved flag.
        SetHuman(human);
        // Hero names are saved nowhere and the mission text only names players that have
        // no name yet, so the hero of a loaded game goes by its player's name.
        if (hero.name.IsEmpty())
            hero.name = name;
    }
    hero.Serialize(stream);
    // Recomputed after the hero's skills have come from the stream.
    UpdateTrait();
    uint32_t hasController = m_controller ? 1 : 0;
    stream.SerializeDword(&hasController);
    // A player saved without a controller loses the one that SetHuman made above.
    if (loading && !stream.HasError() && hasController == 0)
        DeleteController();
}
