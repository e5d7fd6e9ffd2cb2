#pragma once
// The new-game window's mission chooser. All missions of all scenarios form one running list
// (scenario by scenario); the left frame scrolls a column of radio buttons with their titles,
// the right frame shows the highlighted mission: title, preview, numbers of provinces and
// players, the short description, and buttons for the full description and the author's
// notes. Highlighting a mission loads it into the new-game window's preview world; Cancel
// puts the accepted one back.

#include <cstdint>

#include "core/GrowArray.h"
#include "ui/FrameWnd.h"

class CMap;
class CMiniMap;
class CRichTextBtn;
class CRichTextView;
class CRichTextWnd;
class CTextBtn;

class CSelScenarioWnd : public CFrameWnd {
public:
    CSelScenarioWnd(CWindow* parent, const CString& path);
    ~CSelScenarioWnd() override;

    void OnShow() override;

    // Each time the new-game window is shown: the preferences' mission, the list from the top.
    void Init(CMap* world);
    // The world is about to go: nothing is loaded into it any more.
    void ReleaseWorld() { m_world = nullptr; }
    void BuildList();
    void SelectMission(int16_t index);
    void RefreshList();

    int OnMissionBtn(CWindow* button, Point p);
    int OnUp(CWindow* button, Point p);
    int OnDown(CWindow* button, Point p);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);
    int OnDescription(CWindow* button, Point p);
    int OnAuthor(CWindow* button, Point p);

    // The markup OnAuthor shows for a mission.
    static CString AuthorText(int16_t scenario, int16_t mission);

    int16_t GetScenario() const { return m_scenario; }
    int16_t GetMission() const { return m_mission; }
    int16_t GetAccepted() const { return m_accepted; }
    int16_t GetHighlighted() const { return m_highlighted; }
    int16_t GetFirstVisible() const { return m_first; }
    int16_t GetTotal() const { return m_total; }
    int32_t GetButtonCount() const { return m_buttons.GetSize(); }
    CRichTextBtn* GetButton(int32_t i) const { return m_buttons[i]; }
    CFrameWnd* GetFrameLeft() const { return m_frameLeft; }
    CFrameWnd* GetFrameRight() const { return m_frameRight; }
    CRichTextWnd* GetTitle() const { return m_rtMission; }
    CMiniMap* GetMiniMap() const { return m_miniMap; }
    CRichTextWnd* GetDifficulty() const { return m_rtDifficulty; }
    CRichTextWnd* GetProvinces() const { return m_rtProvinces; }
    CRichTextWnd* GetPlayers() const { return m_rtPlayers; }
    CTextBtn* GetAuthorBtn() const { return m_btnAuthor; }
    CRichTextView* GetDescr() const { return m_rtDescr; }
    CTextBtn* GetDescrBtn() const { return m_btnDescr; }
    CTextBtn* GetUp() const { return m_btnUp; }
    CTextBtn* GetDown() const { return m_btnDn; }
    CTextBtn* GetOk() const { return m_btnOk; }
    CTextBtn* GetCancel() const { return m_btnCancel; }

private:
    // Runs the mission's text window on `text` (a resource path when `isPath`).
    void RunTextPages(const CString& text, bool isPath);
    int16_t ButtonCount() const { return int16_t(m_buttons.GetSize()); }

    int16_t m_scenario = 0;
    int16_t m_mission = 0;
    int16_t m_accepted = 0;
    int16_t m_highlighted = 0;
    int16_t m_first = 0;
    int16_t m_total = 0;
    CFrameWnd* m_frameLeft = nullptr;
    CFrameWnd* m_frameRight = nullptr;
    CGrowArray<CRichTextBtn*> m_buttons; // children of the left frame
    CRichTextWnd* m_rtMission = nullptr;
    CMiniMap* m_miniMap = nullptr;
    CRichTextWnd* m_rtDifficulty = nullptr;
    CRichTextWnd* m_rtProvinces = nullptr;
    CRichTextWnd* m_rtPlayers = nullptr;
    CTextBtn* m_btnDescr = nullptr;
    CTextBtn* m_btnAuthor = nullptr;
    CRichTextView* m_rtDescr = nullptr;
    uint8_t m_descrVisible = 0;
    CTextBtn* m_btnUp = nullptr;
    CTextBtn* m_btnDn = nullptr;
    CTextBtn* m_btnOk = nullptr;
    CTextBtn* m_btnCancel = nullptr;
    CMap* m_world = nullptr; // the new-game window's
    CString m_path;
};
