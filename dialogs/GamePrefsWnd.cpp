/*
 * The preferences dialog: sound on or off, master volume, screen mode, brightness and contrast.
 * OnShow loads the stored Prefs into the widgets. Volume, brightness and contrast changes apply
 * live while the dialog is open. Ok stores the widgets into Prefs and tells the player when the
 * screen mode changed; Cancel puts the live display and volume back to the stored values. After
 * each step that notifies handlers or runs a box, a CWindowWatch confirms the window still exists,
 * and m_filling keeps OnShow's own settings from being applied again.
 */
#include "dialogs/GamePrefsWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/CheckBox.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"

namespace {

// Steps outside the preferences' own range would make no sense as bytes.
uint8_t Step(int32_t value)
{
    // Example: -3 becomes 0, and anything above kMaxStep becomes kMaxStep.
    return uint8_t(value < 0 ? 0 : value > CPreferencesMgr::kMaxStep ? CPreferencesMgr::kMaxStep : value);
}

void ApplyBrightness(int32_t step)
{
    if (!g_display)
        return;
    // The step becomes a byte through the preferences manager, and then all 256 palette entries
    // are applied again so the change shows.
    g_display->SetBrightness(CPreferencesMgr::BrightnessByte(Step(step)));
    g_display->ApplyPalette(0, 256, g_display->GetPalette());
}

void ApplyContrast(int32_t step)
{
    if (!g_display)
        return;
    g_display->SetContrast(CPreferencesMgr::ContrastByte(Step(step)));
    g_display->ApplyPalette(0, 256, g_display->GetPalette());
}

} // namespace

CGamePrefsWnd::CGamePrefsWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_sounds = new (std::nothrow) CCheckBox(this, "CbSounds", true);
        m_volumeLabel = new (std::nothrow) CLabelWnd(this, "LblVolume", true);
        m_volume = new (std::nothrow) CScrollBar(this, "SliderVolume", true);
        m_modeLabel = new (std::nothrow) CLabelWnd(this, "LblScrMode", true);
        m_modes = new (std::nothrow) CValueScroller(this, "ScrModes", true);
        m_brightnessLabel = new (std::nothrow) CLabelWnd(this, "LblBrightness", true);
        m_brightness = new (std::nothrow) CValueScroller(this, "ScrBrightness", true);
        m_contrastLabel = new (std::nothrow) CLabelWnd(this, "LblContrast", true);
        m_contrast = new (std::nothrow) CValueScroller(this, "ScrContrast", true);

        // m_modeList maps scroller index to mode number for available modes only. Example: modes 0
        // and 2 available give {0, 2}, and the scroller runs 0..1.
        for (uint8_t m = 0; m < 4; ++m)
            if (ScreenModeAvailable[m])
                m_modeList[m_modeCount++] = m;
        if (m_modes) {
            m_modes->flags |= CValueScroller::kOwnText;
            m_modes->SetMin(0, false);
            m_modes->SetMax(m_modeCount - 1, false);
        }
        for (CValueScroller* s : {m_brightness, m_contrast})
            if (s) {
                // Brightness and contrast steps run 1..9.
                s->SetMin(1, false);
                s->SetMax(9, false);
            }
        m_testSound.Load("/Sounds/vol_check");
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CGamePrefsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CGamePrefsWnd::OnCancel);
    if (m_sounds)
        BindEventDelegate(m_sounds->stateDelegate, this, &CGamePrefsWnd::OnSoundSwitch);
    if (m_volume) {
        BindEventDelegate(m_volume->posChangedDelegate, this, &CGamePrefsWnd::OnVolumeChanging);
        BindEventDelegate(m_volume->changeDoneDelegate, this, &CGamePrefsWnd::OnVolumeSettled);
    }
    if (m_modes)
        BindEventDelegate(m_modes->valueChangedDelegate, this, &CGamePrefsWnd::OnModeChanged);
    if (m_brightness)
        BindEventDelegate(m_brightness->valueChangedDelegate, this, &CGamePrefsWnd::OnBrightnessChanged);
    if (m_contrast)
        BindEventDelegate(m_contrast->valueChangedDelegate, this, &CGamePrefsWnd::OnContrastChanged);
}

CGamePrefsWnd::~CGamePrefsWnd()
{
    Teardown();
    m_testSound.Stop();
}

void CGamePrefsWnd::OnShow()
{
    CWindow::OnShow();
    CWindowWatch watch(this);
    if (m_volume) {
        const int32_t max = m_volume->GetMax();
        // Example: stored volume 128 on a slider with maximum 100 gives position 128 * 100 / 255 =
        // 50. A maximum of 0 leaves the slider alone.
        if (max > 0)
            m_volume->SetPos(Prefs.MasterVolume * max / 255, true, true);
    }
    // SetPos can notify handlers, so the window is checked before it is used further.
    if (!watch.IsAlive())
        return;
    if (m_sounds)
        m_sounds->SetChecked(Prefs.SoundOn != 0, true);
    if (m_modes) {
        int32_t index = 0; // a stored mode the display does not offer selects the first
        for (int32_t i = 0; i < m_modeCount; ++i)
            if (m_modeList[i] == Prefs.ScreenMode)
                index = i;
        m_modes->SetValue(index, true, true);
    }
    if (!watch.IsAlive())
        return;
    // Setting the stored brightness and contrast notifies the handlers, and this flag keeps them
    // from applying the values again. It is cleared only if the window survived.
    m_filling = 1;
    if (m_brightness)
        m_brightness->SetValue(Prefs.Brightness, true, true);
    if (m_contrast)
        m_contrast->SetValue(Prefs.Contrast, true, true);
    if (watch.IsAlive())
        m_filling = 0;
}

