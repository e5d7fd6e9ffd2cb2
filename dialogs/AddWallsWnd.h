#pragma once
// Asks to fortify the castle's walls: what it brings, the turns, the cost and what is
// left, or the shortage with Cancel alone.

#include "dialogs/UpgradeConfirmWnd.h"

class CAddWallsWnd : public CUpgradeConfirmWnd {
public:
    CAddWallsWnd(CWindow* parent, const CString& path) : CUpgradeConfirmWnd(parent, path) {}
    ~CAddWallsWnd() override { Teardown(); }
};
