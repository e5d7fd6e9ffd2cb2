#pragma once
// The skin of buttons: three piece sets (normal, pushed, disabled) and five sounds, from a
// skin folder. The pieces are a row ("btn_l", "btn_c", "btn_r"), else a column ("btn_u",
// "btn_m", "btn_d"), else a nine-piece frame ("btnfrm_ul" ... "btnfrm_dr" with "client"); the
// pushed and disabled sets are the same names with "_push" and "_dis" appended, and a state
// draws only its own set. Sounds: "click", "penup", "pendown", "push", "release".

#include "core/SoundData.h"
#include "ui/FrameSkin.h"
#include "ui/Skin.h"

class CButtonSkin : public CSkin {
public:
    static constexpr int kInterfaceId = kIdButtonSkin;

    explicit CButtonSkin(const CString& name) : CSkin(name) {}
    ~CButtonSkin() override;

    void* GetInterface(int id) override;
    // Loads whatever the current folder holds; true in every case.
    bool Load() override;

    CFrameSkin Normal;
    CFrameSkin Pushed;
    CFrameSkin Disabled;
    SoundData ClickSound;
    SoundData PenUpSound;
    SoundData PenDownSound;
    SoundData PushSound;
    SoundData ReleaseSound;
};

// The skin every button starts with: nameless, never loaded, empty.
CButtonSkin& DefaultButtonSkin();

// The cached button skin of that name, loaded from its folder on first use; null for an
// empty name or a name cached as a frame skin.
CButtonSkin* GetButtonSkin(const CString& name);
