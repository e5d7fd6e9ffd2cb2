#pragma once
// Plans a transfer of units between the player's campaign army and the selected province's
// garrison, one unit type a row: the slider holds what the garrison keeps, the captions what
// each side will have, and a mark warns while the plan leaves the province a chance to revolt.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconTextBtn;
class CImageWnd;
class CRichTextWnd;
class CScrollBar;
class CSquad;
class CTextBtn;
struct TransferRequest;

class CTransferWnd : public CFrameWnd, public CRequestDialog {
public:
    static constexpr int32_t kRows = 4;

    CTransferWnd(CWindow* parent, const CString& path);
    ~CTransferWnd() override;

    void Fill(TransferRequest* request);
    virtual void OnRowChanged(int32_t row);
    void UpdateRevoltMark();
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    int32_t GetRows() const { return m_rows; }
    CIconTextBtn* GetLeft(int32_t row) const { return row >= 0 && row < kRows ? m_left[row] : nullptr; }
    CIconTextBtn* GetRight(int32_t row) const { return row >= 0 && row < kRows ? m_right[row] : nullptr; }
    CScrollBar* GetSlider(int32_t row) const { return row >= 0 && row < kRows ? m_sliders[row] : nullptr; }
    CImageWnd* GetRevoltMark() const { return m_revolt; }
    CFrameWnd* GetFrame() const { return m_frame; }
    CRichTextWnd* GetCampaign() const { return m_campaign; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    void OnSliderMoved(CScrollBar* slider);
    CSquad* CampaignSquad(int32_t row) const;
    CSquad* GarrisonSquad(int32_t row) const;

    TransferRequest* m_request = nullptr;
    int16_t m_rows = 0;
    CRichTextWnd* m_campaign = nullptr;
    CRichTextWnd* m_guardian = nullptr;
    CIconTextBtn* m_left[kRows] = {};
    CIconTextBtn* m_right[kRows] = {};
    CFrameWnd* m_frame = nullptr;
    CScrollBar* m_sliders[kRows] = {};
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
    CImageWnd* m_revolt = nullptr;
};
