#pragma once
// The small map picture of the front-end windows that choose a mission and set up players: an
// "img" whose pixel values are province codes, coloured at paint time through a colour rule
// that the hosting window binds, with one province that can blink.
//
// Pixel values: 0..99 a province: colour 15 when it is MiniMapHighlight, otherwise the value
// through MiniMapColourDelegate (when bound), less 10 in 8 bits (so colour c shows palette
// entry 246 + c); 250 shows 253; everything else shows as it is.
//
// Node values after the placement: picture name, horizontal and vertical alignment, frame
// skin folder (under "/Skin/"). A width or height of 0 takes the picture's.

#include <cstdint>

#include "core/Delegate.h"
#include "core/Drawing.h"
#include "core/ImageData.h"
#include "core/TimerTask.h"
#include "ui/FrameSkin.h"
#include "ui/ImageWnd.h"
#include "ui/Skin.h"

// One for all mini-maps. The host binds the delegate (it replaces a province index by a
// colour index in place) and releases it when it closes; the program releases it at exit.
extern CDelegate<uint8_t*>* MiniMapColourDelegate;
extern uint8_t MiniMapHighlight; // drawn in colour 15; 255 none

// The colour a picture value is drawn in.
uint8_t MiniMapPixel(uint8_t value);

class CMiniMap : public CImageWnd, public CSkinnable {
public:
    CMiniMap(CWindow* parent, const CString& path);
    ~CMiniMap() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    void OnShow() override;
    void OnHide() override;
    bool SetSkin(const CString& folder, bool redraw) override { return LoadFrame(folder, redraw); }

    bool LoadFrame(const CString& folder, bool redraw);
    // The sprite blitter of the picture: the engine's walk, each value through MiniMapPixel.
    static void BlitMiniMap(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                            bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn fill,
                            RowCopyFn copy);
    // -1 (or any value that is no province) stops the blinking.
    void SetBlinkProvince(int16_t province);
    void OnBlinkTimer(CTimerTask* timer);

    int16_t GetBlinkProvince() const { return m_blink; }
    CTimerTask* GetBlinkTimer() const { return m_timer; }
    const CFrameSkin& GetFrame() const { return m_frame; }

private:
    ImageData m_capital;
    ImageData m_castle;
    CFrameSkin m_frame;
    CTimerTask* m_timer = nullptr;
    int16_t m_blink = -1;
};
