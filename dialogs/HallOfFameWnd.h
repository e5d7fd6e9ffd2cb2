#pragma once
// The hall of fame one mission at a time: a selector runs through every mission of every
// scenario (its text the mission's title), and one row per result of the mission's merged
// table, highest score first: place and name, difficulty, score, turns and a button that
// opens the result's statistics. The clear button deletes the mission's results after a
// question.

#include <cstdint>

#include "core/GrowArray.h"
#include "ui/FullScreenWnd.h"

class CImageWnd;
class CRichTextView;
class CTextBtn;
class CValueScroller;

class CHallOfFameWnd : public CFullScreenWnd {
public:
    // One table row; the widgets are the window's children.
    struct HofRow {
        CImageWnd* line = nullptr;       // "EHorzLine"
        CRichTextView* name = nullptr;   // "EPlrName"
        CRichTextView* level = nullptr;  // "EMapName": the difficulty
        CRichTextView* score = nullptr;  // "EScore"
        CRichTextView* turns = nullptr;  // "ETurns"
        CTextBtn* details = nullptr;     // "EBtnDetails"
    };

    CHallOfFameWnd(CWindow* parent, const CString& path);
    ~CHallOfFameWnd() override;

    // The running mission index shown first; one outside the missions shows the first.
    void SetMission(int16_t index);
    // The tables read again, then the selected mission's rows.
    void OnShow() override;
    int OnMissionChanged(CValueScroller* selector);
    int ShowPage(CValueScroller* pages);
    int ShowDetails(CWindow* button, Point p);
    int ClearResults(CWindow* button, Point p);
    int OnReturn(CWindow* button, Point p);

    int32_t GetRowCount() const { return m_rows.GetSize(); }
    const HofRow& GetRow(int32_t i) const { return *m_rows[i]; }
    CValueScroller* GetMissionSelector() const { return m_missions; }
    CValueScroller* GetPageSelector() const { return m_pages; }
    CTextBtn* GetReturn() const { return m_return; }
    CTextBtn* GetClear() const { return m_clear; }
    // The rule under the last row (each row has its own rule over it).
    CImageWnd* GetClosingLine() const { return m_closingLine; }
    int16_t GetMission() const { return m_mission; }
    const CString& GetMissionPath() const { return m_missionPath; }

private:
    void CreateRows();
    // The entry shown by row i of the current page; false when the row shows none.
    bool EntryIndex(int32_t row, int32_t& k) const;

    int16_t m_mission = 0;
    CString m_missionPath;
    CValueScroller* m_missions = nullptr; // "ScrDifficulty"
    CGrowArray<HofRow*> m_rows;
    CValueScroller* m_pages = nullptr;
    CTextBtn* m_return = nullptr;
    CTextBtn* m_clear = nullptr;
    CImageWnd* m_closingLine = nullptr;
};
