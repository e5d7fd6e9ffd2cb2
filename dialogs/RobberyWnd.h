#pragma once
// Sets up a robbery of another player's gold: how many raiders to send, with the chance, the
// gold they cost and the treasury left for the number chosen.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CImageWnd;
class CLabelWnd;
class CResourceSet;
class CRichTextWnd;
class CTextBtn;
class CValueScroller;
struct RobberyRequest;

class CRobberyWnd : public CFrameWnd, public CRequestDialog {
public:
    CRobberyWnd(CWindow* parent, const CString& path);
    ~CRobberyWnd() override;

    void Fill(RobberyRequest* request);
    // The preview for the raiders chosen.
    virtual void OnRaidersChanged(CValueScroller* scroller);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    // The most raiders the request allows: the hero's limit, and the gold limit when the
    // request's divisor is above 0; 0..32767.
    static int32_t MaxRaiders(const RobberyRequest& request);

    CRichTextWnd* GetPlayer() const { return m_player; }
    CValueScroller* GetRaiders() const { return m_raiders; }
    CRichTextWnd* GetChance() const { return m_chance; }
    CRichTextWnd* GetCost() const { return m_cost; }
    CIconValueList* GetTreasury() const { return m_treasury; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    RobberyRequest* m_request = nullptr;
    CImageWnd* m_bg = nullptr;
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

// The preview both raider windows show for n raiders: the chance with n, the gold of n times
// the cost of one, and the treasury after paying it (never below 0).
void ShowRaidersPreview(int32_t chance, int32_t raiders, const CResourceSet& costOfOne,
                        const CResourceSet& treasury, CRichTextWnd* chanceText, CRichTextWnd* costText,
                        CIconValueList* treasuryList);
