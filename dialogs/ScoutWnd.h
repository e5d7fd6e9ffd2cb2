/*
 * Declares the scouting question: a CDialogWnd for display and a CRequestDialog for its node
 * check, so RunRequestDialog can run it. It keeps the ScoutRequest given to Fill as a pointer it
 * does not delete, and OnOk and OnCancel answer into it; the background and the captions have no
 * getters.
 */
#pragma once
// Asks whether to scout an enemy province: its name, owner, chance and the gold it costs.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/DialogWnd.h"

class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CTextBtn;
struct ScoutRequest;

class CScoutWnd : public CDialogWnd, public CRequestDialog {
public:
    CScoutWnd(CWindow* parent, const CString& path);
    ~CScoutWnd() override;

    void Fill(ScoutRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CRichTextWnd* GetProvince() const { return m_province; }
    CRichTextWnd* GetPlayer() const { return m_player; }
    CRichTextWnd* GetChance() const { return m_chance; }
    CRichTextWnd* GetCost() const { return m_cost; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    ScoutRequest* m_request = nullptr;
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CLabelWnd* m_ownerCaption = nullptr;
    CRichTextWnd* m_player = nullptr;
    CRichTextWnd* m_chance = nullptr;
    CLabelWnd* m_costCaption = nullptr;
    CRichTextWnd* m_cost = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