int32_t CGamePrefsWnd::SliderVolume() const
{
    if (!m_volume || m_volume->GetMax() <= 0)
        return Prefs.MasterVolume;
    // Example: position 50 of 100 gives 50 * 255 / 100 = 127. Without a usable slider the stored
    // volume is used.
    return m_volume->GetPos() * 255 / m_volume->GetMax();
}

void CGamePrefsWnd::ApplyLiveVolume()
{
    // The box as shown: a press already shows (and sounds) the state it will take.
    const bool on = m_sounds && m_sounds->IsDown();
    // With the box not down, the master volume goes to 0 rather than the slider's value.
    CSoundMgr::MasterVolume = int16_t(on ? SliderVolume() : 0);
    CSoundMgr::ApplyVolume();
}

int CGamePrefsWnd::OnSoundSwitch(CClickable*, bool)
{
    ApplyLiveVolume();
    return 0;
}

int CGamePrefsWnd::OnVolumeChanging(CScrollBar*)
{
    // Any check sound still playing stops while the slider moves; OnVolumeSettled plays it once
    // the change is done.
    m_testSound.Stop();
    ApplyLiveVolume();
    return 0;
}

int CGamePrefsWnd::OnVolumeSettled(CScrollBar*)
{
    m_testSound.Play();
    return 0;
}

uint8_t CGamePrefsWnd::SelectedMode() const
{
    const int32_t i = m_modes ? m_modes->GetValue() : 0;
    // An out-of-range index falls back to mode 0.
    return i >= 0 && i < m_modeCount ? m_modeList[i] : 0;
}

CString CGamePrefsWnd::ModeText(uint8_t mode)
{
    bool wide = false;
    // A display counts as wide only when it is wider than tall and its axes are not swapped.
    if (g_display)
        wide = g_display->GetWidth() > g_display->GetHeight() && !g_display->IsAxisSwapped();
    // On a wide display odd modes are portrait; otherwise even modes are. Example: wide with mode
    // 1 gives the translated "Portrait" followed by 90.
    const bool portrait = ((mode & 1) != 0) == wide;
    return CUIMgr::Translate(portrait ? "Portrait" : "Landscape") + FormatChecked(" (%d\xB0)", {int32_t(mode) * 90});
}

int CGamePrefsWnd::OnModeChanged(CValueScroller*)
{
    if (m_modes)
        m_modes->SetText(ModeText(SelectedMode()), true);
    return 0;
}

int CGamePrefsWnd::OnBrightnessChanged(CValueScroller* scroller)
{
    if (!m_filling && scroller)
        ApplyBrightness(scroller->GetValue());
    return 0;
}

int CGamePrefsWnd::OnContrastChanged(CValueScroller* scroller)
{
    if (!m_filling && scroller)
        ApplyContrast(scroller->GetValue());
    return 0;
}

int CGamePrefsWnd::OnOk(CWindow*, Point)
{
    Prefs.MasterVolume = SliderVolume();
    Prefs.SoundOn = m_sounds && m_sounds->IsChecked() ? 1 : 0;
    // The sound manager follows the box as it is checked now, not the live state.
    CSoundMgr::Enable(Prefs.SoundOn != 0);
    const uint8_t mode = SelectedMode();
    // The notice runs only when the mode differs. Prefs.ScreenMode is already stored before it
    // shows.
    if (mode != Prefs.ScreenMode) {
        Prefs.ScreenMode = mode;
        // A child of this window: a parentless box cannot run while a game screen runs.
        CWindowWatch watch(this);
        auto* notice = new (std::nothrow) CMessageWnd(this);
        if (notice) {
            notice->Show(CUIMgr::Translate("RestartScreen"), CString(), 0, CString(), true);
            delete notice;
        }
        // If the window is gone after the notice, brightness and contrast are not stored and
        // nothing closes.
        if (!watch.IsAlive())
            return 0;
    }
    // Step clamps the scroller's value before it is stored as a byte.
    if (m_brightness)
        Prefs.Brightness = Step(m_brightness->GetValue());
    if (m_contrast)
        Prefs.Contrast = Step(m_contrast->GetValue());
    CloseWith(kResultOk);
    return 0;
}

int CGamePrefsWnd::OnCancel(CWindow*, Point)
{
    // Reapplies the stored brightness and contrast over any live preview.
    ApplyBrightness(Prefs.Brightness);
    ApplyContrast(Prefs.Contrast);
    // The live preview moved the master volume too: back to what is stored.
    CSoundMgr::MasterVolume = int16_t(Prefs.MasterVolume);
    CSoundMgr::ApplyVolume();
    CloseWith(kResultCancel);
    return 0;
}
