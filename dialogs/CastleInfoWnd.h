#pragma once
// The castle of the selected province: its state line and a button for every operation and
// upgrade. It is not modal: the map screen keeps one, fills it on each castle request, puts
// it on the modal stack while it is shown and refreshes it after each confirmation. A button
// sends its command bit to the session (which asks for the confirmation); an upgrade that
// cannot be ordered now shows the button's hint instead.
//
// Upgrade looks: 0 available (button picture, frame, skin "CastleBtn"), 1 unavailable (the
// same with skin "CastleBtnDis"), 2 present (the "Big" icon, no frame). Only a framed button
// can be ordered, and only while the castle is idle and whole. The tavern and the guild are
// shown as the other buildings; a guild counts as present at its last level.

#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CHintTextBtn;
class CLabelWnd;
class CResourceSet;
class CRichTextWnd;
class CTextBtn;
struct CastleInfoRequest;

class CCastleInfoWnd : public CFrameWnd, public CRequestDialog {
public:
    enum Look : uint8_t { kLookAvailable = 0, kLookUnavailable = 1, kLookPresent = 2 };
    static constexpr int32_t kBuildingCount = 6;
    // The building buttons' command bits and building flags, by index.
    static const uint32_t kBuildingBits[kBuildingCount];
    static const uint8_t kBuildingFlags[kBuildingCount];

    CCastleInfoWnd(CWindow* parent, const CString& path);
    ~CCastleInfoWnd() override;

    void Fill(CastleInfoRequest* request);
    // The window again from the castle record; nothing once the game is being left.
    void Refresh();
    void ResetButtons();
    // The castle has the upgrade, or as many as it can hold: it cannot be ordered again.
    bool Has(uint32_t bit) const;
    // The look of an upgrade by what the castle has and what the current player can pay.
    void OfferUpgrade(uint32_t bit);
    void SetUpgradeLook(uint32_t bit, uint8_t look);
    bool IsIdleAndWhole() const;
    // The rules' limit, two more in a capital.
    int32_t CatapultLimit() const;
    // The picture name of an upgrade, without the "Big" of look 2; empty for no upgrade.
    CString UpgradePicture(uint32_t bit) const;

    void OnComplete(CWindow* button, Point p);
    void OnFastRepair(CWindow* button, Point p);
    void OnDemolish(CWindow* button, Point p);
    void OnMoat(CWindow* button, Point p);
    void OnCatapult(CWindow* button, Point p);
    void OnFortWalls(CWindow* button, Point p);
    void OnBuilding(CWindow* button, Point p);
    void OnExit(CWindow* button, Point p);

    CHintTextBtn* GetUpgradeButton(uint32_t bit) const;
    CRichTextWnd* GetState() const { return m_state; }
    CHintTextBtn* GetComplete() const { return m_complete; }
    CHintTextBtn* GetFastRepair() const { return m_fastRepair; }
    CHintTextBtn* GetDemolish() const { return m_demolish; }
    CTextBtn* GetExit() const { return m_exit; }
    const CastleInfoRequest* GetRequest() const { return m_request; }

private:
    // The command when the castle is idle and whole and the button framed; else its hint.
    void OrderOrHint(CWindow* button, Point p, uint32_t bit);
    // The repair of one turn by the current player's hero.
    int32_t RepairPerTurn() const;

    CastleInfoRequest* m_request = nullptr;
    CRichTextWnd* m_state = nullptr;
    CLabelWnd* m_upgradesLabel = nullptr;
    CHintTextBtn* m_complete = nullptr;
    CHintTextBtn* m_fastRepair = nullptr;
    CHintTextBtn* m_demolish = nullptr;
    CHintTextBtn* m_moat = nullptr;
    CHintTextBtn* m_catapult = nullptr;
    CHintTextBtn* m_fortWalls = nullptr;
    CGrowArray<CHintTextBtn*> m_buildings;
    CTextBtn* m_exit = nullptr;
};
