#pragma once
// The program's own files: each lives in the data folder under a short name with the
// extension "sav" (DataDir + name + ".sav"). Versioned files begin with a 16-bit
// little-endian version word, written as 9; files older than 6 are refused.

#include <cstdint>
#include <cstddef>

#include "core/CString.h"

// An open file of the data folder; null means failure. Opaque: only the functions below
// use it (a type of our own, so that the platform's like-named calls never compete).
struct DataFile;
using FileHandle = DataFile*;

enum FileOpenMode : int {
    kFileRead = 0,   // "rb"
    kFileCreate = 1, // "w+b": create or truncate, read and write
    kFileUpdate = 2, // "r+b": an existing file
    kFileAppend = 3, // append, binary so that CR LF reach the file unchanged
};

constexpr uint16_t kFileVersion = 9;    // written into every versioned file
constexpr uint16_t kFileMinVersion = 6; // older files are refused

// The executable's folder + "Data/", or the platform's override folder when one is set.
// Empty before InitDataDir (no override): every open and delete then fails.
CString DataDir();
bool InitDataDir();
// DataDir + name + ".sav"; empty when there is no data folder.
CString FilePath(const CString& name);

FileHandle FileOpen(const CString& name, int mode);
// Positioned after the version word; null for mode 2, a short or too old file. Mode 1
// truncates at once: whole files are better replaced with FileWriteWhole.
FileHandle FileOpenVersioned(const CString& name, int mode);
// The version word, 0 when the file is missing or shorter than 2 bytes.
uint16_t FileReadVersion(const CString& name);

// Whole items moved; fewer than count means a short read or write.
size_t FileRead(void* buffer, size_t itemSize, size_t count, FileHandle f);
size_t FileWrite(const void* buffer, size_t itemSize, size_t count, FileHandle f);
bool FileSeek(FileHandle f, int32_t offset, int origin); // 0 start, 1 current, 2 end
int32_t FileTell(FileHandle f);                          // -1 on failure
int32_t FileSize(FileHandle f);                          // -1 on failure; position kept
bool FileClose(FileHandle f);                            // true when every byte got there
bool FileDelete(const CString& name);

// Reads everything from the current position to the end into a new heap block (free()
// it). False, with block null and size 0, when the size is unknown or the read comes up
// short; an empty rest gives true with a null block.
bool FileReadRest(FileHandle f, uint8_t** block, uint32_t* size);

// Replaces the file as a whole: the bytes (after the version word 9 when versioned) go to
// a temporary file in the same folder, which takes the file's name only once every byte
// is written and it closed cleanly. On failure the old file stays as it was.
bool FileWriteWhole(const CString& name, const void* bytes, uint32_t size, bool versioned);
