/*
 * Builds the main menu's eight items from the menu's UI node and sends each item's click to one
 * operation of the application object. All items share one click handler, which tells them apart
 * by the sender. Each show recounts the saved games before the Resume item's state is set, and the
 * hot key opens the preferences.
 */
#include "app/MainMenuWnd.h"

#include <new>

#include "app/GameApp.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "ui/UIReader.h"
#include "widgets/MenuItemWnd.h"
#include "world/SaveMgr.h"

namespace {

enum Item { kMap, kResumeGame, kBattle, kCredits, kHelp, kHallOfFame, kExit, kPreferences };

} // namespace

const char* const CMainMenuWnd::kItemNames[kItems] = {"Map",  "ResumeGame", "Battle", "Credits",
                                                      "Help", "HallOfFame", "Exit",   "Preferences"};

CMainMenuWnd::CMainMenuWnd(CWindow* parent, const CString& path) : CPanelWnd(parent, path, true)
{
    // Items are created only while the reader's position is pushed; if the push fails every item
    // stays null, and the binding loop below skips null items.
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        for (int i = 0; i < kItems; ++i)
            m_items[i] = new (std::nothrow) CMenuItemWnd(this, kItemNames[i], true);
        UIReader.PopPos();
    }
    for (CMenuItemWnd* item : m_items)
        if (item)
            BindEventDelegate(item->clickDelegate, this, &CMainMenuWnd::OnItemClick);
}

CMainMenuWnd::~CMainMenuWnd()
{
    Teardown();
    if (m_hotKey.IsConnected())
        HotKeySignal.Disconnect(m_hotKey);
}

void CMainMenuWnd::OnShow()
{
    CPanelWnd::OnShow();
    CSaveMgr::CountValid();
    // Resume is enabled only when at least one slot holds a valid saved game, using the count that
    // CountValid has just refreshed.
    if (m_items[kResumeGame])
        m_items[kResumeGame]->Enable(CSaveMgr::GetValidCount() > 0, true);
    HotKeySignal.ConnectMember(this, &CMainMenuWnd::OnHotKey, m_hotKey);
}

// Every item's click comes here; the sender tells which operation it asks for.
int CMainMenuWnd::OnItemClick(CWindow* sender, Point)
{
    int which = -1;
    // There is no break, so the last matching index wins; a sender that matches no item leaves -1,
    // which the switch ignores.
    for (int i = 0; i < kItems; ++i)
        if (m_items[i] && static_cast<CWindow*>(m_items[i]) == sender)
            which = i;
    // Exit is handled before the application pointer is checked, so quitting works even when there
    // is no application object.
    if (which == kExit) {
        CoreRequestQuit(); // no question asked
        return 0;
    }
    CGameApp* app = TheGameApp;
    if (!app)
        return 0;
    switch (which) {
    case kMap: app->NewGame(); break;
    case kResumeGame: app->ResumeGame(); break;
    case kBattle: app->TrainerBattle(); break;
    case kCredits: app->ShowCredits(); break;
    case kHelp: app->ShowIntroHelp(); break;
    case kHallOfFame: app->ShowHallOfFame(); break;
    case kPreferences: app->ShowPreferences(); break;
    default: break;
    }
    return 0;
}

void CMainMenuWnd::OnHotKey()
{
    if (TheGameApp)
        TheGameApp->ShowPreferences();
}
