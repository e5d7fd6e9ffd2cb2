/*
 * Shows the controller's reports as one rich-text document split into pages. Fill builds the
 * markup, renders it with the skin folder as the current resource directory, and sizes the page
 * scroller to the resulting page count. The scroller turns pages through OnPageChanged, and Ok
 * ends the modal run. The text is cleared on hide and on destruction.
 */
#include "dialogs/ReportWnd.h"

#include <new>

#include "core/ResourceMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/PlayerCtlBase.h"
#include "world/ReportList.h"

namespace {

// Each report becomes kBlockStart, its title, kBreak and the body when there is one, then
// kBlockEnd, whose img tags draw the separator.
const char kBlockStart[] = "{noff}";
const char kBreak[] = "{br}";
const char kBlockEnd[] = "{br}{img src=frame_ul}{img src=frame_u}{img src=frame_ur}{br}{/noff} ";

} // namespace

CReportWnd::CReportWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_pages = new (std::nothrow) CValueScroller(this, "ScrPages", true);
            m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
            m_messages = new (std::nothrow) CRichTextView(this, "Messages", true);
        }
        UIReader.PopPos();
    }
    // The Messages node's initial text is used as the skin folder name, not as content; Fill
    // replaces it.
    if (m_messages)
        m_skinFolder = m_messages->GetText();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CReportWnd::OnOk);
    if (m_pages)
        BindEventDelegate(m_pages->valueChangedDelegate, this, &CReportWnd::OnPageChanged);
}

CReportWnd::~CReportWnd()
{
    Teardown();
    ClearMessages();
}

CString CReportWnd::BuildMarkup(const CReportList& reports)
{
    CString text;
    // sizeof counts the terminating zero, hence the -1 on each.
    const int32_t fixed = int32_t(sizeof kBlockStart - 1 + sizeof kBlockEnd - 1);
    for (int32_t i = 0; i < reports.GetCount(); ++i) {
        const ReportEntry& e = reports.GetAt(i);
        const int32_t body = e.body.IsEmpty() ? 0 : int32_t(sizeof kBreak - 1) + e.body.GetLength();
        // Summed in 64 bits so the total cannot wrap before the limit test. A report that would
        // pass CString::kMaxLength is skipped, while later shorter ones may still fit.
        const int64_t length = int64_t(text.GetLength()) + fixed + e.title.GetLength() + body;
        if (length > CString::kMaxLength)
            continue;
        text += kBlockStart;
        text += e.title;
        if (!e.body.IsEmpty()) {
            text += kBreak;
            text += e.body;
        }
        text += kBlockEnd;
    }
    return text;
}

void CReportWnd::Fill(CPlayerCtlBase* controller)
{
    ClearMessages();
    if (!controller || !m_messages)
        return;
    const CString markup = BuildMarkup(controller->GetReports());
    // The separator's pictures are named relative to the skin folder.
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (pushed)
        CResourceMgr::SetCurrentDir("/Skin/" + m_skinFolder);
    m_messages->SetText(markup, false);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    const int32_t pages = m_messages->GetPageCount();
    if (m_pages) {
        m_pages->SetMin(1, false);
        // The scroller counts pages from 1 and the view from 0: with 3 pages the values 1..3
        // select pages 0..2.
        m_pages->SetMax(pages, false);
        m_pages->SetValue(1, true, true);
        // The scroller is hidden when everything fits on one page.
        m_pages->Show(pages > 1, true);
    }
    m_messages->SetPage(0, true);
}

void CReportWnd::ClearMessages()
{
    if (m_messages)
        m_messages->SetText(CString(), true);
}

void CReportWnd::OnHide()
{
    // Plays the hide sound itself before the base hide, then drops the rendered text.
    GetHideSound().Play();
    CWindow::OnHide();
    ClearMessages();
}

int CReportWnd::OnOk(CWindow*, Point)
{
    EndModal();
    return 0;
}

int CReportWnd::OnPageChanged(CValueScroller* selector)
{
    if (m_messages && selector)
        m_messages->SetPage(selector->GetValue() - 1, true);
    return 0;
}
