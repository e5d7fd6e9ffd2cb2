#pragma once
// The screen that fills the display with a picture: a wallpaper with animations over it and
// a centred title bar at the top, from a skin folder ("/Skin/NAME" unless the name starts
// with "/"): "wallpaper", "animation001", "animation002", ... (numbered from 1 without gaps;
// number 1 is drawn on top), "title_l", "title_r", "title_c". It may install a palette of
// its own while shown and plays its music on request.
//
// Node values after the placement: skin name, title (text key), title colour. Children read
// at construction: "Settings_" (palette name, wallpaper anchor x and y; (-1, -1) keeps the
// wallpaper's hotspot) and "SndMusic_".

#include <cstdint>

#include "core/BlockArray.h"
#include "core/ImageData.h"
#include "ui/AnimItem.h"
#include "ui/PanelWnd.h"
#include "ui/Skin.h"
#include "ui/UISound.h"

class CFullScreenWnd : public CPanelWnd, public CSkinnable {
public:
    static constexpr int kInterfaceId = kIdFullScreenWnd;

    CFullScreenWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CFullScreenWnd() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    // The title is the localized text of the key (empty stays empty) and the window text.
    virtual void SetTitle(const CString& text, bool redraw);
    // The title as it stands, without lookup (a player's name is no text key).
    void SetTitleText(const CString& text, bool redraw);
    // Replaces the animations; pictures the new folder lacks keep the old ones.
    bool SetSkin(const CString& name, bool redraw) override;

    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    // Installs the palette (once per window: it is pushed at the first show only and popped
    // at destruction), then starts the animations.
    void OnShow() override;
    // Pauses the animations; the palette stays.
    void OnHide() override;

    void PlayMusic(bool play);
    void StopAnimations();
    void StartAnimations();
    void PlaceWallpaper();
    void LayoutTitle();
    void DrawTitle(CCanvas& canvas);
    // An animation's frame changed: its frame's rectangle is repainted while shown.
    int OnAnimFrame(CAnimItemBase* item);

    int32_t GetAnimationCount() const { return m_anims.GetCount(); }
    CAnimItem* GetAnimation(int32_t i) const { return m_anims[i]; }
    const ImageData& GetWallpaper() const { return m_wallpaper; }
    Point GetWallpaperPos() const { return m_wallPos; }
    Point GetWallpaperAnchor() const { return m_wallAnchor; }
    const CString& GetPaletteName() const { return m_paletteName; }
    const CString& GetTitle() const { return m_title; }
    const Rect& GetTitleRect() const { return m_titleRect; }
    Point GetTitleTextPos() const { return m_titleTextPos; }
    uint8_t GetTitleColour() const { return m_titleColour; }
    CUISound* GetMusic() const { return m_music; }
    bool HasPushedPalette() const { return m_palettePushed != 0; }

private:
    void DeleteAnimations();

    ImageData m_wallpaper;
    CBlockArray<CAnimItem*> m_anims{2};
    Point m_wallPos = UnsetPoint;
    Point m_wallAnchor = UnsetPoint;
    Point m_wallSize = UnsetPoint;
    CString m_paletteName;
    CString m_title;
    ImageData m_titleLeft;
    ImageData m_titleRight;
    ImageData m_titleCentre;
    Rect m_titleRect;
    Point m_titleTextPos = UnsetPoint;
    uint8_t m_titleColour = 15;
    uint8_t m_palettePushed = 0;
    CUISound* m_music = nullptr;
};
