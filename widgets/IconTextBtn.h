#pragma once
// An icon and a caption side by side on a skinned button (the trading window's resource
// buttons, the transfer window's squad buttons). Node values after the placement: icon name
// (a text key, so it may differ by language; relative names under "/Images/Btn/"; empty
// keeps the icon), second caption (text key), skin. The button caption (window text) is
// drawn by CButton as usual. With an icon column width, icons end half a space before the
// column's end and captions start at the column; without one, icon and caption are centred
// together.

#include <cstdint>

#include "core/ImageData.h"
#include "widgets/Button.h"

class CIconTextBtn : public CButton {
public:
    static constexpr int kInterfaceId = kIdIconTextBtn;

    // Always loads.
    CIconTextBtn(CWindow* parent, const CString& path);
    ~CIconTextBtn() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    // The 24th slot.
    virtual void SetCaption(const CString& text, bool redraw);
    void UpdateLayout() {}

    CTextItem& GetSecondCaption() { return m_caption2; }
    const ImageData& GetIcon() const { return m_icon; }
    // An empty record takes the icon away. Laid out again; repainted when asked.
    void SetIcon(const ImageData& icon, bool redraw);

    int16_t iconColumnWidth = 0;

private:
    CTextItem m_caption2;
    ImageData m_icon;
};
