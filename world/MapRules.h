#pragma once
// The numbers that govern the strategic game, read from "/Rules/Map/map" at every mission
// start and load, and the formulas built on them: hero levels, tax bands, the market's
// exchange rate, covert-operation chances and rewards, experience and revolt chances.
//
// Every formula works in signed 32-bit results with divisions truncating toward zero and
// each product formed before its division; products are held wide so that numbers from
// content cannot overflow.

#include <cstddef>
#include <cstdint>

#include "core/GrowArray.h"
#include "world/FractionValue.h"
#include "world/ResourceSet.h"

class CArmy;
class CHero;
class CPlayer;
class CProvince;
class CSquad;
class CTextReader;

struct CastleRules {
    CastleRules();

    int32_t castleGold = 5;
    int32_t bankGold = 5;
    int32_t thirdValue = 7;
    int32_t fourthValue = 5;
    uint8_t catapultLimit = 2; // two more in the owner's capital
    uint8_t sixthValue = 4;
    int32_t constructionExperience = 250;
    int32_t commandExperience = 50;
    CResourceSet castleCost;
    CResourceSet moatCost;
    CResourceSet catapultCost;
    CResourceSet fortWallsCost;
    CResourceSet marketCost;
    CResourceSet tavernCost;
    CResourceSet bankCost;
    CResourceSet guildCost[4]; // by guild level 0, 1, 2, 3 or more
    CResourceSet metalMineCost;
    CResourceSet stoneMineCost;
    CResourceSet metalMineIncome;
    CResourceSet stoneMineIncome;
    FractionValue fortWallsStanding;
    // Construction times in turns; fixed, not read.
    uint8_t castleTime = 2;
    uint8_t completionTime = 2;
    uint8_t buildingTime = 1;
    uint8_t moatTime = 1;
    uint8_t catapultTime = 1;
    uint8_t fortWallsTime = 1;
};

struct TradingRules {
    int32_t values[3] = {300, 10, 10};
};

struct OperationRules {
    OperationRules();

    CResourceSet scoutCost;
    int32_t scoutCastleFactor = 0;
    int32_t scoutChanceBase = 0;
    int32_t scoutChancePerStealth = 0;
    int32_t scoutProvinceDivisor = 0;
    CResourceSet deceaseCost; // per raider
    int32_t deceaseMoves = 0;
    int32_t deceaseKillPercent = 0;
    int32_t deceaseLimitPerStealth = 0;
    int32_t deceaseChanceBase = 0;
    int32_t deceaseChancePerStealth = 0;
    int32_t deceaseProvinceDivisor = 0;
    int32_t deceaseRaiders = 0;
    FractionValue deceaseStanding;
    int32_t deceaseRewardStep = 0;
    int32_t deceaseRewardRate = 0; // tenths
    int32_t deceaseRewardDecrement = 0;
    CResourceSet robberyCost; // per raider
    int32_t robberyMoves = 0;
    int32_t theftGoldPercent = 0;
    int32_t robberyChanceBase = 0;
    int32_t robberyChancePerStealth = 0;
    int32_t robberyProvinceDivisor = 0;
    int32_t robberyRaiders = 0;
    FractionValue theftStanding;
    int32_t theftFactor = 0; // tenths
    int32_t theftLimit = 0;
};

struct BattleRules {
    BattleRules();

    int32_t experienceBase = 0;
    int32_t experienceFactor = 0;
    int32_t catapultExperience = 0;
    int32_t moatExperience = 0;
    int32_t fortWallsExperience = 0;
    CResourceSet attackCost;
    int32_t captureExperience = 0;
    int32_t undefendedCaptureExperience = 0;
};

struct CommonRules {
    FractionValue startStanding;
    FractionValue secondStartStanding; // heroes whose hero value is 2
};

// Level of a hero with this much experience: 1 below 250, then one more at each doubling.
int32_t LevelFromExperience(int32_t experience);


class CMapRules {
public:
    static CastleRules& Castle();
    static TradingRules& Trading();
    static OperationRules& Operations();
    static BattleRules& Battle();
    static CommonRules& Common();

    // Reads the rules text. False when it or one of its sections is missing; the values read
    // before stay. Reseeds the shared random generator once [common] is read.
    static bool Load();
    // A count, then up to that many "kkkk N" lines; a line under 6 characters ends the list.
    static void ReadAmounts(CTextReader& reader, CResourceSet& set);
    // "W.F", F in hundredths as written; a line without a point changes nothing.
    static void ReadPair(CTextReader& reader, FractionValue& standing);

    static int32_t GetTaxBand(uint8_t taxRate);
    static int32_t GetTaxBandRate(int32_t band);
    static int32_t GetTaxBandBonus(int32_t band);
    static int32_t GetTaxBandPenalty(int32_t band);
    static void ApplyTaxBand(int32_t band, CHero& hero);

    // What the player's market gives for 10 of resource i: a = 10, b of resource j. False
    // (a = 10, b = 0) for a player whose provinces produce nothing, or bad positions.
    static bool GetExchangeRate(const CPlayer& player, int32_t i, int32_t j, int32_t& a, int32_t& b);
    static int32_t GetRecruitQuantity(const CHero* hero, const CSquad& squad);

    static CResourceSet GetScoutCost(const CProvince& province);
    static int32_t GetScoutChance(const CHero& actor, const CHero& target);
    static int16_t GetRobberyMaxRaiders(const CHero& hero);
    static int32_t GetRobberyChance(const CHero& actor, const CHero& target);
    static int32_t GetTheftAmount(int32_t value);
    static int32_t GetDeceaseChance(const CHero& actor, const CHero& target, const CProvince& province);
    static int32_t GetDeceaseEffect(int32_t force);

    static int16_t GetConstructionExperience();
    static int32_t GetCommandExperience();
    static int16_t GetBattleExperience(int32_t ownBefore, int32_t enemyBefore, int32_t ownAfter,
                                       int32_t enemyAfter, bool won, const CProvince& province);

    // The province graph must hold the distances from the player's capital.
    static int32_t GetRevoltChance(const CPlayer& player, const CProvince& province);
    static int32_t GetRevoltChanceNoTransfer(const CPlayer& player, const CProvince& province, bool countArriving,
                                             bool fromArmy);
    // transfer: units taken out of the garrison, one count per recruitable unit type.
    static int32_t GetRevoltChanceWithTransfer(const CPlayer& player, const CProvince& province,
                                               const CGrowArray<int32_t>& transfer, bool countArriving,
                                               bool fromArmy);
};
