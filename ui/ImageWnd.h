#pragma once
// The widget that shows one image (icons, lines, backgrounds, unit pictures), and its
// animated twin. Node values after the placement: the picture's path, the horizontal and the
// vertical alignment of the picture in the client area. An image window placed with width or
// height 0 takes the image's. The image decides whether the window is transparent.

#include "core/CanvasHolder.h"
#include "ui/AnimItem.h"
#include "ui/ImageItem.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"

class CImageWnd : public CWindow, public CImageItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdImageWnd;

    CImageWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CImageWnd() override;

    void* GetInterface(int id) override;
    // The picture is taken on the first load only; a reload reads its name and keeps it.
    bool Load(bool reload) override;
    // The item's image, and the window's transparency from the image's.
    bool SetImage(const CString& name, bool repaint);
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnInsetsChanged() override;
    // The item's change: repainted by the nearest opaque ancestor.
    void OnChanged() override;

protected:
    // The node's values after the placement, as Load reads them: picture, size, alignment.
    void LoadPicture(bool reload);
};

// No screen of the game makes one; its owner starts the animation (SyncTimer on the item).
class CAnimWnd : public CWindow, public CAnimItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdAnimWnd;

    CAnimWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CAnimWnd() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    bool SetAnimation(const CString& name, bool notify);
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnInsetsChanged() override;

private:
    static int OnItemChange(CAnimWnd* window, CAnimItemBase* item);
};
