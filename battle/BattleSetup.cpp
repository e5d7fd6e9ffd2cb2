/*
 * Releases the set-up record; the destructor calls Release, so owned players and castle are freed
 * however the record goes.
 */
#include "battle/BattleSetup.h"

#include "world/Castle.h"
#include "world/Player.h"

BattleSetup::~BattleSetup()
{
    Release();
}

void BattleSetup::Release()
{
    if (ownsRecords) {
        delete attacker;
        delete defender;
        delete castle;
    }
    attacker = nullptr;
    defender = nullptr;
    castle = nullptr;
}
