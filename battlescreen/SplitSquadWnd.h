#pragma once
// Asks how many units split off a squad during deployment: a scroller from 1 to the most
// that may go, and a text of the units that stay and those that go. Result 1 with the
// answer on OK, 2 on Cancel.

#include <cstdint>

#include "ui/FrameWnd.h"

class CRichTextWnd;
class CScrollBar;
class CTextBtn;

class CSplitSquadWnd : public CFrameWnd {
public:
    CSplitSquadWnd(CWindow* parent, const CString& path);
    ~CSplitSquadWnd() override;

    void OnShow() override;

    int OnSplitChanged(CScrollBar* scroller);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    int32_t most = 0;   // set before the modal run
    int32_t answer = 0; // the preset; the choice after OK

    CScrollBar* GetScroller() const { return m_scroller; }
    CRichTextWnd* GetText() const { return m_text; }
    CTextBtn* GetOkButton() const { return m_ok; }
    CTextBtn* GetCancelButton() const { return m_cancel; }

private:
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
    CScrollBar* m_scroller = nullptr;
    CRichTextWnd* m_text = nullptr;
};
