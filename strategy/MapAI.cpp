#include "strategy/MapAI.h"

namespace CMapAI {

void Turn() {}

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

} // namespace CMapAI
