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

// The widgets of both raider windows, made in this order on the window's node; the province
// line only where the window has one.
struct RaiderWidgets {
    CImageWnd* bg = nullptr;
    CRichTextWnd* province = nullptr;
    CRichTextWnd* player = nullptr;
    CLabelWnd* raidersCaption = nullptr;
    CImageWnd* raidersPicture = nullptr;
    CValueScroller* raiders = nullptr;
    CLabelWnd* chanceCaption = nullptr;
    CRichTextWnd* chance = nullptr;
    CLabelWnd* costCaption = nullptr;
    CRichTextWnd* cost = nullptr;
    CLabelWnd* treasuryCaption = nullptr;
    CIconValueList* treasury = nullptr;
    CTextBtn* ok = nullptr;
    CTextBtn* cancel = nullptr;

    void Create(CWindow* window, bool entered, bool withProvince);
};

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

    CRichTextWnd* GetPlayer() const { return m_w.player; }
    CValueScroller* GetRaiders() const { return m_w.raiders; }
    CRichTextWnd* GetChance() const { return m_w.chance; }
    CRichTextWnd* GetCost() const { return m_w.cost; }
    CIconValueList* GetTreasury() const { return m_w.treasury; }
    CTextBtn* GetOk() const { return m_w.ok; }
    CTextBtn* GetCancel() const { return m_w.cancel; }

private:
    RobberyRequest* m_request = nullptr;
    RaiderWidgets m_w;
};

// OK of a raider window: the raiders chosen into the record, then the answer.
void AnswerRaiders(CFrameWnd& window, const CValueScroller* raiders, int16_t* count, uint8_t* confirmed);

// The preview both raider windows show for n raiders: the chance with n, the gold of n times
// the cost of one, and the treasury after paying it (never below 0).
void ShowRaidersPreview(int32_t chance, int32_t raiders, const CResourceSet& costOfOne,
                        const CResourceSet& treasury, CRichTextWnd* chanceText, CRichTextWnd* costText,
                        CIconValueList* treasuryList);
