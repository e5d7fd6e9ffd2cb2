#pragma once
// The scouts' report: what guards the province and its castle; a tap closes it.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CCastleView;
class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CSquadStrip;
struct ScoutReport;

class CScoutSuccessWnd : public CNoticeWnd, public CRequestDialog {
public:
    CScoutSuccessWnd(CWindow* parent, const CString& path);
    // The castle view lets go of the report's castle before the report goes.
    ~CScoutSuccessWnd() override;

    void Fill(const ScoutReport* report);

    CRichTextWnd* GetProvince() const { return m_province; }
    CRichTextWnd* GetInfo() const { return m_info; }
    CSquadStrip* GetGuards() const { return m_guards; }
    CCastleView* GetCastle() const { return m_castle; }
    CLabelWnd* GetGuardsCaption() const { return m_guardsCaption; }
    CLabelWnd* GetCastleCaption() const { return m_castleCaption; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CRichTextWnd* m_info = nullptr;
    CLabelWnd* m_guardsCaption = nullptr;
    CSquadStrip* m_guards = nullptr;
    CLabelWnd* m_castleCaption = nullptr;
    CCastleView* m_castle = nullptr;
};
