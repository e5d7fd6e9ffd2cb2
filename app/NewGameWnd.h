#pragma once
// The new game's set-up: the mission (through the scenario selection), the difficulty, the
// number of human players and the multiplayer mode, with the mission's title and a preview
// whose provinces show their owners. Run modally by the application; on Start it reads the
// choices and deletes the window.

#include <cstdint>

#include "ui/DialogWnd.h"

class CButton;
class CLabelWnd;
class CMap;
class CMiniMap;
class CRichTextView;
class CSelScenarioWnd;
class CTextBtn;
class CValueScroller;

class CNewGameWnd : public CDialogWnd {
public:
    static constexpr uint8_t kNoOwnerColour = 6;

    CNewGameWnd(CWindow* parent, const CString& path);
    ~CNewGameWnd() override;

    void OnShow() override;
    void OnHide() override;

    void UpdateFromSelection();
    int OnDifficultyChanged(CValueScroller* scroller);
    int OnHumansChanged(CValueScroller* scroller);
    int OnModeChanged(CValueScroller* scroller);
    int OnSelectMission(CWindow* button, Point p);
    int OnStart(CWindow* button, Point p);
    int OnMenu(CWindow* button, Point p);
    int ProvinceColour(uint8_t* province);

    // After the run: 0, 2 or 3 as chosen, anything else Normal (1).
    int32_t GetDifficulty() const;
    uint8_t GetHumans() const;
    int16_t GetScenario() const { return m_scenario; }
    int16_t GetMission() const { return m_mission; }

    CMap* GetWorld() const { return m_world; }
    CMiniMap* GetMiniMap() const { return m_miniMap; }
    CRichTextView* GetMissionName() const { return m_missionName; }
    CLabelWnd* GetDifficultyLabel() const { return m_lblDifficulty; }
    CLabelWnd* GetModeLabel() const { return m_lblMode; }
    CTextBtn* GetSelectMission() const { return m_btnSelMiss; }
    CButton* GetStart() const { return m_btnStart; }
    CButton* GetMenu() const { return m_btnMenu; }
    CValueScroller* GetDifficultyScroller() const { return m_scrDiff; }
    CValueScroller* GetHumansScroller() const { return m_scrHumans; }
    CValueScroller* GetModeScroller() const { return m_scrMode; }
    CSelScenarioWnd* GetSelection() const { return m_selection; }

private:
    void DeleteWorld();

    int16_t m_scenario = 0;
    int16_t m_mission = 0;
    CMiniMap* m_miniMap = nullptr;
    CLabelWnd* m_lblMission = nullptr;
    CRichTextView* m_missionName = nullptr;
    CLabelWnd* m_lblDifficulty = nullptr;
    CLabelWnd* m_lblHumans = nullptr;
    CLabelWnd* m_lblMode = nullptr;
    CTextBtn* m_btnSelMiss = nullptr;
    CButton* m_btnStart = nullptr;
    CButton* m_btnMenu = nullptr;
    CValueScroller* m_scrDiff = nullptr;
    CValueScroller* m_scrHumans = nullptr;
    CValueScroller* m_scrMode = nullptr;
    CSelScenarioWnd* m_selection = nullptr;
    CMap* m_world = nullptr; // owned; exists while the window is shown
};
