#pragma once
// The strategic AI of the computer players. Its turn and its notices are empty until the AI
// is built: a computer player then only collects its taxes and recruits arrive.

#include <cstdint>

namespace CMapAI {

void Turn();
void OnGameBegins();
void OnGameReleased();
void OnTurnBegins(uint8_t player);
void OnCovertOperation(uint8_t player, uint8_t target);
void OnAttack(uint8_t player, uint8_t target, uint8_t value);

} // namespace CMapAI
