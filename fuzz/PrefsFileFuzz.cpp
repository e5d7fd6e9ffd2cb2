// Feeds arbitrary bytes to the preferences reader as "trvprefs". Whatever the file holds,
// the values read must be in their ranges, and what shutdown writes must read back the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string g_dir;

// A failed check prints its reason and aborts, so the fuzzer keeps the input as a crash.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "preferences: %s\n", what);
        abort();
    }
}

// The 28 bytes the current preferences would be written as.
std::string Bytes()
{
    // A false return from Serialize, as this check reads it, means the record did not fit the
    // fixed buffer.
    uint8_t body[CPreferencesMgr::kBodySize];
    CMemWriter writer(body, sizeof(body));
    Check(CPreferencesMgr::Serialize(writer), "the record does not fit its 28 bytes");
    return std::string(reinterpret_cast<char*>(body), sizeof(body));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dir = FuzzSupport::MakeDataDir("tarnvale-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string file = g_dir + "trvprefs.sav";
    FuzzSupport::WriteFile(file, data, size);

    // Both globals are reset so nothing from the previous input reaches this read, and PrefsLoaded
    // then tells whether this file was accepted.
    Prefs = PrefsRecord();
    PrefsLoaded = 0;
    // The sound manager starts first because a load is expected to hand its volume over to it.
    CSoundMgr::Init();
    Check(CPreferencesMgr::Init(), "start-up step failed");
    const PrefsRecord& p = Prefs;
    Check(p.MasterVolume >= 0 && p.MasterVolume <= 255, "volume out of range");
    Check(!PrefsLoaded || CSoundMgr::MasterVolume == p.MasterVolume, "volume not handed to the sound manager");
    Check(p.ScreenMode <= 3, "screen mode out of range");
    Check(p.Brightness <= 10 && p.Contrast <= 10, "step out of range");
    Check(p.LastDifficulty >= 0 && p.LastDifficulty <= 3, "difficulty out of range");
    Check(p.LastMissionA >= 0 && p.LastMissionB >= 0, "negative mission");

    bool loaded = PrefsLoaded != 0;
    // The bytes are taken before Done, which writes the file.
    std::string before = Bytes();
    CPreferencesMgr::Done();
    std::string written = FuzzSupport::ReadFile(file);
    // A file that was refused must be left on disk exactly as given.
    if (!loaded) {
        Check(written == std::string(reinterpret_cast<const char*>(data), size), "file rewritten without a load");
        return 0;
    }
    // An accepted file comes back as the version word's two bytes, 9 then 0, followed by the body.
    Check(written == std::string("\x09\x00", 2) + before, "file not the version word and the 28 bytes");

    // The written file is read again from a fresh record and must load and serialize to the same
    // bytes.
    Prefs = PrefsRecord();
    PrefsLoaded = 0;
    CPreferencesMgr::Init();
    Check(PrefsLoaded == 1 && Bytes() == before, "written file reads back differently");
    PrefsLoaded = 0;
    return 0;
}
