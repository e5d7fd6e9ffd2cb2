#pragma once
// Asks to dig a moat round the castle: what it brings, the turns, the cost and what is
// left, or the shortage with Cancel alone.

#include "dialogs/UpgradeConfirmWnd.h"

class CDigMoatWnd : public CUpgradeConfirmWnd {
public:
    CDigMoatWnd(CWindow* parent, const CString& path) : CUpgradeConfirmWnd(parent, path) {}
    ~CDigMoatWnd() override { Teardown(); }
};
