#pragma once
// One human player's set-up before the first turn of a new game: the flag colour, the start
// position (which of the mission's player slots he takes, with its capital, provinces, name,
// army and hero skills) and the hero's six skill points. Every choice is written into the
// world at once; the only way out is Start. Players are set up in order, so a colour or a
// position that an earlier human chose is never offered again.

#include <cstdint>

#include "ui/FrameWnd.h"

class CButton;
class CCustSkillsWnd;
class CImageWnd;
class CLabelWnd;
class CMap;
class CMiniMap;
class CPlayer;
class CProvince;
class CRichTextWnd;
class CSquadStrip;
class CTextBtn;
class CValueScroller;

class CCustPlrWnd : public CFrameWnd {
public:
    static constexpr int32_t kColours = 6;
    static constexpr uint8_t kOtherOwnerColour = 7;

    CCustPlrWnd(CWindow* parent, const CString& path);
    ~CCustPlrWnd() override;

    void Fill(CPlayer* player);

    int OnStart(CWindow* button, Point p);
    int OnArmyButton(CWindow* button, Point p);
    int OnCustomizeHero(CWindow* button, Point p);
    int OnColourChanged(CValueScroller* scroller);
    int OnCapitalChanged(CValueScroller* scroller);
    int MapColour(uint8_t* province);

    // Searches from `start` one step at a time, up or down, for a colour no earlier human
    // holds; whoever else holds it takes the player's present colour.
    void ChooseColour(int32_t start, bool upward);
    // Exchanges what the mission gave the two slots; nothing for the player's own index.
    void SwapStartPosition(uint8_t other);
    void AssignProvince(CProvince& province, CPlayer& owner);
    void SetArmyButtonPicture(CTextBtn* button, int32_t squad);

    CPlayer* GetPlayer() const { return m_player; }
    uint8_t GetHeldPosition() const { return m_held; }
    CMiniMap* GetMiniMap() const { return m_miniMap; }
    CLabelWnd* GetHeroName() const { return m_heroName; }
    CValueScroller* GetColour() const { return m_scrColour; }
    CImageWnd* GetColourIcon() const { return m_icoColour; }
    CValueScroller* GetCapital() const { return m_scrCapital; }
    CRichTextWnd* GetSkills() const { return m_skills; }
    CSquadStrip* GetArmy() const { return m_army; }
    CTextBtn* GetArmyButton(int32_t i) const { return (i >= 0 && i < 4) ? m_armyBtns[i] : nullptr; }
    CTextBtn* GetCustomizeHero() const { return m_custHero; }
    CButton* GetStart() const { return m_start; }
    CCustSkillsWnd* GetSkillsWnd() const { return m_skillsWnd; }

private:
    CMap* World() const;
    bool IsEarlierHuman(const CPlayer& other) const;
    int32_t CountEarlierHumans() const;
    // The selectable player at that place, or null.
    CPlayer* SelectableAt(int32_t place) const;
    int32_t PlaceOf(const CPlayer& player) const;
    void ShowCapital(const CPlayer& holder);
    void ShowSkills();
    void ShowArmy();

    CMiniMap* m_miniMap = nullptr;
    CLabelWnd* m_lblColour = nullptr;
    CLabelWnd* m_lblCapital = nullptr;
    CLabelWnd* m_lblHero = nullptr;
    CLabelWnd* m_heroName = nullptr;
    CRichTextWnd* m_armyUnits = nullptr;
    CValueScroller* m_scrColour = nullptr;
    CImageWnd* m_icoColour = nullptr;
    CValueScroller* m_scrCapital = nullptr;
    CRichTextWnd* m_skills = nullptr;
    CSquadStrip* m_army = nullptr;
    CTextBtn* m_armyBtns[4] = {};
    CTextBtn* m_custHero = nullptr;
    CButton* m_start = nullptr;
    CCustSkillsWnd* m_skillsWnd = nullptr;

    CPlayer* m_player = nullptr; // not owned
    uint8_t m_held = 0;
};
