/*
 * Keeps the preferences record: it is loaded from the prefs file at start-up and saved at
 * shutdown. Serialize is the single field order for every use: a sizer measures it, a writer fills
 * a buffer and a reader fills Prefs from the file's body. After a read, values are clamped, then
 * the volume goes to the sound manager and brightness and contrast go to the display. Done writes
 * only when Init has set PrefsLoaded.
 */
#include "core/PreferencesMgr.h"

#include <cstdlib>
#include <new>

#include "core/Display.h"
#include "core/File.h"
#include "core/SoundMgr.h"
#include "core/Stream.h"

PrefsRecord Prefs;
uint8_t PrefsLoaded = 0;

namespace {

const char* const kPrefsFile = "trvprefs";

template <typename T>
void Clamp(T& value, T low, T high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// A damaged or hand-edited file must not carry values the readers use as indexes or
// table steps.
void ClampLoaded(PrefsRecord& p)
{
    Clamp<int32_t>(p.MasterVolume, 0, 255);
    Clamp<uint8_t>(p.ScreenMode, 0, CPreferencesMgr::kMaxScreenMode);
    Clamp<uint8_t>(p.Brightness, 0, CPreferencesMgr::kMaxStep);
    Clamp<uint8_t>(p.Contrast, 0, CPreferencesMgr::kMaxStep);
    Clamp<int16_t>(p.LastMissionA, 0, INT16_MAX);
    Clamp<int16_t>(p.LastMissionB, 0, INT16_MAX);
    Clamp<int16_t>(p.LastDifficulty, 0, CPreferencesMgr::kMaxDifficulty);
}

void GiveVolumeToSound()
{
    // The clamp keeps the volume within 0..255, so narrowing it to int16_t keeps its value.
    CSoundMgr::MasterVolume = int16_t(Prefs.MasterVolume);
    CSoundMgr::ApplyVolume();
}

void ApplyScreenSteps()
{
    if (!g_display)
        return;
    g_display->SetBrightness(CPreferencesMgr::BrightnessByte(Prefs.Brightness));
    // Each step is set first, and then the display's current 256 entries are applied again,
    // brightness before contrast.
    g_display->ApplyPalette(0, 256, g_display->GetPalette());
    g_display->SetContrast(CPreferencesMgr::ContrastByte(Prefs.Contrast));
    g_display->ApplyPalette(0, 256, g_display->GetPalette());
}

} // namespace

uint8_t CPreferencesMgr::BrightnessByte(uint8_t step)
{
    // Step 5 gives 128; step 0 gives 128 - 70 = 58 and step 10 gives 198, since the division
    // truncates toward zero.
    return uint8_t(128 + (int32_t(step) * 255 - 1275) / 18);
}

uint8_t CPreferencesMgr::ContrastByte(uint8_t step)
{
    // Step 5 gives 128; step 0 gives 128 - 91 = 37 and step 10 gives 219.
    return uint8_t(128 + (int32_t(step) * 255 - 1275) / 14);
}

bool CPreferencesMgr::Serialize(CStream& s)
{
    PrefsRecord& p = Prefs;
    s.SerializeByte(&p.SoundOn);
    s.SerializeLong(&p.MasterVolume);
    s.SerializeByte(&p.ScreenMode);
    s.SerializeByte(&p.Brightness);
    s.SerializeByte(&p.Contrast);
    s.SerializeByte(&p.AllowSplit);
    s.SerializeByte(&p.AutoCatapults);
    s.SerializeByte(&p.AutoTrebuchets);
    s.SerializeByte(&p.ShowNumbers);
    s.SerializeByte(&p.ShowGrid);
    s.SerializeByte(&p.BattleAutoOption);
    s.SerializeByte(&p.ExpertMode);
    s.SerializeByte(&p.AutoTaxes);
    s.SerializeByte(&p.QuickBattles);
    s.SerializeByte(&p.OwnMarkersOnly);
    s.SerializeByte(&p.NoMovingFlag);
    s.SerializeByte(&p.ShowReports);
    s.SerializeByte(&p.MapOption6);
    s.SerializeByte(&p.Confirmations);
    // LastMissionB comes before LastMissionA in the file, the reverse of the record's order.
    s.SerializeShort(&p.LastMissionB);
    s.SerializeShort(&p.LastMissionA);
    return s.SerializeShort(&p.LastDifficulty);
}

bool CPreferencesMgr::Init()
{
    FileHandle f = FileOpenVersioned(kPrefsFile, kFileRead);
    if (!f) {
        // Missing, too short or too old: the defaults, written back at shutdown.
        Prefs = PrefsRecord();
        PrefsLoaded = 1;
        GiveVolumeToSound();
        return true;
    }
    int32_t size = FileSize(f);
    int32_t position = FileTell(f);
    // Nothing left to read keeps the current values but leaves PrefsLoaded at 0, so Done writes no
    // file.
    if (size < 0 || position < 0 || size == position) {
        FileClose(f);
        return true;
    }
    uint8_t* block = nullptr;
    uint32_t length = 0;
    bool read = FileReadRest(f, &block, &length);
    FileClose(f);
    // A failed read also leaves PrefsLoaded at 0; whatever block was handed back is freed, and
    // freeing null does nothing.
    if (!read || !block) {
        std::free(block);
        return true;
    }
    // A short body fills the fields it covers; the others keep their values.
    CMemReader reader(block, length);
    Serialize(reader);
    std::free(block);
    ClampLoaded(Prefs);

    PrefsLoaded = 1;
    GiveVolumeToSound();
    // Only a real read applies the screen steps; the defaults path leaves the display as it is.
    ApplyScreenSteps();
    return true;
}

bool CPreferencesMgr::Done()
{
    if (!PrefsLoaded)
        return true;
    // Cleared before writing, so a second Done call writes nothing.
    PrefsLoaded = 0;
    // The sizer runs the same field order to count the bytes, so the buffer is exactly as long as
    // the writer's output.
    CStreamSizer sizer;
    Serialize(sizer);
    uint32_t size = sizer.Size();
    uint8_t* block = new (std::nothrow) uint8_t[size];
    if (!block)
        return true;
    CMemWriter writer(block, size);
    // Replaced as a whole, so a failed write leaves the previous file as it was.
    if (Serialize(writer))
        FileWriteWhole(kPrefsFile, block, size, true);
    delete[] block;
    return true;
}
