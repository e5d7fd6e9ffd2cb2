/*
 * Turns each set kind into fixed tables of slot names, loads the resource named by each slot from
 * an object's folder into owned arrays, and keeps every loaded pair in one process-wide list keyed
 * by kind and folder. LoadSet asks Find first and only loads and calls Add on a miss, so drawables
 * get pointers into the cached arrays rather than their own sets. Init fills the list with the
 * squad set of each unit folder before any battle. Done frees everything, so it must come after
 * every drawable has dropped its pointers. The slot tables also back the public name and count
 * lookups.
 */
#include "battlescreen/BatlAniCacheMgr.h"

#include <new>

#include "battlescreen/BattleDrawable.h"
#include "core/IndexedList.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/StringList.h"

namespace {

// The index of a name is its slot number, so reordering or inserting names changes which animation
// a given slot plays.
const char* const kSquadAnims[] = {
    "idle_lf",         "idle_rt",         "move_lf",         "move_rt",         "melatk_beg_lf",
    "melatk_beg_lfup", "melatk_beg_lfdn", "melatk_beg_rt",   "melatk_beg_rtup", "melatk_beg_rtdn",
    "melatk_end_lf",   "melatk_end_lfup", "melatk_end_lfdn", "melatk_end_rt",   "melatk_end_rtup",
    "melatk_end_rtdn", "rngatk_beg_lf",   "rngatk_beg_rt",   "rngatk_end_lf",   "rngatk_end_rt",
    "wkick_lf",        "wkick_lfup",      "wkick_lfdn",      "wkick_rt",        "wkick_rtup",
    "wkick_rtdn",      "kick_lf",         "kick_lfup",       "kick_lfdn",       "kick_rt",
    "kick_rtup",       "kick_rtdn",       "dth_lf",          "dth_rt",
};
// Slot 8 is never filled: the battle's death events name it, and deaths are silent.
const char* const kSquadSounds[] = {"idle",       "move",  "melatk_beg", "melatk_end", "rngatk_beg",
                                    "rngatk_end", "wkick", "kick",       nullptr,      "dth"};
// Used as both the animation and the sound table of the siege kind, so slot i names both. The
// trailing null leaves the last slot allocated but never loaded in both arrays.
const char* const kSiegeSlots[] = {"idle", "attack_beg", "attack_end", "kicked", "destr", "destr_half", "raise", nullptr};
const char* const kMissileAnims[] = {"miss_lf", "miss_lfup", "miss_lfdn", "miss_rt",
                                     "miss_rtup", "miss_rtdn", "miss_expl", nullptr};
// Three sound slots, of which the last is never loaded.
const char* const kMissileSounds[] = {"miss_idle", "miss_expl", nullptr};
// One slot, used for both the picture and the sound.
const char* const kStaticSlots[] = {"idle"};

// A null name marks a slot that is allocated but never loaded.
struct SlotTable {
    const char* const* anims;
    int32_t animCount;
    const char* const* sounds;
    int32_t soundCount;
};

// Takes the length from the array type, so each count follows its table when names are added.
template <int32_t N>
constexpr int32_t CountOf(const char* const (&)[N])
{
    return N;
}

// Indexed by the BattleAnimSetKind value, so the rows must stay in enum order 0 to 3.
const SlotTable kTables[] = {
    {kSquadAnims, CountOf(kSquadAnims), kSquadSounds, CountOf(kSquadSounds)},
    {kSiegeSlots, CountOf(kSiegeSlots), kSiegeSlots, CountOf(kSiegeSlots)},
    {kMissileAnims, CountOf(kMissileAnims), kMissileSounds, CountOf(kMissileSounds)},
    {kStaticSlots, CountOf(kStaticSlots), kStaticSlots, CountOf(kStaticSlots)},
};
// The header treats these counts as the contract with the battle's event codes, so the squad table
// cannot grow or shrink without them.
static_assert(CountOf(kSquadAnims) == 34 && CountOf(kSquadSounds) == 10);

// Any kind outside 0 to 3 gives null, for example 4 or -1.
const SlotTable* Table(int32_t kind)
{
    return kind >= 0 && kind < int32_t(sizeof(kTables) / sizeof(kTables[0])) ? &kTables[kind] : nullptr;
}

// Owns every entry. Entries are appended in load order, and Find and Remove scan from the newest.
CIndexedList<AniCacheEntry*> s_cache;

// Frees both arrays with the entry, so any drawable still pointing at them must drop the pointers
// first.
void FreeEntry(AniCacheEntry* entry)
{
    delete entry->anims;
    delete entry->sounds;
    delete entry;
}

// Loads every named slot of the kind from the folder; a missing file leaves its slot empty.
void LoadSlots(int32_t kind, const CString& folder, AnimSlots*& anims, SoundSlots*& sounds)
{
    const SlotTable* t = Table(kind);
    anims = new (std::nothrow) AnimSlots();
    sounds = new (std::nothrow) SoundSlots();
    // On an unknown kind or a failed allocation or resize, the arrays that do exist are shrunk to
    // size 0, and an array whose allocation failed is handed back as null.
    if (!t || !anims || !sounds || !anims->SetSize(t->animCount) || !sounds->SetSize(t->soundCount)) {
        if (anims)
            anims->SetSize(0);
        if (sounds)
            sounds->SetSize(0);
        return;
    }
    // The slot names are relative, so the folder becomes the current directory. The old directory
    // is restored only if it was actually pushed.
    const bool pushed = CResourceMgr::PushCurrentDir();
    // If the folder cannot be entered, the arrays keep their full size with every slot empty.
    if (CResourceMgr::SetCurrentDir(folder)) {
        for (int32_t i = 0; i < t->animCount; ++i)
            if (t->anims[i])
                LoadAnimRes(t->anims[i], (*anims)[i]);
        for (int32_t i = 0; i < t->soundCount; ++i)
            if (t->sounds[i])
                LoadSoundRes(t->sounds[i], (*sounds)[i]);
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
}

// The kind must be one of the four kinds, because its table is used without a null check.
void LoadSet(int32_t kind, CBattleDrawable& drawable, const CString& folder)
{
    const SlotTable* t = Table(kind);
    // The counts come from the table, not from the arrays, so for an empty set the size checks in
    // CBattleDrawable are what keep lookups in range.
    drawable.animCount = uint8_t(t->animCount);
    drawable.soundCount = uint8_t(t->soundCount);
    if (AniCacheEntry* found = CBatlAniCacheMgr::Find(kind, folder)) {
        drawable.anims = found->anims;
        drawable.sounds = found->sounds;
        return;
    }
    AnimSlots* anims = nullptr;
    SoundSlots* sounds = nullptr;
    LoadSlots(kind, folder, anims, sounds);
    drawable.anims = anims;
    drawable.sounds = sounds;
    // Add has already freed both arrays when it refuses the entry.
    if (!CBatlAniCacheMgr::Add(kind, folder, anims, sounds)) {
        // Freed with the refused entry: the drawable keeps no set.
        drawable.anims = nullptr;
        drawable.sounds = nullptr;
    }
}

} // namespace

int32_t AnimSlotCount(int32_t kind)
{
    const SlotTable* t = Table(kind);
    return t ? t->animCount : 0;
}

int32_t SoundSlotCount(int32_t kind)
{
    const SlotTable* t = Table(kind);
    return t ? t->soundCount : 0;
}

const char* AnimSlotName(int32_t kind, int32_t slot)
{
    const SlotTable* t = Table(kind);
    // For example, slot 34 of kAnimSetSquad gives null because it is past the 34 names.
    return t && slot >= 0 && slot < t->animCount ? t->anims[slot] : nullptr;
}

const char* SoundSlotName(int32_t kind, int32_t slot)
{
    const SlotTable* t = Table(kind);
    // SoundSlotName(kAnimSetSquad, 8) gives null because that slot has no name.
    return t && slot >= 0 && slot < t->soundCount ? t->sounds[slot] : nullptr;
}

// Adds entries without calling Find first, so running it twice leaves two entries per unit folder.
void CBatlAniCacheMgr::Init()
{
    CStringList names;
    CResourceMgr::ListDir("/Objects/Units/", CString(), kTagDirectory, names);
    for (int32_t i = names.GetCount() - 1; i >= 0; --i)
        LoadUnitAnimSet(CString("/Objects/Units/") + names.GetAt(i));
    names.RemoveAll();
}

void CBatlAniCacheMgr::Done()
{
    for (int32_t i = s_cache.GetCount() - 1; i >= 0; --i)
        FreeEntry(s_cache.GetAt(i));
    s_cache.RemoveAll();
}

// Does not look for an existing entry of the same kind and folder, so duplicates are kept side by
// side.
bool CBatlAniCacheMgr::Add(int32_t kind, const CString& folder, AnimSlots* anims, SoundSlots* sounds)
{
    AniCacheEntry* entry = new (std::nothrow) AniCacheEntry();
    if (!entry) {
        // Ownership was taken on entry, so the arrays are freed even though no entry exists.
        delete anims;
        delete sounds;
        return false;
    }
    entry->kind = kind;
    entry->folder = folder;
    entry->anims = anims;
    entry->sounds = sounds;
    if (!s_cache.Append(entry)) {
        FreeEntry(entry);
        return false;
    }
    return true;
}

// Scanning from the end returns the newest of any duplicates. The kinds must match and the folders
// are compared ignoring case, so "/A/x" matches "/a/X".
AniCacheEntry* CBatlAniCacheMgr::Find(int32_t kind, const CString& folder)
{
    for (int32_t i = s_cache.GetCount() - 1; i >= 0; --i) {
        AniCacheEntry* e = s_cache.GetAt(i);
        if (e->kind == kind && e->folder.CompareNoCase(folder.GetText()) == 0)
            return e;
    }
    return nullptr;
}

// Matches by array address only. Scanning backwards keeps the remaining indices valid after
// RemoveAt, and each entry is unlinked before it is freed.
void CBatlAniCacheMgr::Remove(const AnimSlots* anims)
{
    for (int32_t i = s_cache.GetCount() - 1; i >= 0; --i) {
        AniCacheEntry* e = s_cache.GetAt(i);
        if (e->anims == anims) {
            s_cache.RemoveAt(i);
            FreeEntry(e);
        }
    }
}

int32_t CBatlAniCacheMgr::GetCount() { return s_cache.GetCount(); }

AniCacheEntry* CBatlAniCacheMgr::GetAt(int32_t index)
{
    // An out-of-range index gives null instead of reaching the list.
    return index >= 0 && index < s_cache.GetCount() ? s_cache.GetAt(index) : nullptr;
}

void LoadSquadAnimSet(CBattleDrawable& drawable, const CString& folder) { LoadSet(kAnimSetSquad, drawable, folder); }
void LoadSiegeAnimSet(CBattleDrawable& drawable, const CString& folder) { LoadSet(kAnimSetSiege, drawable, folder); }
void LoadMissileAnimSet(CBattleDrawable& drawable, const CString& folder)
{
    LoadSet(kAnimSetMissile, drawable, folder);
}
void LoadStaticAnimSet(CBattleDrawable& drawable, const CString& folder) { LoadSet(kAnimSetStatic, drawable, folder); }

// Skips the cache lookup, so a folder that is already cached gains a second entry, and Find then
// returns that newer one. If Add fails, the arrays are already freed.
void LoadUnitAnimSet(const CString& folder)
{
    AnimSlots* anims = nullptr;
    SoundSlots* sounds = nullptr;
    LoadSlots(kAnimSetSquad, folder, anims, sounds);
    CBatlAniCacheMgr::Add(kAnimSetSquad, folder, anims, sounds);
}
