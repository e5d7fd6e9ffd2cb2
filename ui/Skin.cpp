/*
 * Implements the framed-window skin: a shared empty default, the loading of the nine frame pieces,
 * three title pieces and two sounds from the current folder, and their release.
 */
#include "ui/Skin.h"

#include "core/ResourceLoads.h"

CWndFrameSkin DefaultFrameSkin{CString()};

CWndFrameSkin::~CWndFrameSkin()
{
    Frame.FreePieces();
    TitleLeft.Clear();
    TitleRight.Clear();
    TitleCentre.Clear();
    ShowSound.Clear();
    HideSound.Clear();
}

void* CWndFrameSkin::GetInterface(int id)
{
    // Answers both its own id and the base skin's, so a lookup under either id finds it.
    if (id == kInterfaceId || id == CSkin::kInterfaceId)
        return this;
    return nullptr;
}

bool CWndFrameSkin::Load()
{
    static const CString kNine[9] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "client",
                                     "frame_r",  "frame_dl", "frame_d", "frame_dr"};
    Frame.LoadNine(kNine);
    LoadImageRes("title_l", TitleLeft);
    LoadImageRes("title_r", TitleRight);
    LoadImageRes("title_c", TitleCentre);
    LoadSoundRes("show", ShowSound);
    LoadSoundRes("hide", HideSound);
    return true;
}
