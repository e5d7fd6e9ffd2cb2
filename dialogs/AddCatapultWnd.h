#pragma once
// Asks to add one more catapult to the castle: what it brings, the turns, the cost and
// what is left, or the shortage with Cancel alone.

#include "dialogs/UpgradeConfirmWnd.h"

class CAddCatapultWnd : public CUpgradeConfirmWnd {
public:
    CAddCatapultWnd(CWindow* parent, const CString& path) : CUpgradeConfirmWnd(parent, path) {}
    ~CAddCatapultWnd() override { Teardown(); }
};
