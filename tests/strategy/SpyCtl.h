#pragma once
// A controller that writes every turn step into one shared log ("p1.begin") and runs the
// base's step; its main phase runs a test's action first.

#include <functional>
#include <string>
#include <vector>

#include "strategy/PlayerCtl.h"
#include "world/Player.h"

namespace StrategyTest {

inline std::vector<std::string> g_log;

// "prefix" followed by the number, built by appending (the optimiser warns falsely about the
// overlap of a literal + string temporary).
inline std::string Named(const char* prefix, long long value)
{
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}

class SpyCtl : public CPlayerCtl {
public:
    SpyCtl(CPlayer* player, bool human) : CPlayerCtl(player), m_human(human) {}
    ~SpyCtl() override { Log("deleted"); }

    // Puts a spy in the player's place; the player's human flag follows.
    static SpyCtl* Install(CPlayer& player, bool human)
    {
        player.human = human ? 1 : 0;
        SpyCtl* spy = new SpyCtl(&player, human);
        player.SetController(spy);
        return spy;
    }

    bool IsHuman() const override { return m_human; }
    void OnSelectProvince(uint8_t) override {}
    void OnTapProvince(uint8_t) override {}
    void OnMapCommand(int32_t code) override { Log(Named("map", code)); }
    void OnMenuCommand(int32_t code) override { Log(Named("menu", code)); }
    void RequestEndTurn() override { m_endRequested = true; }
    bool IsTurnRunning() const override { return prepared != 0 && !m_endRequested; }
    bool OnDiplomacyProposal(int32_t, CPlayer*) override { return false; }
    void OnDiplomacyAccepted(int32_t, int32_t, CPlayer*) override {}
    void OnDiplomacyDeclined(int32_t, CPlayer*) override {}
    void OnDefenceResult(bool won, CPlayer*, CProvince*, const CArmy&, const CArmy&, int32_t e) override
    {
        Log(Named(won ? "defended e" : "lost e", e));
    }

    void OnProvinceAttacked(CArmy* attackers, CProvince* province, uint8_t& giveUp, uint8_t& quick) override
    {
        Log(Named("attacked quick", quick));
        CPlayerCtl::OnProvinceAttacked(attackers, province, giveUp, quick);
    }
    void OnGameStart() override
    {
        Log("start");
        CPlayerCtl::OnGameStart();
    }
    void BeginTurn() override
    {
        Log("begin");
        m_endRequested = false;
        CPlayerCtl::BeginTurn();
    }
    void AdvanceProvinceTasks() override
    {
        Log("advance");
        CPlayerCtl::AdvanceProvinceTasks();
    }
    bool PrepareTurn() override
    {
        Log("prepare");
        CPlayerCtl::PrepareTurn();
        if (onPrepare)
            onPrepare();
        return true;
    }
    bool PlayTurn() override
    {
        Log("play");
        CPlayerCtl::PlayTurn();
        if (onPrepare)
            onPrepare();
        return true;
    }
    void EndTurn() override
    {
        Log("end");
        CPlayerCtl::EndTurn();
    }

    void Log(const std::string& step) const
    {
        std::string entry = Named("p", GetPlayer()->id);
        entry += '.';
        entry += step;
        g_log.push_back(entry);
    }

    std::function<void()> onPrepare;

private:
    bool m_human;
    bool m_endRequested = false;
};

} // namespace StrategyTest
