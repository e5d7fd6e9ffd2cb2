/*
 * Runs the save-slot chooser: a scroller picks a position, ShownSlot maps it to a slot, and
 * OnSlotChanged probes that slot to show its state or saved summary and to enable Delete and Ok.
 * In resume mode positions count only valid saves; in new-game mode they are slot numbers. Ok and
 * Cancel set m_chosen and close the dialog. Each question goes through Ask, with a window watch
 * guarding against the window being deleted during the modal box.
 */
#include "app/PickSlotWnd.h"

#include <cstdlib>
#include <new>

#include "app/SlotSummary.h"
#include "core/CheckedFormat.h"
#include "core/File.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/SaveMgr.h"
#include "world/StreamUtil.h"

CPickSlotWnd::CPickSlotWnd(int32_t mode, CWindow* parent, const CString& path)
    : CDialogWnd(parent, path, true), m_mode(mode)
{
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_slotName = new (std::nothrow) CRichTextView(this, "RtSlotName", true);
        m_line = new (std::nothrow) CImageWnd(this, "ImgLine", true);
        m_slotInfo = new (std::nothrow) CRichTextView(this, "RtSlotInfo", true);
        m_delete = new (std::nothrow) CTextBtn(this, "BtnDelete", true);
        m_scroller = new (std::nothrow) CValueScroller(this, "ScrSlot", true);
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CPickSlotWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CPickSlotWnd::OnCancel);
    if (m_delete)
        BindEventDelegate(m_delete->clickDelegate, this, &CPickSlotWnd::OnDelete);
    if (m_scroller)
        BindEventDelegate(m_scroller->valueChangedDelegate, this, &CPickSlotWnd::OnSlotChanged);
}

CPickSlotWnd::~CPickSlotWnd()
{
    Teardown();
}

void CPickSlotWnd::OnShow()
{
    CWindow::OnShow();
    // Other modes get no title, button image or range, so the dialog keeps what was read from its
    // node.
    if (m_mode != kNewGame && m_mode != kResume)
        return;
    const bool resume = m_mode == kResume;
    SetText(CUIMgr::Translate(resume ? "ResumeGame" : "NewGame"), true);
    if (m_ok)
        m_ok->SetImage(resume ? "Ok" : "NewGame", true);
    if (!m_scroller)
        return;
    m_scroller->SetMin(1, false);
    // In resume mode the range is 1 to the number of valid saves, starting at 1; for a new game it
    // is 1 to kSlots, starting at the first empty slot plus one.
    m_scroller->SetMax(resume ? CSaveMgr::GetValidCount() : CSaveMgr::kSlots, false);
    m_scroller->SetValue(resume ? 1 : CSaveMgr::FindFirstEmpty() + 1, true, true);
}

int32_t CPickSlotWnd::NthSavedSlot(int32_t n)
{
    // n counts down at each valid slot, and the slot where it reaches 0 is returned. Example:
    // valid slots 1, 4 and 6 with n = 1 give 4; a negative n, or fewer saves than needed, gives
    // -1.
    for (int32_t slot = 0; slot < CSaveMgr::kSlots && n >= 0; ++slot)
        if (CSaveMgr::ProbeSlot(slot) == kSlotValid && n-- == 0)
            return slot;
    return -1;
}

int32_t CPickSlotWnd::ShownSlot() const
{
    const int32_t v = m_scroller ? m_scroller->GetValue() : 0;
    // Scroller values are 1-based: in resume mode the value picks the n-th saved game; otherwise
    // value 1 is slot 0.
    return m_mode == kResume ? NthSavedSlot(v - 1) : v - 1;
}

int CPickSlotWnd::OnSlotChanged(CValueScroller*)
{
    const int32_t s = ShownSlot();
    if (m_slotName)
        m_slotName->SetText(FormatChecked(CUIMgr::Translate("SlotName").c_str(), {long(s + 1)}), true);
    const int32_t state = CSaveMgr::ProbeSlot(s);
    const bool newGame = m_mode == kNewGame;
    bool canDelete = false;
    bool canTake = false;
    // Each state sets the info text and which buttons apply. An empty or damaged slot can be taken
    // only for a new game, a damaged or valid slot can be deleted, and a valid slot can always be
    // taken. An unknown state changes nothing.
    switch (state) {
    case kSlotUnreadable:
        if (m_slotInfo)
            m_slotInfo->SetText(CUIMgr::Translate("SlotError"), true);
        break;
    case kSlotEmpty:
        if (m_slotInfo)
            m_slotInfo->SetText(CUIMgr::Translate("SlotEmpty"), true);
        canTake = newGame;
        break;
    case kSlotDamaged:
        if (m_slotInfo)
            m_slotInfo->SetText(CUIMgr::Translate("SlotInvalid"), true);
        canDelete = true;
        canTake = newGame;
        break;
    case kSlotValid:
        // A valid slot whose summary cannot be read shows the error text but can still be deleted
        // and taken.
        if (!ReadSlotInfo(s) && m_slotInfo)
            m_slotInfo->SetText(CUIMgr::Translate("SlotError"), true);
        canDelete = true;
        canTake = true;
        break;
    default:
        return 0;
    }
    if (m_delete)
        m_delete->Enable(canDelete, true);
    if (m_ok)
        m_ok->Enable(canTake, true);
    Invalidate(UnsetRect, true);
    return 0;
}

