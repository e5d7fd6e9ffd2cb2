#pragma once
// A player of the world. Only what the castle records read so far (its hero and its
// controller); the rest of the record comes with the world container.

#include <cstdint>

#include "core/CString.h"
#include "world/Hero.h"

class CPlayerCtl;

class CPlayer {
public:
    CPlayer() { hero.owner = this; }
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // Replaces the controller (the old one is deleted); null takes the player out of the game.
    void SetController(CPlayerCtl* controller);
    CPlayerCtl* GetController() const { return m_controller; }

    uint8_t id = 0;
    CString name;
    CHero hero;
    uint8_t human = 0;

private:
    CPlayerCtl* m_controller = nullptr; // owned
};
