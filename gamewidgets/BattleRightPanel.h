#pragma once
// The battle screen's right panel: the values of the unit type of the squad last inspected
// (name, melee and ranged attack, hit points, move speed and the extras text). It takes no
// input and keeps the last unit type shown.

#include "core/CString.h"
#include "ui/FrameWnd.h"

class CImageWnd;
class CLabelWnd;
class CRichTextView;
class CRichTextWnd;
class CUnitType;

class CBattleRightPanel : public CFrameWnd {
public:
    CBattleRightPanel(CWindow* parent, const CString& path);
    ~CBattleRightPanel() override;

    // Every text with repaint; none changes nothing.
    void SetUnitType(const CUnitType* type);

    CLabelWnd* GetName() const { return m_name; }
    CRichTextView* GetExtras() const { return m_extras; }
    CLabelWnd* GetMeleeValue() const { return m_values[0]; }
    CLabelWnd* GetRangedValue() const { return m_values[1]; }
    CLabelWnd* GetHitPointsValue() const { return m_values[2]; }
    CLabelWnd* GetMoveSpeedValue() const { return m_values[3]; }

private:
    CLabelWnd* m_name = nullptr;
    CRichTextWnd* m_captions[4] = {};
    CImageWnd* m_icons[4] = {};
    CLabelWnd* m_values[4] = {};
    CRichTextView* m_extras = nullptr;
};
