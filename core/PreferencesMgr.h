#pragma once
// The player's preferences: kept in memory for the whole run (the preference windows
// change the fields in place), read from "trvprefs" at start-up and written back at
// shutdown. The file holds the version word and 28 bytes in an order of its own.

#include <cstdint>

class CStream;

struct PrefsRecord {
    // Sound and screen
    uint8_t SoundOn = 1;
    int32_t MasterVolume = 127; // 0..255
    uint8_t ScreenMode = 0;     // orientation 0..3
    uint8_t Brightness = 5;     // step 0..10
    uint8_t Contrast = 5;       // step 0..10
    // Battle
    uint8_t ShowGrid = 1;
    uint8_t ShowNumbers = 1;
    uint8_t AutoCatapults = 1;
    uint8_t AutoTrebuchets = 1;
    uint8_t AllowSplit = 0;
    uint8_t BattleAutoOption = 0;
    uint8_t ExpertMode = 0;
    // Map
    uint8_t QuickBattles = 0;
    uint8_t AutoTaxes = 1;
    uint8_t OwnMarkersOnly = 1;
    uint8_t NoMovingFlag = 1;
    uint8_t ShowReports = 1;
    uint8_t MapOption6 = 1;
    uint8_t Confirmations = 1;
    int16_t LastMissionA = 0; // scenario of the last new game
    int16_t LastMissionB = 0; // mission within it
    int16_t LastDifficulty = 1; // 0..3
};

extern PrefsRecord Prefs;   // the defaults from program load
extern uint8_t PrefsLoaded; // only then does shutdown write the file

class CPreferencesMgr {
public:
    static constexpr uint32_t kBodySize = 28;
    static constexpr uint8_t kMaxStep = 10;
    static constexpr uint8_t kMaxScreenMode = 3;
    static constexpr int16_t kMaxDifficulty = 3;

    // Reads the file and hands volume, brightness and contrast on; true in every case.
    static bool Init();
    // Writes the file when it was read (or defaulted) at start-up.
    static bool Done();
    // The 28 bytes in file order.
    static bool Serialize(CStream& stream);

    // The display's brightness and contrast bytes for a step (0..10, 5 neutral).
    static uint8_t BrightnessByte(uint8_t step);
    static uint8_t ContrastByte(uint8_t step);
};
