#pragma once
// The facts of the running game: the current player's name, the hero's skills and
// experience, the difficulty, the mission's title, the provinces, the players still in the
// game and the turn. Its description button opens the mission's description as paged text.
// Filled once, at construction; only the close button closes it.

#include "ui/DialogWnd.h"

class CButton;
class CRichTextWnd;

class CGameInfoWnd : public CDialogWnd {
public:
    CGameInfoWnd(CWindow* parent, const CString& path);
    ~CGameInfoWnd() override;

    void Fill();
    // A tap on the dialog itself does nothing (no click sound, no close).
    void OnPenUp(Point p) override;
    int OnClose(CWindow* button, Point p);
    int OnFullDescription(CWindow* button, Point p);

    // The mission's title: from the scenario list, or read at the path when the list has no
    // such mission.
    static CString MissionTitle(const CString& missionPath);

    CRichTextWnd* GetHeroName() const { return m_heroName; }
    CRichTextWnd* GetHeroSkills() const { return m_heroSkills; }
    CRichTextWnd* GetHeroExp() const { return m_heroExp; }
    CRichTextWnd* GetDifficulty() const { return m_difficulty; }
    CRichTextWnd* GetMission() const { return m_mission; }
    CButton* GetFullDescr() const { return m_fullDescr; }
    CRichTextWnd* GetProvinces() const { return m_provinces; }
    CRichTextWnd* GetPlayers() const { return m_players; }
    CRichTextWnd* GetTurn() const { return m_turn; }
    CButton* GetClose() const { return m_close; }

private:
    CRichTextWnd* m_heroName = nullptr;
    CRichTextWnd* m_heroSkills = nullptr;
    CRichTextWnd* m_heroExp = nullptr;
    CRichTextWnd* m_difficulty = nullptr;
    CRichTextWnd* m_mission = nullptr;
    CButton* m_fullDescr = nullptr;
    CRichTextWnd* m_provinces = nullptr;
    CRichTextWnd* m_players = nullptr;
    CRichTextWnd* m_turn = nullptr;
    CButton* m_close = nullptr;
};
