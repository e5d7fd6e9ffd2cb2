#pragma once
// A toggle button drawn as a "checked" or "unchecked" picture beside a caption, without the
// skin's frame. The pictures come from the skin's folder. Node values after the placement:
// skin, caption (text key; kept on a reload), caption horizontal alignment, caption colour.
// The picture follows IsDown, so a box pressed while unchecked already shows "checked".

#include <cstdint>

#include "core/ImageData.h"
#include "widgets/Button.h"

class CCheckBox : public CButton {
public:
    static constexpr int kInterfaceId = kIdCheckBox;

    CCheckBox(CWindow* parent, const CString& path, bool load);
    ~CCheckBox() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void OnStateChanged(bool playSound) override;
    // Also without a loaded skin. A centred caption shares the spare width with the picture.
    void PlaceItems() override;
    // The button skin, and "checked" and "unchecked" from its folder (a picture missing
    // there leaves that state without one). An empty name keeps skin and pictures.
    bool SetSkin(const CString& name, bool redraw) override;

    void SetTextAlign(int mode, bool redraw);
    void SetTextColour(uint8_t colour, bool redraw);
    void SetPictureData(const ImageData& picture, bool redraw);

    const ImageData& GetCheckedPicture() const { return m_checked; }
    const ImageData& GetUncheckedPicture() const { return m_unchecked; }

private:
    const ImageData& PictureForState() const { return IsDown() ? m_checked : m_unchecked; }

    ImageData m_checked;
    ImageData m_unchecked;
};
