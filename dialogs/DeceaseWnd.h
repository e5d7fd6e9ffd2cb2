#pragma once
// Sets up an assassination in an enemy province: how many raiders to send, with the chance,
// the gold they cost and the treasury left for the number chosen.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "dialogs/RobberyWnd.h"
#include "ui/FrameWnd.h"

struct OperationRequest;

class CDeceaseWnd : public CFrameWnd, public CRequestDialog {
public:
    CDeceaseWnd(CWindow* parent, const CString& path);
    ~CDeceaseWnd() override;

    void Fill(OperationRequest* request);
    // The preview for the raiders chosen.
    virtual void OnRaidersChanged(CValueScroller* scroller);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    // The raiders the treasury pays, at most the rules' limit; 0..32767.
    static int32_t MaxRaiders(const OperationRequest& request);
    static int32_t Chance(const OperationRequest& request);

    CRichTextWnd* GetProvince() const { return m_w.province; }
    CRichTextWnd* GetPlayer() const { return m_w.player; }
    CValueScroller* GetRaiders() const { return m_w.raiders; }
    CRichTextWnd* GetChance() const { return m_w.chance; }
    CRichTextWnd* GetCost() const { return m_w.cost; }
    CIconValueList* GetTreasury() const { return m_w.treasury; }
    CTextBtn* GetOk() const { return m_w.ok; }
    CTextBtn* GetCancel() const { return m_w.cancel; }

private:
    OperationRequest* m_request = nullptr;
    RaiderWidgets m_w;
};
