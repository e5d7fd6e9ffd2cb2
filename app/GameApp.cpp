#include "app/GameApp.h"

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/Log.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "ui/WindowMgr.h"
#include "world/HallOfFame.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"
#include "world/UnitMgr.h"

CGameApp* TheGameApp = nullptr;

namespace {

const char kAppTag[] = "TRVLAPP";

void AppLog(const char* text) { LogWrite(kAppTag, text); }

void RunIdle(CGameApp* app) { app->OnIdle(); }

} // namespace

CGameApp::~CGameApp()
{
    if (m_exitKey.IsConnected())
        KeySignal.Disconnect(m_exitKey);
}

bool CGameApp::Init()
{
    LogWrite("MAIN", "Initializing Tarnvale Application.\r\nGame ver: v1.02\r\n");
    ResetDrawHooks();
    CUnitMgr::Load();
    CSaveMgr::Init();
    CHallOfFame::Load();

    AppLog("Syncronizing preferences...");
    CSoundMgr::Enable(Prefs.SoundOn != 0);

    AppLog("Creating main screen...");
    m_exitDeadline = 0;

    BindFuncDataDelegate(FrameDelegate, this, RunIdle);
    KeySignal.ConnectMember(this, &CGameApp::OnExitKey, m_exitKey);

    AppLog("Initializing Map::CSrenarionMgr...");
    ++LogNesting;
    Map::CSrenarionMgr::Init();
    --LogNesting;

    AppLog("Creating main menu...");
    return true;
}

void CGameApp::Done()
{
    ReleaseDelegate(FrameDelegate);
    Map::CSrenarionMgr::Clear();
    CHallOfFame::Release();
    CSaveMgr::Done();
    CUnitMgr::Release();
}

void CGameApp::OnIdle()
{
    CWindowMgr::Pump();
    if (m_exitDeadline != 0 && !CDeviceMgr::IsKeyDown(int32_t(kExitKey)))
        m_exitDeadline = 0;
}

void CGameApp::OnExitKey(uint32_t code)
{
    if (code != kExitKey)
        return;
    const uint32_t now = GetTicks();
    if (m_exitDeadline == 0) {
        // 0 means unarmed: a deadline that wraps onto it moves one tick later.
        m_exitDeadline = now + kExitHoldMs;
        if (m_exitDeadline == 0)
            m_exitDeadline = 1;
        return;
    }
    // Signed distance: the comparison holds across the tick count's wrap.
    if (int32_t(now - m_exitDeadline) >= 0) {
        m_exitDeadline = 0;
        CoreRequestQuit();
    }
}