bool CPickSlotWnd::ReadSlotInfo(int32_t slot)
{
    const CString name = GetSaveSlotFileName(slot);
    const uint16_t version = FileReadVersion(name);
    // Version 0 is treated as having no readable file.
    if (version == 0)
        return false;
    FileHandle f = FileOpenVersioned(name, kFileRead);
    if (!f)
        return false;
    // Too large a body is refused before a byte of it is read; too small a one by the summary.
    uint8_t* body = nullptr;
    uint32_t size = 0;
    // The body is read only up to kSlotSummaryMaxBody; from here every path reaches the std::free
    // below.
    const bool read = ReadFileRestWithin(f, int32_t(kSlotSummaryMaxBody), &body, &size);
    FileClose(f);
    CString summary;
    bool ok = read && ComposeSlotSummary(body, size, version, summary);
    if (ok && m_slotInfo) {
        m_slotInfo->SetText(summary, false);
        // The hero's name is the player's: shortened, marked, until the summary fits the box.
        for (int32_t letters = 20; letters > 0 && !FitsBox(*m_slotInfo); --letters)
            if (ComposeSlotSummary(body, size, version, summary, letters))
                m_slotInfo->SetText(summary, false);
        m_slotInfo->Invalidate(UnsetRect, true);
    }
    std::free(body);
    return ok;
}

bool CPickSlotWnd::FitsBox(const CRichTextView& view)
{
    return view.GetPageCount() <= 1 && view.PageWidth() <= view.GetClientRect().Width();
}

int32_t CPickSlotWnd::Ask(const char* titleKey, const char* textKey, int32_t mode, const char* sound)
{
    auto* box = new (std::nothrow) CMessageWnd(this);
    if (!box)
        return 0;
    box->Show(CUIMgr::Translate(textKey), CString(titleKey), mode, CString(sound), true);
    // If the box cannot be allocated, the answer is 0.
    const int32_t answer = box->GetModalResult();
    delete box;
    return answer;
}

int CPickSlotWnd::OnOk(CWindow*, Point)
{
    m_chosen = int16_t(ShownSlot());
    // Only a new game over a valid save asks first; any answer but Yes keeps the dialog open.
    if (m_mode == kNewGame && CSaveMgr::ProbeSlot(m_chosen) == kSlotValid) {
        CWindowWatch watch(this);
        const int32_t answer = Ask("OverwriteSlotT", "OverwriteSlotM", 3, "/Sounds/msg_qst");
        if (!watch.IsAlive() || answer != kResultYes)
            return 0;
    }
    CloseWith(kResultOk);
    return 0;
}

int CPickSlotWnd::OnCancel(CWindow*, Point)
{
    m_chosen = -1;
    CloseWith(kResultCancel);
    return 0;
}

int CPickSlotWnd::OnDelete(CWindow*, Point)
{
    const int32_t s = ShownSlot();
    // The scroller position is taken before the question because in resume mode the list shrinks
    // after deletion and the position must be clamped.
    int32_t p = (m_scroller ? m_scroller->GetValue() : 0) - 1;
    {
        CWindowWatch watch(this);
        const int32_t answer = Ask("DeleteSlotT", "DeleteSlotM", 3, "/Sounds/msg_qst");
        if (!watch.IsAlive() || answer != kResultYes)
            return 0;
    }
    CSaveMgr::DeleteSlot(s);
    if (m_mode == kResume) {
        const int32_t count = CSaveMgr::GetValidCount();
        if (m_scroller)
            m_scroller->SetMax(count, false);
        // Example: with 3 saves, deleting the third leaves 2, so index 2 clamps to 1; deleting the
        // only save gives -1, which tells the player and closes the dialog.
        if (p >= count)
            p = count - 1;
        if (p < 0) {
            CWindowWatch watch(this);
            Ask("NoSavedGamesT", "NoSavedGamesM", 0, "/Sounds/msg_info");
            if (!watch.IsAlive())
                return 0;
            m_chosen = -1;
            CloseWith(kResultCancel);
            return 0;
        }
    }
    if (m_scroller)
        m_scroller->SetValue(m_mode == kResume ? p + 1 : s + 1, true, true);
    Invalidate(UnsetRect, true);
    return 0;
}
