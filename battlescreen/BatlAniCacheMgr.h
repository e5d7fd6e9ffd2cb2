#pragma once
// Animation sets of battle objects: a fixed number of animation and sound slots per set kind,
// loaded by slot name from the object's folder. Every set ever loaded stays cached under its
// kind and folder until shutdown, and drawables only point at the cached arrays. The squad
// sets of every unit are loaded at start-up, so a battle starts without loading unit art.

#include <cstdint>

#include "core/AnimData.h"
#include "core/CString.h"
#include "core/GrowArray.h"
#include "core/SoundData.h"

class CBattleDrawable;

enum BattleAnimSetKind : int32_t {
    kAnimSetSquad = 0,
    kAnimSetSiege = 1,
    kAnimSetMissile = 2,
    kAnimSetStatic = 3,
};

using AnimSlots = CGrowArray<AnimData>;
using SoundSlots = CGrowArray<SoundData>;

struct AniCacheEntry {
    int32_t kind = 0;
    CString folder;               // the path exactly as the set was loaded for
    AnimSlots* anims = nullptr;   // owned; a missing file leaves its slot empty
    SoundSlots* sounds = nullptr; // owned
};

class CBatlAniCacheMgr {
public:
    // Loads the squad set of every folder inside "/Objects/Units/".
    static void Init();
    // Frees every set, last to first. No drawable may point at them any more.
    static void Done();
    // Takes ownership of both arrays (also when it returns false, then they are freed).
    static bool Add(int32_t kind, const CString& folder, AnimSlots* anims, SoundSlots* sounds);
    // The newest entry of the kind whose folder equals ignoring case; null when none.
    static AniCacheEntry* Find(int32_t kind, const CString& folder);
    // Frees the entries that own the array.
    static void Remove(const AnimSlots* anims);
    static int32_t GetCount();
    static AniCacheEntry* GetAt(int32_t index);
};

// Slot counts and names of a kind (the contract with the battle's event codes).
int32_t AnimSlotCount(int32_t kind);
int32_t SoundSlotCount(int32_t kind);
const char* AnimSlotName(int32_t kind, int32_t slot); // null for an empty slot
const char* SoundSlotName(int32_t kind, int32_t slot);

// A drawable's set of the folder, from the cache or loaded and cached.
void LoadSquadAnimSet(CBattleDrawable& drawable, const CString& folder);
void LoadSiegeAnimSet(CBattleDrawable& drawable, const CString& folder);
void LoadMissileAnimSet(CBattleDrawable& drawable, const CString& folder);
void LoadStaticAnimSet(CBattleDrawable& drawable, const CString& folder);
// A unit's squad set loaded and cached without looking the cache up first (start-up).
void LoadUnitAnimSet(const CString& folder);
