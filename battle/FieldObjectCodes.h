#pragma once
// Type ids and animation codes of the objects of the field (squads and missiles: world).

#include <cstdint>

constexpr uint32_t kTypeTrebuchet = 0x2002;
constexpr uint32_t kTypeCatapult = 0x2003;
constexpr uint32_t kTypeObstacle = 0x2004;
constexpr uint32_t kTypeTower = 0x2006;
constexpr uint32_t kTypeGates = 0x2007;
constexpr uint32_t kTypeBridge = 0x2008;
constexpr uint32_t kTypeWall = 0x2100;
constexpr uint32_t kTypeFortWall = 0x2200;

// Low byte the animation, high byte the sound (kAnimStand, kAnimHit and kAnimDestroyed:
// world/BattleObject.h).
constexpr uint16_t kAnimEngineShotStart = 514;
constexpr uint16_t kAnimEngineShotEnd = 771;
constexpr uint16_t kAnimDamagedLook = 1542;
constexpr uint16_t kAnimBridgeRaised = 1799;
