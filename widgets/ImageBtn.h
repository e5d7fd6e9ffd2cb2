#pragma once
// A simple button with a second picture laid over the whole button, its top-left at the
// window's. Node values after the placement: overlay picture (relative names under
// "/Images/Btn/"), skin.

#include "widgets/SimpleBtn.h"

class CImageBtn : public CSimpleBtn {
public:
    CImageBtn(CWindow* parent, const CString& path, bool load);

    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    // False for an empty name or a picture that did not load.
    bool SetPicture(const CString& name, bool redraw);

    CImageItem& GetOverlay() { return m_overlay; }

private:
    CImageItem m_overlay;
};
