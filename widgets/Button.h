#pragma once
// The skinned push button: a clickable window that draws its skin's piece set for its state,
// an optional picture and an optional caption side by side, plays the skin's sounds and
// loads skin, picture, caption and caption colour from its UI node. Every button, check box,
// icon widget and rich-text button derives from it.
//
// Node values after the placement: skin name, picture name (relative names under
// "/Images/Btn/"; empty: no picture), caption (text key), caption colour.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/GrowArray.h"
#include "ui/ImageItem.h"
#include "ui/LoadablePart.h"
#include "ui/Skin.h"
#include "widgets/ButtonSkin.h"
#include "widgets/Clickable.h"
#include "widgets/TextItem.h"

class CButton : public CClickable, public CSkinnable, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdButton;

    // Hidden, no rectangle until loaded; the default skin.
    CButton(CWindow* parent, const CString& path, bool load);
    ~CButton() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnClick(Point p) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStateChanged(bool playSound) override;
    // Fits the requested rectangle to the current set (a row keeps its width, a column its
    // height); nothing while the skin is not loaded.
    virtual void FitToSkin();
    // Shares the client width between picture (left) and caption by their natural widths.
    virtual void PlaceItems();

    // An empty name, or one the skin manager gives no button skin for, keeps the skin.
    bool SetSkin(const CString& name, bool redraw) override;
    void SetImage(const CString& name, bool redraw);
    bool Load(bool reload) override;

    CButtonSkin* GetSkin() const { return m_skin; }
    const CFrameSkin* GetCurrentSet() const { return m_current; }
    CTextItem& GetCaption() { return m_caption; }
    CImageItem& GetImageItem() { return m_image; }

    uint8_t drawFrame = 1;
    // Set: a disabled button shown down draws its pushed set (its face greyed) instead of the
    // disabled one, so that a toggle keeps saying its state while it takes no tap.
    uint8_t disabledShowsDown = 0;

protected:
    // The set for the state: disabled, else pushed when shown down, else normal; pushed
    // when shown down also while disabled if disabledShowsDown is set.
    void SelectSet();
    void PlaySkinSound(const SoundData& sound) const;
    // A face picture named by a node: under "/Images/Btn/" unless absolute; empty: none.
    void SetFace(const CString& name);
    // The node values of the face buttons: face picture, then skin.
    void ReadFaceAndSkin();
    // The client area's top-left (0, 0 while unplaced).
    Point ClientOrigin() const;
    // The natural widths PlaceItems shares out: the picture's when one is held, the
    // caption's when it has text; 0 otherwise.
    int32_t PictureWidth() const;
    int32_t CaptionWidth() const;
    // Picture area (a, h) and caption area (b, h), each aligned in it.
    void SetItemAreas(int32_t a, int32_t b, int32_t h);
    // A disabled button shows its picture only on every other pixel, a checkerboard over
    // the skin, so that it reads as greyed out whatever its colours: the pixels of the
    // current clip are kept before the picture is drawn and half of them put back after.
    // Both do nothing while the button is enabled or its canvas has no 8-bit pixels.
    void KeepUnderPicture(CGrowArray<uint8_t>& under, Rect& area);
    void GreyPicture(const CGrowArray<uint8_t>& under, const Rect& area);

    CTextItem m_caption;
    CImageItem m_image;
    const CFrameSkin* m_current;
    CButtonSkin* m_skin;
};

// A picture name of a node: "/..." as it stands, anything else under the folder; empty stays
// empty.
CString ResolveUnder(const CString& name, const CString& folder);
