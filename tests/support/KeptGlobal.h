#pragma once
// Globals put back as a fixture found them. A fixture holds a guard as a member for each
// global that it or its tests change, directly or through the program: the member goes right
// after TearDown, so the next test of the program starts from what this one started from,
// also when this one failed halfway. A program's tests then pass run whole as one by one.
//
//   class MyTest : public ::testing::Test {
//       TestSupport::KeptGlobal<Point> m_cellSize{g_battleCellSize};
//       TestSupport::KeptSetting<uint32_t> m_seed{GetGameRandomSeed, SetGameRandomSeed};
//   };

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

#include "core/Core.h"
#include "core/Display.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "platform/Platform.h"

namespace TestSupport {

// A global (or an array of them) kept by value.
template <class T>
class KeptGlobal {
public:
    explicit KeptGlobal(T& global) : m_global(global) { Copy(global, m_kept); }
    ~KeptGlobal() { Copy(m_kept, m_global); }
    KeptGlobal(const KeptGlobal&) = delete;
    KeptGlobal& operator=(const KeptGlobal&) = delete;

    const T& Kept() const { return m_kept; }

private:
    static void Copy(const T& from, T& to)
    {
        if constexpr (std::is_array_v<T>)
            std::copy(std::begin(from), std::end(from), std::begin(to));
        else
            to = from;
    }

    T& m_global;
    T m_kept{};
};

// A setting read and written through functions (a random seed, a limit).
template <class T>
class KeptSetting {
public:
    KeptSetting(T (*get)(), void (*set)(T)) : m_set(set), m_kept(get()) {}
    ~KeptSetting() { m_set(m_kept); }
    KeptSetting(const KeptSetting&) = delete;
    KeptSetting& operator=(const KeptSetting&) = delete;

private:
    void (*m_set)(T);
    T m_kept;
};

// The data folder the platform was told to use, as a copy (the platform keeps its own).
class KeptDataDirOverride {
public:
    KeptDataDirOverride() : m_set(Plat::DataDirOverride() != nullptr), m_dir(m_set ? Plat::DataDirOverride() : "") {}
    ~KeptDataDirOverride() { Plat::SetDataDirOverride(m_set ? m_dir.c_str() : nullptr); }
    KeptDataDirOverride(const KeptDataDirOverride&) = delete;
    KeptDataDirOverride& operator=(const KeptDataDirOverride&) = delete;

private:
    bool m_set;
    std::string m_dir;
};

// The core's globals that tests change: the preferences (the preference windows and the
// game write them), the quit and inactive flags, the engine's error stack, the start-up
// failure mark, the folders of the path table, the screen modes the application offers, the
// sound output's switch and volumes, and the data folder.
struct KeptCoreGlobals {
    KeptGlobal<PrefsRecord> prefs{Prefs};
    KeptGlobal<uint8_t> quit{QuitFlag};
    KeptGlobal<uint8_t> inactive{InactiveFlag};
    KeptGlobal<EngineErrors> errors{EngineErrorStack};
    KeptGlobal<uint8_t> startupFailed{StartupFailed};
    KeptGlobal<CString[kPathSlots]> paths{PathTable};
    KeptGlobal<uint8_t[4]> screenModes{ScreenModeAvailable};
    // The sound manager's Init sets these but its Done leaves them as they are.
    KeptGlobal<uint8_t> soundOn{CSoundMgr::OutputOn};
    KeptGlobal<int16_t> masterVolume{CSoundMgr::MasterVolume};
    KeptGlobal<int16_t> defaultVolume{CSoundMgr::DefaultVolume};
    KeptDataDirOverride dataDir;
};

} // namespace TestSupport
