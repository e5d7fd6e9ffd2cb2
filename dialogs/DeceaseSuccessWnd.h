#pragma once
// The notice of a successful assassination: the province, the enemy squads that lost units
// and the experience gained.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CSquadStrip;
struct DeceaseResult;

class CDeceaseSuccessWnd : public CNoticeWnd, public CRequestDialog {
public:
    CDeceaseSuccessWnd(CWindow* parent, const CString& path);
    ~CDeceaseSuccessWnd() override;

    void Fill(const DeceaseResult* result);

    CRichTextWnd* GetProvince() const { return m_province; }
    CSquadStrip* GetEnemyArmy() const { return m_army; }
    CRichTextWnd* GetExp() const { return m_exp; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CLabelWnd* m_lostCaption = nullptr;
    CSquadStrip* m_army = nullptr;
    CRichTextWnd* m_income = nullptr;
    CRichTextWnd* m_exp = nullptr;
};
