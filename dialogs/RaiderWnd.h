#pragma once
// What the robbery and the assassination windows share: their widgets, made in one order on
// the window's node, the preview for the raiders chosen, and the answers written into the
// request's raiders count and confirmed byte.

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

// A raider window over its request record (OperationRequest or RobberyRequest). A derived
// window's destructor calls Teardown() first, as its preview may run until the window hides.
template <class Request>
class CRaiderWnd : public CFrameWnd, public CRequestDialog {
public:
    // The preview for the raiders chosen.
    virtual void OnRaidersChanged(CValueScroller* scroller) = 0;
    // The raiders chosen into the record, then OK's answer.
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CRichTextWnd* GetProvince() const { return m_w.province; }
    CRichTextWnd* GetPlayer() const { return m_w.player; }
    CValueScroller* GetRaiders() const { return m_w.raiders; }
    CRichTextWnd* GetChance() const { return m_w.chance; }
    CRichTextWnd* GetCost() const { return m_w.cost; }
    CIconValueList* GetTreasury() const { return m_w.treasury; }
    CTextBtn* GetOk() const { return m_w.ok; }
    CTextBtn* GetCancel() const { return m_w.cancel; }

protected:
    CRaiderWnd(CWindow* parent, const CString& path, bool withProvince);

    // The preview for the raiders chosen: the chance with their number, the gold of that many
    // times the cost of one, and the treasury after paying it (never below 0).
    void ShowPreview(int32_t chance, const CResourceSet& costOfOne, const CResourceSet& treasury);

    Request* m_request = nullptr;
    RaiderWidgets m_w;
};
