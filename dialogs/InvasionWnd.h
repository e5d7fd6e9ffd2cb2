#pragma once
// Asks to confirm a battle for a province: the attack question ("MapBtlAttackWnd") or the
// defence question ("MapBtlDefendWnd"), with both armies and the choice to resolve the
// battle without the battle screen.

#include <cstdint>

#include "core/CString.h"
#include "core/Rect.h"
#include "dialogs/RequestDialog.h"
#include "ui/DialogWnd.h"

class CArmy;
class CButton;
class CCheckBox;
class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CSquadStrip;
struct InvasionRequest;

class CInvasionWnd : public CDialogWnd, public CRequestDialog {
public:
    CInvasionWnd(CWindow* parent, const CString& path);
    ~CInvasionWnd() override;

    void Fill(const CString& provinceName, const CString& playerName, const CArmy* invading, const CArmy* guarding,
              bool cancelAllowed, bool castle);
    // The request's fields in that order; its quick-allowed byte is the Cancel permission.
    void Fill(const InvasionRequest& request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    // After the run: confirmed only for result 1, and the check box's state; a run the
    // program's quit ended (255) writes nothing.
    void ReadAnswer(uint16_t result, InvasionRequest& request) const;

    CRichTextWnd* GetProvince() const { return m_province; }
    CRichTextWnd* GetPlayer() const { return m_player; }
    CSquadStrip* GetInvaders() const { return m_invaders; }
    CSquadStrip* GetGuards() const { return m_guards; }
    CCheckBox* GetQuick() const { return m_quick; }
    CButton* GetOk() const { return m_ok; }
    CButton* GetCancel() const { return m_cancel; }

private:
    // Beside Cancel, Ok stands where the UI description puts it; alone, in the middle.
    void PlaceOk(bool beside);

    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CRichTextWnd* m_player = nullptr;
    CLabelWnd* m_invadeCaption = nullptr;
    CSquadStrip* m_invaders = nullptr;
    CLabelWnd* m_guardCaption = nullptr;
    CSquadStrip* m_guards = nullptr;
    CCheckBox* m_quick = nullptr;
    CButton* m_ok = nullptr;
    CButton* m_cancel = nullptr;
    Rect m_okRect;
    int32_t m_okAnchor = 0;
    bool m_okPlaced = false;
};
