#pragma once
// The spin selector: a centred label between two pairs of arrow buttons that step an integer
// value inside a range, jump to either end, repeat while an inner arrow is held and disable
// themselves at the ends. The label shows the value through a format from the UI description
// (the value, then the maximum), or a text the owner writes (kOwnText).
//
// Node values after the placement: format (string), then five bools for the parts shown:
// outer down, inner down, label, inner up, outer up (read again on every reload). The arrows
// are the button skins "ValueScroller/Btn_LL", "/Btn_L", "/Btn_R", "/Btn_RR" until SetSkin.

#include <cstdint>

#include "core/Delegate.h"
#include "core/TimerTask.h"
#include "ui/PanelWnd.h"
#include "ui/Skin.h"

class CClickable;
class CLabelWnd;
class CSimpleBtn;

class CValueScroller : public CPanelWnd, public CSkinnable {
public:
    static constexpr int kInterfaceId = kIdValueScroller;

    static constexpr uint8_t kOwnText = 1;     // flags: the owner writes the label
    static constexpr uint8_t kAccelerated = 2; // repeat steps grow while an arrow is held
    // Parts shown (the style word's second byte).
    static constexpr uint8_t kOuterDown = 1;
    static constexpr uint8_t kInnerDown = 2;
    static constexpr uint8_t kInnerUp = 4;
    static constexpr uint8_t kOuterUp = 8;
    static constexpr uint8_t kLabel = 16;
    // Repeat directions (the style word's low byte).
    static constexpr uint8_t kRepeatDown = 2;
    static constexpr uint8_t kRepeatUp = 4;

    using ScrollerDelegate = CDelegate<CValueScroller*>;
    using StepDelegate = CDelegate<CValueScroller*, int32_t>; // the scroller, the change applied

    CValueScroller(CWindow* parent, const CString& path, bool loadNow);
    ~CValueScroller() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void OnLayout() override;
    void OnTextChanged() override;
    // A click on the label reaches the click delegate; elsewhere nothing.
    void OnClick(Point p) override;

    // Not clamped.
    void SetValue(int32_t value, bool redraw, bool notify);
    void SetMin(int32_t value, bool redraw);
    void SetMax(int32_t value, bool redraw);
    void SetStyle(uint8_t parts, bool redraw);
    void ApplyStyle();
    // The arrows' skins from the name; the name itself is not kept.
    bool SetSkin(const CString& name, bool redraw) override;
    void Layout();

    virtual void OnValueChanged(bool notify);

    int32_t GetValue() const { return m_value; }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
    uint8_t GetParts() const { return uint8_t(m_style >> 8); }
    uint8_t GetRepeatDirection() const { return uint8_t(m_style); }
    const CString& GetFormat() const { return m_format; }
    CLabelWnd* GetLabel() const { return m_label; }
    CSimpleBtn* GetOuterDown() const { return m_outerDown; }
    CSimpleBtn* GetInnerDown() const { return m_innerDown; }
    CSimpleBtn* GetInnerUp() const { return m_innerUp; }
    CSimpleBtn* GetOuterUp() const { return m_outerUp; }

    ScrollerDelegate* valueChangedDelegate = nullptr; // owned
    StepDelegate* stepDelegate = nullptr;             // owned
    uint8_t flags = kAccelerated;

protected:
    void OnDownPressed(CClickable* button, bool playSound);
    void OnUpPressed(CClickable* button, bool playSound);
    void OnFirstClick(CWindow* button, Point p);
    void OnLastClick(CWindow* button, Point p);
    void OnRepeatTick(CTimerTask* timer);

private:
    void JumpTo(int32_t end);
    void StartRepeat(uint8_t direction);
    void InvalidateLabel();

    int32_t m_repeatCount = 0;
    int32_t m_max = 0;
    int32_t m_min = 0;
    int32_t m_value = 0;
    uint32_t m_style = 0xFF00;
    CTimerTask m_timer;
    CSimpleBtn* m_outerDown = nullptr;
    CSimpleBtn* m_innerDown = nullptr;
    CSimpleBtn* m_innerUp = nullptr;
    CSimpleBtn* m_outerUp = nullptr;
    CLabelWnd* m_label = nullptr;
    CString m_format;
};
