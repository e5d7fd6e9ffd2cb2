#pragma once
// What the cost confirmations of the castle share (building a castle, completing, repairing,
// an upgrade, a building): the record, the cost and what is left, Ok and Cancel with their
// answers. Each window makes its own widgets first, in the order of its UI node.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CRichTextWnd;
class CTextBtn;
struct CostConfirmRequest;

class CCostConfirmWnd : public CFrameWnd, public CRequestDialog {
public:
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

protected:
    CCostConfirmWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true) {}

    // The widgets every cost confirmation makes last, in this order ("RtResLeft", "ResLeft",
    // "BtnOk", "BtnCancel"), inside the window's node; Ok and Cancel then answer.
    void MakeLeftAndAnswers(bool entered);
    // Keeps the record; with one, `message` shows its preset 0 with the record's first
    // `numbers` values (1 or 2), then the cost, what is left and Ok (a shortage: the caption's
    // preset 1, Ok hidden).
    void FillMessageAndCost(CostConfirmRequest* request, CRichTextWnd* message, int numbers);
    // The cost, what is left and Ok of the kept record (see FillCostConfirm).
    void FillCost(int32_t notEnoughPreset);

    CostConfirmRequest* m_request = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
