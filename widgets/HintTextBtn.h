#pragma once
// A face button that can show a hint of its own when tapped (the castle view's upgrade
// buttons). Node values as CTextBtn's: face picture, skin. At construction it takes the text
// its hint part loaded; unless the hint is fixed the hint part is emptied, and the text lives
// in the button until ShowHint lends it to the hint part for the bubble.

#include "widgets/Button.h"

class CHintTextBtn : public CButton {
public:
    static constexpr int kInterfaceId = kIdHintTextBtn;

    CHintTextBtn(CWindow* parent, const CString& path, bool fixedHint, bool load);

    void* GetInterface(int id) override;
    bool Load(bool reload) override;

    // Not fixed: the hint part is emptied (with its change notification).
    void SetFixedHint(bool fixed);
    void SetHintText(const CString& text) { m_hintText = text; }
    const CString& GetHintText() const { return m_hintText; }
    bool IsFixedHint() const { return m_fixedHint != 0; }
    // Shows the hint bubble at the pen point through the hint manager's hook; unless fixed,
    // with the own text in the hint part for just that long.
    void ShowHint(Point p);

private:
    void SetHintPartText(const CString& text);

    CString m_hintText;
    uint8_t m_fixedHint = 0;
};
