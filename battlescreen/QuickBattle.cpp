/*
 * Runs one battle with no screen. The constructor loads the battle rules and the destructor
 * unloads them. Run empties the hook slots, then starts the set-up or resumes the restored battle,
 * and calls the completion delegate before EndBattle tears the battle down. The close refusal is
 * connected by each ReleaseHooks call and stays connected until destruction.
 */
#include "battlescreen/QuickBattle.h"

#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "core/DeviceMgr.h"

CQuickBattle::CQuickBattle()
{
    g_battleRules.Load();
}

CQuickBattle::~CQuickBattle()
{
    ReleaseHooks();
    g_battleRules.Unload();
    if (m_close.IsConnected())
        CloseSignal.Disconnect(m_close);
    ReleaseDelegate(completion);
}

void CQuickBattle::ReleaseHooks()
{
    if (m_close.IsConnected())
        CloseSignal.Disconnect(m_close);
    CloseSignal.ConnectMember(this, &CQuickBattle::OnCloseRequest, m_close);
    ReleaseBattleHooks();
    ReleaseDelegate(g_onBattleInputMode);
}

int CQuickBattle::OnCloseRequest(uint8_t* allow)
{
    if (allow)
        *allow = 0;
    return 0;
}

void CQuickBattle::Run(uint8_t resume)
{
    ReleaseHooks();
    m_resume = resume;
    if (resume) {
        ResumeBattle();
    } else if (m_setup) {
        // A human side would wait for input that never comes without a screen.
        const int32_t attacker = m_setup->attackerControl, defender = m_setup->defenderControl;
        // Human control becomes quick computer only for StartBattle. The set-up gets its own
        // values back right after, so the caller still reads its own choices once Run returns.
        if (attacker == kSideHuman)
            m_setup->attackerControl = kSideQuickComputer;
        if (defender == kSideHuman)
            m_setup->defenderControl = kSideQuickComputer;
        StartBattle(*m_setup);
        m_setup->attackerControl = attacker;
        m_setup->defenderControl = defender;
        RunDeployment();
        RunBattle();
    }
    InvokeDelegate(completion);
    EndBattle();
}
