#pragma once
// The part of a player controller that the world records call: the strategic library
// derives its controllers from it and registers the factory that makes them.

#include <cstdint>

#include "world/ReportList.h"

class CPlayer;
class CProvince;

class CPlayerCtlBase {
public:
    explicit CPlayerCtlBase(CPlayer* player) : m_player(player) {}
    virtual ~CPlayerCtlBase() = default;
    CPlayerCtlBase(const CPlayerCtlBase&) = delete;
    CPlayerCtlBase& operator=(const CPlayerCtlBase&) = delete;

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
    // A construction has just changed the province's castle, before any notice of it.
    virtual void OnCastleChanged(CProvince* province) { (void)province; }

    CPlayer* GetPlayer() const { return m_player; }
    CReportList& GetReports() { return m_reports; }
    const CReportList& GetReports() const { return m_reports; }

private:
    CPlayer* m_player;
    CReportList m_reports; // what happened to the player since its previous turn
};

// The strategic library registers how controllers are made; without it none is made.
using PlayerCtlFactory = CPlayerCtlBase* (*)(CPlayer* player, bool human);
void SetPlayerCtlFactory(PlayerCtlFactory factory); // null unregisters
CPlayerCtlBase* CreatePlayerCtl(CPlayer* player, bool human); // null without a factory
