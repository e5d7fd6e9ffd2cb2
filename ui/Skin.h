#pragma once
// Skins: named sets of images and sounds that give a window or a button its look, each a
// folder of the resource tree ("/Skin/NAME/" unless the name starts with "/" or ":"), loaded
// on first use by the skin manager and shared by everything that names it.

#include <cstdint>

#include "core/CString.h"
#include "core/ImageData.h"
#include "core/SoundData.h"
#include "ui/FrameSkin.h"
#include "ui/Interface.h"

class CSkin : public CInterface {
public:
    static constexpr int kInterfaceId = kIdSkin;

    explicit CSkin(const CString& name) : Name(name) {}
    ~CSkin() override = default;
    CSkin(const CSkin&) = delete;
    CSkin& operator=(const CSkin&) = delete;

    void* GetInterface(int id) override { return id == kInterfaceId ? this : nullptr; }
    // Called once by the skin manager with the skin's folder current.
    virtual bool Load() = 0;

    CString Name;       // as it was looked up, with its case
    uint8_t Loaded = 0; // what Load returned
};

// The skin of framed windows, hint bubbles and message boxes: "frame_ul" ... "frame_dr" and
// "client" (the frame), "title_l", "title_r", "title_c" (the title bar), and the sounds
// "show" and "hide".
class CWndFrameSkin : public CSkin {
public:
    static constexpr int kInterfaceId = kIdWndFrameSkin;

    explicit CWndFrameSkin(const CString& name) : CSkin(name) {}
    ~CWndFrameSkin() override;

    void* GetInterface(int id) override;
    // Loads whatever of the pieces and sounds the folder holds; true in every case.
    bool Load() override;

    SoundData ShowSound;
    SoundData HideSound;
    CFrameSkin Frame;
    ImageData TitleLeft;
    ImageData TitleRight;
    ImageData TitleCentre;
};

// What every framed window starts with until it is given a skin: nameless and empty; never
// loaded.
extern CWndFrameSkin DefaultFrameSkin;

// The part of a window or button that can be given a skin by name.
class CSkinnable : public CInterface {
public:
    static constexpr int kInterfaceId = kIdSkinnable;

    void* GetInterface(int id) override { return id == kInterfaceId ? this : nullptr; }
    virtual bool SetSkin(const CString& name, bool redraw) = 0;
};
