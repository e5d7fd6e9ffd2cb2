#pragma once
// The device-wide preferences: sound on or off, master volume, screen orientation,
// brightness and contrast. Sound, volume, brightness and contrast take effect while the
// player moves the controls; the orientation at the next start, which a notice says. Ok
// stores into Prefs (written at shutdown), Cancel undoes the live preview.

#include <cstdint>

#include "core/Sound.h"
#include "ui/DialogWnd.h"

class CCheckBox;
class CClickable;
class CLabelWnd;
class CScrollBar;
class CTextBtn;
class CValueScroller;

class CGamePrefsWnd : public CDialogWnd {
public:
    CGamePrefsWnd(CWindow* parent, const CString& path);
    ~CGamePrefsWnd() override;

    // Loads the stored values into the controls; no show sound.
    void OnShow() override;

    int OnSoundSwitch(CClickable* box, bool playSound);
    int OnVolumeChanging(CScrollBar* slider);
    int OnVolumeSettled(CScrollBar* slider);
    int OnModeChanged(CValueScroller* scroller);
    int OnBrightnessChanged(CValueScroller* scroller);
    int OnContrastChanged(CValueScroller* scroller);
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    // The screen mode the selector names; 0 when it names none.
    uint8_t SelectedMode() const;
    // The text of a mode on the current display: "Portrait (90°)" and the like.
    static CString ModeText(uint8_t mode);

    CCheckBox* GetSounds() const { return m_sounds; }
    CScrollBar* GetVolume() const { return m_volume; }
    CValueScroller* GetModes() const { return m_modes; }
    CValueScroller* GetBrightness() const { return m_brightness; }
    CValueScroller* GetContrast() const { return m_contrast; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }
    int32_t GetModeCount() const { return m_modeCount; }
    uint8_t GetModeAt(int32_t i) const { return m_modeList[i]; }
    CSound& GetTestSound() { return m_testSound; }

private:
    // Slider position as a volume 0..255; the stored volume when the slider has no range.
    int32_t SliderVolume() const;
    void ApplyLiveVolume();

    CCheckBox* m_sounds = nullptr;
    CLabelWnd* m_volumeLabel = nullptr;
    CScrollBar* m_volume = nullptr;
    CLabelWnd* m_modeLabel = nullptr;
    CValueScroller* m_modes = nullptr;
    CLabelWnd* m_brightnessLabel = nullptr;
    CValueScroller* m_brightness = nullptr;
    CLabelWnd* m_contrastLabel = nullptr;
    CValueScroller* m_contrast = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
    CSound m_testSound;
    uint8_t m_modeList[4] = {0, 0, 0, 0};
    int16_t m_modeCount = 0;
    uint8_t m_filling = 0; // set while OnShow loads brightness and contrast
};
