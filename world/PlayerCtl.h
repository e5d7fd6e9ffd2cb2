#pragma once
// The player controller as the world records call it: the strategic library (not built
// yet) derives the human and computer controllers and registers their factory.

#include <cstdint>

#include "world/ReportList.h"

class CPlayer;
class CProvince;

class CPlayerCtl {
public:
    explicit CPlayerCtl(CPlayer* player) : m_player(player) {}
    virtual ~CPlayerCtl() = default;
    CPlayerCtl(const CPlayerCtl&) = delete;
    CPlayerCtl& operator=(const CPlayerCtl&) = delete;

    virtual bool IsHuman() const = 0;
    // A level-up is pending for the hero of this controller's player: the hero's level
    // follows its experience.
    virtual void ApplyLevel();

    // Castle completions; the human controller adds its messages. A built castle earns the
    // hero the map rules' construction experience.
    virtual void OnCastleBuilt(CProvince* province);
    virtual void OnCastleCompleted(CProvince* province) { (void)province; }
    virtual void OnMarketBuilt(CProvince* province) { (void)province; }
    virtual void OnBankBuilt(CProvince* province) { (void)province; }
    virtual void OnMetalMineBuilt(CProvince* province) { (void)province; }
    virtual void OnStoneMineBuilt(CProvince* province) { (void)province; }

    CPlayer* GetPlayer() const { return m_player; }
    CReportList& GetReports() { return m_reports; }
    const CReportList& GetReports() const { return m_reports; }

private:
    CPlayer* m_player;
    CReportList m_reports; // this turn's reports
};

// The strategic library registers how controllers are made; without it none is made.
using PlayerCtlFactory = CPlayerCtl* (*)(CPlayer* player, bool human);
void SetPlayerCtlFactory(PlayerCtlFactory factory); // null unregisters
CPlayerCtl* CreatePlayerCtl(CPlayer* player, bool human); // null without a factory
