#pragma once
// The map screen over a started game (the shipped packs, the first mission, one human player)
// and a player for the dialogs it opens: every frame the tapper looks at the top of the modal
// stack and, for each window that comes up there, notes its node and taps its button by
// node name (or its middle when no button is named), as a player would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TaskMgr.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/NodeChild.h"
#include "tests/support/ui/ScreenAgain.h"
#include "ui/WindowMgr.h"

namespace MapScreenTest {

using TestSupport::FindChild;
using TestSupport::NodeName;

using TestSupport::TapOn;

class CDialogTapper : public CTask {
public:
    explicit CDialogTapper(std::function<void(const std::vector<TestSupport::UiEvent>&)> play) : m_play(std::move(play)) {}

    void Update() override
    {
        // A pressed button holds the modal stack's top while the pen is down: not a window of
        // its own. Each window counts once while the stack is in use.
        const int n = CWindowMgr::ModalCount();
        std::vector<CWindow*> still;
        for (CWindow* w : m_counted)
            for (int i = 0; i < n; ++i)
                if (CWindowMgr::ModalAt(i) && CWindowMgr::ModalAt(i)->window == w)
                    still.push_back(w);
        m_counted.swap(still);
        CWindow* top = n > 0 && CWindowMgr::ModalAt(n - 1) ? CWindowMgr::ModalAt(n - 1)->window : nullptr;
        if (top == nullptr || top->GetInterface(kIdClickable) != nullptr || (!ignore.empty() && NodeName(top) == ignore))
            return;
        for (CWindow* w : m_counted)
            if (w == top)
                return;
        m_counted.push_back(top);
        seen.push_back(NodeName(top));
        if (onShown)
            onShown(top);
        if (!tap)
            return;
        CWindow* target = pick ? pick(top) : button.empty() ? top : FindChild(top, button);
        EXPECT_NE(target, nullptr) << "no " << button << " in " << seen.back();
        if (target != nullptr)
            m_play(TapOn(target));
    }
    // Forgets the windows counted so far. Call it before starting a new request from outside
    // any frame: a dialog deleted without a frame in between stays in the list, and the next
    // one may be allocated at its address and be taken for it.
    void Forget() { m_counted.clear(); }

    std::vector<std::string> seen; // the node of every window that came on top
    std::string button;            // empty: the window's middle
    bool tap = true;
    std::string ignore; // a window of this node is neither counted nor tapped
    std::function<CWindow*(CWindow*)> pick; // the window to tap, in place of the button's name
    std::function<void(CWindow*)> onShown;

private:
    std::function<void(const std::vector<TestSupport::UiEvent>&)> m_play;
    std::vector<CWindow*> m_counted;
};

// Runs a check in every frame's task step.
class CFrameWatch : public CTask {
public:
    explicit CFrameWatch(std::function<void()> f) : m_f(std::move(f)) {}
    void Update() override { m_f(); }

private:
    std::function<void()> m_f;
};

class MapScreen : public DialogTest::ShippedDialogs {
protected:
    void SetUp() override
    {
        DialogTest::ShippedDialogs::SetUp();
        SetFrameLimit(3000);
    }
    void TearDown() override
    {
        delete m_wnd;
        m_wnd = nullptr;
        m_tapper.reset();
        DialogTest::ShippedDialogs::TearDown();
    }

    // The map screen ends the game when it goes; the next screen gets a fresh one.
    void DropScreen()
    {
        if (m_wnd == nullptr)
            return;
        delete m_wnd;
        m_wnd = nullptr;
        TestSupport::ShowScreenAgain();
        if (g_world == nullptr) {
            ASSERT_TRUE(m_game->NewGame(CString(DialogTest::kMission), 1, 1));
            m_game->BindHooks();
            ASSERT_TRUE(g_world->SetCurrentPlayerIndex(0));
        }
    }

    // A new screen size: the window manager goes with every window, the map screen's too.
    void AtSize(int w, int h)
    {
        DropScreen();
        m_tapper.reset();
        UseSize(w, h);
    }

    // The screen on the whole display, the mission's map loaded, shown, in map mode (or `mode`).
    CMapWnd* MakeScreen(int32_t mode = CMapWnd::kModeMap)
    {
        DropScreen();
        m_wnd = new CMapWnd(nullptr, "/Map/MapWnd");
        const Rect& screen = Screen()->GetWindowRect();
        m_wnd->SetRect(Rect(0, 0, screen.Width() - 1, screen.Height() - 1), false);
        if (m_wnd->GetMapFrame() != nullptr) {
            EXPECT_TRUE(m_wnd->GetMapFrame()->LoadMap(CString(DialogTest::kMission)));
            m_wnd->GetMapFrame()->SetMapPalette(true);
        }
        m_wnd->Show(true, false);
        m_wnd->SetMode(mode, true);
        if (m_wnd->GetMapFrame() != nullptr)
            m_wnd->GetMapFrame()->Show(true, false);
        Settle();
        return m_wnd;
    }

    CDialogTapper& Tapper()
    {
        if (!m_tapper)
            m_tapper = std::make_unique<CDialogTapper>([this](const std::vector<TestSupport::UiEvent>& e) { Play(e); });
        return *m_tapper;
    }

    // A province of another player, or of nobody.
    CProvince* ForeignProvince(bool owned)
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner != &Human() && (p->owner != nullptr) == owned)
                return p;
        }
        return nullptr;
    }

    CMapWnd* m_wnd = nullptr;
    std::unique_ptr<CDialogTapper> m_tapper;
};

} // namespace MapScreenTest
