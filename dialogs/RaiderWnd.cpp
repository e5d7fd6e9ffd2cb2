/*
 * Shared code of the raider windows. RaiderWidgets::Create reads the widgets from the window's
 * node in a fixed order. The template constructor binds the raider scroller to the derived
 * OnRaidersChanged and the buttons to OnOk and OnCancel. ShowPreview recomputes chance, gold cost
 * and remaining treasury for the chosen count, and OnOk copies the scroller's value into the
 * request before answering. The template is instantiated here only for OperationRequest and
 * RobberyRequest.
 */
#include "dialogs/RaiderWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Requests.h"

void RaiderWidgets::Create(CWindow* window, bool entered, bool withProvince)
{
    bg = new (std::nothrow) CImageWnd(window, "IcoBg", entered);
    // Without the province line the pointer stays null and RtProvince is not read.
    if (withProvince)
        province = new (std::nothrow) CRichTextWnd(window, "RtProvince", entered);
    player = new (std::nothrow) CRichTextWnd(window, "RtPlayer", entered);
    raidersCaption = new (std::nothrow) CLabelWnd(window, "LblRaiders", entered);
    raidersPicture = new (std::nothrow) CImageWnd(window, "IcoRaiders", entered);
    raiders = new (std::nothrow) CValueScroller(window, "ScrRaiders", entered);
    chanceCaption = new (std::nothrow) CLabelWnd(window, "LblChance", entered);
    chance = new (std::nothrow) CRichTextWnd(window, "RtChance", entered);
    costCaption = new (std::nothrow) CLabelWnd(window, "LblCost", entered);
    cost = new (std::nothrow) CRichTextWnd(window, "RtCost", entered);
    treasuryCaption = new (std::nothrow) CLabelWnd(window, "LblTreasury", entered);
    treasury = new (std::nothrow) CIconValueList(window, "ResTreasury", entered);
    ok = new (std::nothrow) CTextBtn(window, "BtnOk", entered);
    cancel = new (std::nothrow) CTextBtn(window, "BtnCancel", entered);
}

template <class Request>
CRaiderWnd<Request>::CRaiderWnd(CWindow* parent, const CString& path, bool withProvince)
    : CFrameWnd(parent, path, true)
{
    // Widgets are read inside the node. LeaveNode runs even when entering failed, and in that case
    // every widget was given entered false.
    const bool entered = EnterNode(path);
    m_w.Create(this, entered, withProvince);
    LeaveNode();
    if (m_w.raiders)
        BindEventDelegate(m_w.raiders->valueChangedDelegate, this, &CRaiderWnd::OnRaidersChanged);
    if (m_w.ok)
        BindEventDelegate(m_w.ok->clickDelegate, this, &CRaiderWnd::OnOk);
    if (m_w.cancel)
        BindEventDelegate(m_w.cancel->clickDelegate, this, &CRaiderWnd::OnCancel);
}

template <class Request>
void CRaiderWnd<Request>::ShowPreview(int32_t chance, const CResourceSet& costOfOne, const CResourceSet& treasury)
{
    // With no scroller the preview counts one raider.
    const int32_t raiders = m_w.raiders ? m_w.raiders->GetValue() : 1;
    // The whole count, as the operation charges it: 256 raiders are not free.
    const CResourceSet cost = ScaleResources(costOfOne, raiders);
    // The cost line shows only the gold of the scaled set; for example, 3 raiders at 50 gold each
    // show 150.
    ShowPresetWith(m_w.chance, 0, {chance, raiders});
    ShowPresetWith(m_w.cost, 0, {cost.GetAmount(kResGold)});
    // The treasury shows what stays after paying for the whole count, not for one raider.
    ShowAmounts(m_w.treasury, SubtractResources(treasury, cost));
}

template <class Request>
void CRaiderWnd<Request>::OnOk(CWindow*, Point)
{
    // Stored only when both the request and the scroller exist, narrowed to int16_t.
    if (m_request && m_w.raiders)
        m_request->raiders = int16_t(m_w.raiders->GetValue());
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

template <class Request>
void CRaiderWnd<Request>::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}

// Explicit instantiations, since the member definitions live in this file and not in the header.
template class CRaiderWnd<OperationRequest>;
template class CRaiderWnd<RobberyRequest>;
