#include "dialogs/AddBuildingWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "world/Castle.h"

CAddBuildingWnd::CAddBuildingWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_descr = new (std::nothrow) CRichTextWnd(this, "RtDescr", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    MakeLeftAndAnswers(entered);
    LeaveNode();
}

CAddBuildingWnd::~CAddBuildingWnd() { Teardown(); }

void CAddBuildingWnd::Fill(CostConfirmRequest* request)
{
    m_request = request;
    if (!request)
        return;
    // The presets run market, tavern, bank, guild, metal mine, stone mine (not in the order of
    // the flags); the shortage text of each is one further on.
    static const uint8_t kFlags[] = {CCastle::kHasMarket,   CCastle::kHasTavern,    CCastle::kHasBank,
                                     CCastle::kHasGuild,    CCastle::kHasMetalMine, CCastle::kHasStoneMine};
    int32_t preset = -1;
    for (int32_t i = 0; i < 6; ++i)
        if (request->value3 == kFlags[i])
            preset = i;
    if (preset >= 0) {
        ShowPresetWith(m_message, 0, {request->value1}); // turns
        if (m_descr)
            m_descr->ShowPreset(preset, true);
    } else if (m_message) {
        m_message->SetText(CString(), true);
    }
    FillCost(preset >= 0 ? preset + 1 : -1);
}
