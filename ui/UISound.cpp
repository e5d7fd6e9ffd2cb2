/*
 * Loads a sound node with notification held off, reading the path value and then the loop flag in
 * the node's order. A failed node load restores the notification setting and stops there.
 */
#include "ui/UISound.h"

#include "core/PathMgr.h"
#include "ui/UIMgr.h"

CUISound::CUISound(const CString& path, bool loadNow) : CNamedPart(path)
{
    if (loadNow)
        Load(false);
}

bool CUISound::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CNamedPart::Load(reload))
        return RestoreNotify(saved);
    CString sound = CUIMgr::ReadString();
    if (sound.IsEmpty() || (sound[0] != '/' && sound[0] != ':'))
        sound = PathTable[kPathSounds] + sound;
    CSound::Load(sound);
    SetLooping(CUIMgr::ReadBool());
    return FinishLoad(saved);
}
