#pragma once
// The plain container window of a UI description: transparent, paints nothing itself, its
// canvas following its rectangle; its node holds the placement record only. Its double-click
// flag lets its click and double-click delegates be bound for taps on the panel itself.

#include "core/CanvasHolder.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"

class CPanelWnd : public CLoadablePart, public CWindow, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdPanelWnd;

    CPanelWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CPanelWnd() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect&) override {}
    void OnLayout() override;
};
