/*
 * Builds the split window's buttons, scroller and text from its UI description and keeps the
 * public answer equal to the scroller's position. The caller sets most and answer before the modal
 * run. OnShow turns them into the scroller's range, from 1 to most, and its starting position.
 * Each move rewrites the text from preset 0 of the rich text.
 */
#include "battlescreen/SplitSquadWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "ui/UIReader.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"

CSplitSquadWnd::CSplitSquadWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        m_scroller = new (std::nothrow) CScrollBar(this, "SplitScroller", true);
        m_text = new (std::nothrow) CRichTextWnd(this, "RtSplit", true);
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CSplitSquadWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CSplitSquadWnd::OnCancel);
    if (m_scroller)
        BindEventDelegate(m_scroller->posChangedDelegate, this, &CSplitSquadWnd::OnSplitChanged);
}

CSplitSquadWnd::~CSplitSquadWnd() { Teardown(); }

void CSplitSquadWnd::OnShow()
{
    CFrameWnd::OnShow();
    if (!m_scroller)
        return;
    m_scroller->SetMax(most, false);
    m_scroller->SetMin(1, false);
    // The scroller last reported 0, so the first position always reaches the text.
    m_scroller->SetPos(answer, true, true);
}

int CSplitSquadWnd::OnSplitChanged(CScrollBar* scroller)
{
    const int32_t p = scroller->GetPos();
    answer = p;
    if (!m_text)
        return 0;
    CString format;
    m_text->GetPreset(0, format);
    // The first number is most - p + 1 and the second is p. With most 5 and p 2, the text gets 4
    // and 2.
    m_text->SetText(FormatChecked(format.c_str(), {long(most - p + 1), long(p)}), true);
    return 0;
}

int CSplitSquadWnd::OnOk(CWindow*, Point)
{
    // The answer is read again at OK, so it matches the final scroller position even without a
    // move.
    if (m_scroller)
        answer = m_scroller->GetPos();
    CloseWith(kResultOk);
    return 0;
}

int CSplitSquadWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}
