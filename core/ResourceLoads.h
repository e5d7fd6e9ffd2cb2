#pragma once
// Typed loads: each finds a resource in the tree and points a record at its bytes inside
// the pack (nothing is copied but a text's lines). A missing or damaged resource returns
// false and leaves the output as it was. Paths are absolute ("/a/b"), name a pack
// (":pack/a/b") or are relative to the current directory.

#include "core/AnimData.h"
#include "core/CString.h"
#include "core/FontData.h"
#include "core/ImageData.h"
#include "core/PaletteData.h"
#include "core/PaletteListData.h"
#include "core/RawData.h"
#include "core/ResourceTag.h"
#include "core/SoundData.h"
#include "core/TextData.h"

// Bytes and 16-bit size of any resource: UI descriptions and mission data (LoadRawRes),
// whole texts (LoadRawTextRes).
bool LoadRawRes(const CString& path, ResourceTag tag, RawData& out);
bool LoadRawTextRes(const CString& path, ResourceTag tag, RawData& out);

bool LoadImageRes(const CString& path, ImageData& out);
bool LoadAnimRes(const CString& path, AnimData& out);
bool LoadFontRes(const CString& path, FontData& out);
bool LoadSoundRes(const CString& path, SoundData& out);
// A palette needs all 768 bytes.
bool LoadPaletteRes(const CString& path, PaletteData& out);
bool LoadPaletteListRes(const CString& path, PaletteListData& out);
// The text and its lines; the output's lines are replaced.
bool LoadTextRes(const CString& path, ResourceTag tag, TextData& out);
