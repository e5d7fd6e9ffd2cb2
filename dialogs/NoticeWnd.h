#pragma once
// The base of the dialogs that only tell an outcome: no buttons. Once the derived dialog made
// its widgets it calls DisableWidgets, so that every widget but the background picture
// "IcoBg" passes a tap on to the dialog, and any tap that is let go on it closes it.

#include <cstdint>

#include "ui/DialogWnd.h"

class CNoticeWnd : public CDialogWnd {
public:
    CNoticeWnd(CWindow* parent, const CString& path);
    ~CNoticeWnd() override;

    // The base's pen-up, then the end of the modal run with the notice's result.
    void OnPenUp(Point p) override;

    uint16_t GetNoticeResult() const { return m_noticeResult; }

protected:
    // Every child window but the one of the node "IcoBg" is disabled.
    void DisableWidgets();
    // The result the run ends with: 0 unless the dialog's outcome says otherwise.
    void SetNoticeResult(uint16_t result) { m_noticeResult = result; }

private:
    uint16_t m_noticeResult = 0;
};
