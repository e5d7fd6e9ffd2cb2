#pragma once
// A battle view for tests: binds the thirteen view hooks and the screen's frame pump, hands
// out view keys and values, records what it is sent, and ends every queued animation on the
// next engine frame (through FrameDelegate, on the headless back end's virtual clock). A
// frame limit aborts the battle, so no test can hang in a wait.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleUiHooks.h"
#include "core/Core.h"
#include "core/Delegate.h"
#include "world/BattleEvent.h"

class CFakeBattleView {
public:
    struct Added {
        void* object;
        uint32_t typeId;
        std::string path;
        int32_t x, y;
        bool pointUnset;
        uint8_t attacker;
        uint8_t visible;
        void* key;
    };
    struct Animated {
        void* key;
        uint32_t typeId;
        uint16_t code;
        int16_t mode;
        int32_t startFrame;
    };

    explicit CFakeBattleView(int32_t frameLimit = 100000) : m_frameLimit(frameLimit) { Bind(); }
    ~CFakeBattleView() { Unbind(); }
    CFakeBattleView(const CFakeBattleView&) = delete;
    CFakeBattleView& operator=(const CFakeBattleView&) = delete;

    // Binds again after a silent set-up or EndBattle released the hooks.
    void Bind()
    {
        BindEventDelegate(g_onBattleObjectAdded, this, &CFakeBattleView::OnAdded);
        BindEventDelegate(g_onBattleObjectRemoved, this, &CFakeBattleView::OnRemoved);
        BindEventDelegate(g_onBattleObjectShown, this, &CFakeBattleView::OnShown);
        BindEventDelegate(g_onBattleObjectAnimate, this, &CFakeBattleView::OnAnimate);
        BindEventDelegate(g_onBattleObjectMoved, this, &CFakeBattleView::OnMoved);
        BindEventDelegate(g_onBattleCellsRedraw, this, &CFakeBattleView::OnCellsRedraw);
        BindEventDelegate(g_onBattleCursor, this, &CFakeBattleView::OnCursor);
        BindEventDelegate(g_onBattleObjectRedraw, this, &CFakeBattleView::OnRedraw);
        BindEventDelegate(g_onBattleSideHighlight, this, &CFakeBattleView::OnHighlight);
        BindEventDelegate(g_onBattleMarkersChanged, this, &CFakeBattleView::OnMarkersChanged);
        BindEventDelegate(g_onBattleMarkersCleared, this, &CFakeBattleView::OnMarkersCleared);
        BindEventDelegate(g_onBattleCaption, this, &CFakeBattleView::OnCaption);
        BindEventDelegate(g_onBattleInputMode, this, &CFakeBattleView::OnInputMode);
        // The screen's own hooks that a test view needs: the pump and the hit counts.
        BindEventDelegate(g_onBattlePumpFrame, this, &CFakeBattleView::OnPump);
        BindEventDelegate(g_onSquadHit, this, &CFakeBattleView::OnSquadHit);
        BindEventDelegate(FrameDelegate, this, &CFakeBattleView::OnFrame);
    }

    void Unbind()
    {
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleInputMode);
        ReleaseDelegate(FrameDelegate);
    }

    // Every event in order, one line each, for sequence checks.
    std::vector<std::string> log;
    std::vector<Added> added;
    std::vector<Animated> animated;
    int32_t frames = 0;
    bool frameLimitHit = false;
    // Runs once per frame before the queue is drained (to deliver scripted input).
    void (*onFrame)(CFakeBattleView&) = nullptr;
    void* context = nullptr;

    int32_t CountLog(const std::string& prefix) const
    {
        int32_t n = 0;
        for (const std::string& line : log)
            if (line.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }

    static int32_t KeyNumber(void* key) { return int32_t(reinterpret_cast<uintptr_t>(key)); }

private:
    void OnAdded(BattleViewRecord& record)
    {
        void* key = reinterpret_cast<void*>(uintptr_t(++m_nextKey));
        record.viewKey = key;
        record.viewValue = int16_t(8 + m_nextKey % 4);
        added.push_back({record.object, record.typeId, record.path.GetText(), record.point.GetX(),
                         record.point.GetY(), Coord::IsUnset(record.point.RawX()), record.attacker, record.visible,
                         key});
        log.push_back("added " + std::to_string(record.typeId) + " " + std::to_string(KeyNumber(key)));
    }
    void OnRemoved(void* key) { log.push_back("removed " + std::to_string(KeyNumber(key))); }
    void OnShown(void* key, uint8_t visible)
    {
        log.push_back("shown " + std::to_string(KeyNumber(key)) + " " + std::to_string(visible));
    }
    void OnAnimate(const BattleEvent& event)
    {
        animated.push_back({event.viewKey, event.typeId, event.code, event.mode, event.startFrame});
        log.push_back("animate " + std::to_string(KeyNumber(event.viewKey)) + " " + std::to_string(event.code));
    }
    void OnMoved(void* key, Point) { log.push_back("moved " + std::to_string(KeyNumber(key))); }
    void OnCellsRedraw() { log.push_back("cells"); }
    void OnCursor(void* key) { log.push_back("cursor " + std::to_string(KeyNumber(key))); }
    void OnRedraw(void* key, uint8_t marker)
    {
        log.push_back("redraw " + std::to_string(KeyNumber(key)) + " " + std::to_string(marker));
    }
    void OnHighlight(void* key, uint16_t mask)
    {
        log.push_back("highlight " + std::to_string(KeyNumber(key)) + " " + std::to_string(mask));
    }
    void OnMarkersChanged(CCellMarkList*) { log.push_back("markers"); }
    void OnMarkersCleared() { log.push_back("markers cleared"); }
    void OnCaption(const CString& text) { log.push_back(std::string("caption ") + text.GetText()); }
    void OnInputMode(int32_t mode) { log.push_back("input " + std::to_string(mode)); }
    void OnSquadHit(void* key, int32_t units)
    {
        log.push_back("hit " + std::to_string(KeyNumber(key)) + " " + std::to_string(units));
    }
    void OnPump() { CoreFrame(); }

    void OnFrame()
    {
        ++frames;
        if (frames > m_frameLimit) {
            frameLimitHit = true;
            g_battleAborted = 1;
        }
        if (onFrame)
            onFrame(*this);
        // Every animation sent so far has played by now.
        while (g_battleAnimQueue.GetSize() > 0)
            RemoveQueuedAnimation(g_battleAnimQueue[g_battleAnimQueue.GetSize() - 1]);
    }

    int32_t m_frameLimit;
    int32_t m_nextKey = 0;
};
