#include "world/Player.h"

#include "world/PlayerCtl.h"

CPlayer::~CPlayer()
{
    delete m_controller;
}

void CPlayer::SetController(CPlayerCtl* controller)
{
    if (controller == m_controller)
        return;
    CPlayerCtl* old = m_controller;
    m_controller = controller;
    delete old;
}
