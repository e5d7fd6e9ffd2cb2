#pragma once
// A sound named by a UI description node ("SndShow_", "SndHide_", "SndClick_", "SndMusic_"):
// the sound's path ("/Sounds/NAME" unless it starts with "/" or ":") and a loop flag. A sound
// that is missing stays silent; its load still succeeds.

#include "core/Sound.h"
#include "ui/NamedPart.h"

class CUISound : public CSound, public CNamedPart {
public:
    explicit CUISound(const CString& path, bool loadNow = false);
    bool Load(bool reload) override;
};
