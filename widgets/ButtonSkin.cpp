/*
 * Builds and loads button skins. GetButtonSkin asks the skin cache for a named skin and hands it
 * MakeButtonSkin to create one when none is cached. Load fills the three piece sets and the five
 * sounds from the current folder. It tries the row shape first, the column only when the row found
 * nothing in any state, and the nine-piece frame only when the column found nothing too. LoadShape
 * builds the plain, "_push" and "_dis" name lists and ORs together what the three sets report, so
 * a nonzero result from any one state stops the fallback.
 */
#include "widgets/ButtonSkin.h"

#include <new>

#include "core/ResourceLoads.h"
#include "ui/SkinMgr.h"

namespace {

// Factory for LookupSkin; the nothrow new yields null instead of throwing when allocation fails.
CSkin* MakeButtonSkin(const CString& name) { return new (std::nothrow) CButtonSkin(name); }

// The three sets of one shape: the plain names, then with "_push" and "_dis".
template <size_t N, class LoadSet>
uint32_t LoadShape(CButtonSkin& skin, const char* const (&names)[N], LoadSet load)
{
    // One name list per state, N names each: for kRow, "btn_l" becomes "btn_l", "btn_l_push" and
    // "btn_l_dis".
    CString plain[N], push[N], dis[N];
    for (size_t i = 0; i < N; ++i) {
        plain[i] = names[i];
        push[i] = CString(names[i]) + "_push";
        dis[i] = CString(names[i]) + "_dis";
    }
    uint32_t found = load(skin.Normal, plain);
    found |= load(skin.Pushed, push);
    found |= load(skin.Disabled, dis);
    return found;
}

} // namespace

CButtonSkin::~CButtonSkin()
{
    // Sounds and piece sets are released explicitly in the body, sounds first and then the sets in
    // reverse order of declaration.
    ReleaseSound.Clear();
    PushSound.Clear();
    PenDownSound.Clear();
    PenUpSound.Clear();
    ClickSound.Clear();
    Disabled.FreePieces();
    Pushed.FreePieces();
    Normal.FreePieces();
}

void* CButtonSkin::GetInterface(int id)
{
    // Both its own id and the base skin id give this object, so a query under either reaches it;
    // every other id gives null.
    return id == kInterfaceId || id == CSkin::kInterfaceId ? this : nullptr;
}

bool CButtonSkin::Load()
{
    static const char* const kRow[] = {"btn_l", "btn_c", "btn_r"};
    static const char* const kColumn[] = {"btn_u", "btn_m", "btn_d"};
    static const char* const kNine[] = {"btnfrm_ul", "btnfrm_u",  "btnfrm_ur", "btnfrm_l", "client",
                                        "btnfrm_r",  "btnfrm_dl", "btnfrm_d",  "btnfrm_dr"};
    uint32_t found = LoadShape(*this, kRow, [](CFrameSkin& set, const CString* n) { return set.LoadRow(n[0], n[1], n[2]); });
    if (!found)
        found = LoadShape(*this, kColumn,
                          [](CFrameSkin& set, const CString* n) { return set.LoadColumn(n[0], n[1], n[2]); });
    if (!found)
        LoadShape(*this, kNine, [](CFrameSkin& set, const CString* n) { return set.LoadNine(n); });
    // Sounds load whichever shape matched, including when none did.
    LoadSoundRes("click", ClickSound);
    LoadSoundRes("penup", PenUpSound);
    LoadSoundRes("pendown", PenDownSound);
    LoadSoundRes("push", PushSound);
    LoadSoundRes("release", ReleaseSound);
    return true;
}

CButtonSkin& DefaultButtonSkin()
{
    // A function-local static, built on the first call with an empty name; nothing here passes it
    // to Load.
    static CButtonSkin skin{CString()};
    return skin;
}

CButtonSkin* GetButtonSkin(const CString& name)
{
    // The static cast relies on a non-null result having been created as a CButtonSkin under
    // kIdButtonSkin.
    return static_cast<CButtonSkin*>(LookupSkin(name, kIdButtonSkin, MakeButtonSkin));
}
