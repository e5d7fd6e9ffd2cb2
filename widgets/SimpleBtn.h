#pragma once
// Button variants that differ only in their node's values. CSimpleBtn: a skin and nothing
// else (scroller arrows, the help button). CTextBtn: a face picture (relative names under
// "/Images/Btn/"; empty: none), then a skin; the caption comes only from code (the window
// text).

#include "widgets/Button.h"

class CSimpleBtn : public CButton {
public:
    static constexpr int kInterfaceId = kIdImageBtn; // the simple and the image button share it

    CSimpleBtn(CWindow* parent, const CString& path, bool load);

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
};

class CTextBtn : public CButton {
public:
    static constexpr int kInterfaceId = kIdTextBtn;

    CTextBtn(CWindow* parent, const CString& path, bool load);

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
};
