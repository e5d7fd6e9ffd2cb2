#pragma once
// Sets the unit counts of up to four squads of an army, one entry at a time, each within its
// maximum. Counts go into the order at every spinner move; the order says whether they
// were confirmed (OK, result 1) or not (Cancel, result 2), and its owner applies them.

#include <cstdint>

#include "ui/FrameWnd.h"
#include "world/ResourceSet.h"

class CIconValueList;
class CIconWnd;
class CLabelWnd;
class CScrollBar;
class CSquad;
class CTextBtn;
struct RecruitOrder;

class CRecruitWnd : public CFrameWnd {
public:
    static constexpr int32_t kButtons = 4;

    CRecruitWnd(CWindow* parent, const CString& path);
    ~CRecruitWnd() override;

    void SetOrder(RecruitOrder* order);
    void SelectSquad(int32_t index);

    int OnQuantity(CScrollBar* spinner);
    int OnSquadBtn(CWindow* button, Point p);
    int OnDescr(CWindow* button, Point p);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    int32_t GetEntryCount() const { return m_entries; }
    int32_t GetSelected() const { return m_selected; }
    CSquad* GetSelectedSquad() const { return m_squad; }
    CIconWnd* GetSquadButton(int32_t i) const { return m_buttons[i]; }
    CScrollBar* GetSpinner() const { return m_spinner; }
    CLabelWnd* GetTypeLabel() const { return m_type; }
    CTextBtn* GetDescrButton() const { return m_descr; }
    CTextBtn* GetOkButton() const { return m_ok; }
    CTextBtn* GetCancelButton() const { return m_cancel; }

private:
    RecruitOrder* m_order = nullptr;
    int16_t m_entries = 0;
    int32_t m_selected = 0;
    CSquad* m_squad = nullptr;
    CIconWnd* m_buttons[kButtons] = {};
    CResourceSet m_budget;
    CIconValueList* m_treasury = nullptr;
    CFrameWnd* m_frame = nullptr;
    CLabelWnd* m_type = nullptr;
    CTextBtn* m_descr = nullptr;
    CLabelWnd* m_quantityCaption = nullptr;
    CScrollBar* m_spinner = nullptr;
    CLabelWnd* m_costCaption = nullptr;
    CIconValueList* m_cost = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
