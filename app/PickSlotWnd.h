#pragma once
// The save-slot chooser: mode 0 picks any of the nine slots for a new game (asking before
// a saved game is overwritten), mode 1 one of the saved games to resume. It shows the
// slot's number and state or the saved game's summary, and can delete the shown game.
// The caller runs it modally and reads GetChosenSlot: -1 when it was cancelled.

#include <cstdint>

#include "core/CString.h"
#include "ui/DialogWnd.h"

class CImageWnd;
class CRichTextView;
class CTextBtn;
class CValueScroller;

class CPickSlotWnd : public CDialogWnd {
public:
    enum Mode : int32_t { kNewGame = 0, kResume = 1 };

    CPickSlotWnd(int32_t mode, CWindow* parent, const CString& path);
    ~CPickSlotWnd() override;

    // Fills the dialog for its mode; no show sound.
    void OnShow() override;

    int OnSlotChanged(CValueScroller* scroller);
    bool ReadSlotInfo(int32_t slot);
    // One page no wider than the view.
    static bool FitsBox(const CRichTextView& view);
    // The slot of the n-th saved game (from 0, slots in order); -1 when there is none.
    static int32_t NthSavedSlot(int32_t n);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);
    int OnDelete(CWindow* button, Point p);

    // The slot the scroller's value names.
    int32_t ShownSlot() const;
    int32_t GetMode() const { return m_mode; }
    int16_t GetChosenSlot() const { return m_chosen; }
    CRichTextView* GetSlotName() const { return m_slotName; }
    CRichTextView* GetSlotInfo() const { return m_slotInfo; }
    CTextBtn* GetDelete() const { return m_delete; }
    CValueScroller* GetScroller() const { return m_scroller; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

protected:
    // A message box over the dialog, run modally: its answer (3 the affirmative one for a
    // question; 255 when the program quits meanwhile).
    virtual int32_t Ask(const char* titleKey, const char* textKey, int32_t mode, const char* sound);

private:
    int32_t m_mode;
    int16_t m_chosen = -1;
    CRichTextView* m_slotName = nullptr;
    CImageWnd* m_line = nullptr;
    CRichTextView* m_slotInfo = nullptr;
    CTextBtn* m_delete = nullptr;
    CValueScroller* m_scroller = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
