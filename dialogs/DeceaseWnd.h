#pragma once
// Sets up an assassination in an enemy province: how many raiders to send, with the chance,
// the gold they cost and the treasury left for the number chosen.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CTextBtn;
class CValueScroller;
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

    CRichTextWnd* GetProvince() const { return m_province; }
    CRichTextWnd* GetPlayer() const { return m_player; }
    CValueScroller* GetRaiders() const { return m_raiders; }
    CRichTextWnd* GetChance() const { return m_chance; }
    CRichTextWnd* GetCost() const { return m_cost; }
    CIconValueList* GetTreasury() const { return m_treasury; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    OperationRequest* m_request = nullptr;
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CRichTextWnd* m_player = nullptr;
    CLabelWnd* m_raidersCaption = nullptr;
    CImageWnd* m_raidersPicture = nullptr;
    CValueScroller* m_raiders = nullptr;
    CLabelWnd* m_chanceCaption = nullptr;
    CRichTextWnd* m_chance = nullptr;
    CLabelWnd* m_costCaption = nullptr;
    CRichTextWnd* m_cost = nullptr;
    CLabelWnd* m_treasuryCaption = nullptr;
    CIconValueList* m_treasury = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
