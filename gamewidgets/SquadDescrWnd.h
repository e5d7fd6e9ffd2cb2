#pragma once
// One unit type in full: its picture, its name as the title, melee and ranged attack, hit
// points, move speed and its extras text. Information only: the first tap or stylus release
// on it ends the modal run. Callers build it on "/Map/MapWnd/RecruitWnd/SquadDescrWnd", fill
// it, run it modally and delete it.
//
// While shown it stands on the window manager's modal stack, also when only shown and pumped.

#include "core/CString.h"
#include "ui/FrameWnd.h"

class CImageWnd;
class CLabelWnd;
class CRichTextWnd;
class CUnitType;

class CSquadDescrWnd : public CFrameWnd {
public:
    CSquadDescrWnd(CWindow* parent, const CString& path);
    ~CSquadDescrWnd() override;

    void SetUnitType(const CUnitType* type);
    void OnTap(CWindow* widget, Point p);
    void OnPenUp(Point p) override;
    void OnShow() override;
    void OnHide() override;

    CRichTextWnd* GetExtras() const { return m_extras; }
    CLabelWnd* GetMeleeValue() const { return m_values[0]; }
    CLabelWnd* GetRangedValue() const { return m_values[1]; }
    CLabelWnd* GetHitPointsValue() const { return m_values[2]; }
    CLabelWnd* GetMoveSpeedValue() const { return m_values[3]; }
    CImageWnd* GetBackground() const { return m_background; }
    CImageWnd* GetUnitImage() const { return m_unitImage; }
    bool IsNodeLoaded() const { return m_nodeLoaded; }

private:
    CRichTextWnd* m_captions[4] = {};
    CImageWnd* m_icons[4] = {};
    CLabelWnd* m_values[4] = {};
    CRichTextWnd* m_extras = nullptr;
    CImageWnd* m_background = nullptr;
    CImageWnd* m_unitImage = nullptr;
    bool m_nodeLoaded = false;
};
