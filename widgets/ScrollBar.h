#pragma once
// The skinned scroll bar and slider: a track with a draggable thumb, up to two pairs of arrow
// buttons and optional tick marks, horizontal or vertical, holding an integer position inside
// a range. Owners hear of every position change (posChangedDelegate) and of every finished
// gesture: an arrow tap, a repeat step or a thumb release (changeDoneDelegate).
//
// Node values after the placement: skin name, orientation (0 none, 1 horizontal, other
// vertical), button mask (bit 0 outer pair, bit 1 inner pair), ticks; then, on the first load
// only, minimum, maximum, arrow step and page size (0..65535 each). The skin's pieces lie in
// "/Skin/<skin>/": the track "client_h" / "client_v", the tick "tick_h" / "tick_v"; its
// buttons are the button skins <skin> + "/Btn_LL", "/Btn_L", "/Btn_R", "/Btn_RR", "/Btn_Horz"
// (or "/Btn_UU", "/Btn_U", "/Btn_D", "/Btn_DD", "/Btn_Vert").
//
// Nothing is laid out until an orientation is chosen (LoadSkin with a non-zero value); it
// cannot be taken back. Arithmetic on positions and pixels runs in 64 bits, so ranges up to
// the whole 32-bit span work.

#include <cstdint>

#include "core/Delegate.h"
#include "core/ImageData.h"
#include "core/TimerTask.h"
#include "ui/PanelWnd.h"
#include "ui/Skin.h"

class CButton;
class CClickable;

class CScrollBar : public CPanelWnd, public CSkinnable {
public:
    static constexpr int kInterfaceId = kIdScrollBar;

    enum Orientation : int32_t { kNone = 0, kHorizontal = 1, kVertical = 2 };
    static constexpr uint8_t kTicks = 1;       // draw ticks and snap the thumb on release
    static constexpr uint8_t kAccelerated = 2; // repeat steps grow while an arrow is held
    static constexpr int32_t kOuterPair = 1;   // button mask bits
    static constexpr int32_t kInnerPair = 2;

    using BarDelegate = CDelegate<CScrollBar*>;

    // Builds the five hidden buttons (the thumb is shown); loads from the node when asked.
    CScrollBar(CWindow* parent, const CString& path, bool loadNow);
    ~CScrollBar() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;

    // Stores the name and reloads the pieces for the current orientation.
    bool SetSkin(const CString& name, bool redraw) override;
    // Nothing for 0; otherwise takes the orientation, gives the buttons their skins, loads
    // the track and tick images and lays everything out.
    void LoadSkin(int32_t orientation);
    void SetMin(int32_t value, bool redraw);
    void SetMax(int32_t value, bool redraw);
    // Clamped to the range (the maximum wins when it lies below the minimum).
    void SetPos(int32_t value, bool redraw, bool notify);
    void SetPageSize(int32_t value, bool redraw);
    void SetButtons(int32_t mask, bool redraw);
    void SetTicks(bool on, bool redraw);
    void SetArrowStep(int32_t step) { m_arrowStep = step; }

    virtual void OnPosChanged();
    virtual void OnChangeDone();

    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
    int32_t GetPos() const { return m_pos; }
    int32_t GetPageSize() const { return m_pageSize; }
    int32_t GetArrowStep() const { return m_arrowStep; }
    int32_t GetOrientation() const { return m_orientation; }
    int32_t GetButtonMask() const { return m_buttonMask; }
    const CString& GetSkinName() const { return m_skinName; }
    const Rect& GetTrack() const { return m_track; }
    const ImageData& GetTrackImage() const { return m_trackImage; }
    const ImageData& GetTickImage() const { return m_tickImage; }
    CButton* GetThumb() const { return m_thumb; }
    CButton* GetOuterStart() const { return m_outerStart; }
    CButton* GetInnerStart() const { return m_innerStart; }
    CButton* GetInnerEnd() const { return m_innerEnd; }
    CButton* GetOuterEnd() const { return m_outerEnd; }

    BarDelegate* posChangedDelegate = nullptr; // owned
    BarDelegate* changeDoneDelegate = nullptr; // owned
    uint8_t flags = kAccelerated;

protected:
    // The layout steps.
    void FitToThumb();
    void UpdateTrack();
    void UpdateThumbSize();
    void PlaceThumb();
    void PlaceButtons();
    // Moves the thumb by d pixels along the axis, kept inside the track, and takes the
    // position from where it lands.
    void DragThumbBy(int32_t d);

    void OnThumbDown(CWindow* thumb, Point p);
    void OnThumbMove(CWindow* thumb, Point p);
    void OnThumbUp(CWindow* thumb, Point p);
    void OnFirstClick(CWindow* button, Point p);
    void OnLastClick(CWindow* button, Point p);
    void OnStepDownPressed(CClickable* button, bool playSound);
    void OnStepUpPressed(CClickable* button, bool playSound);
    void OnRepeatTick(CTimerTask* timer);

private:
    bool IsHorizontal() const { return m_orientation == kHorizontal; }
    // Along the axis: a rectangle's start, end and length.
    int32_t Start(const Rect& r) const { return IsHorizontal() ? r.GetLeft() : r.GetTop(); }
    int32_t End(const Rect& r) const { return IsHorizontal() ? r.GetRight() : r.GetBottom(); }
    int32_t Length(const Rect& r) const { return IsHorizontal() ? r.Width() : r.Height(); }
    bool ThumbReady() const;
    void StartRepeat(int32_t step);
    void MoveThumb(const Rect& to);
    // Invalidates the thumb's old and new place when it moved.
    void RepaintThumbMove(const Rect& from);

    CTimerTask m_timer;
    int32_t m_repeatCount = 0;
    int32_t m_repeatStep = 0;
    Point m_grab = UnsetPoint;
    Rect m_track;
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_pos = 0;
    int32_t m_lastNotified = 0;
    int32_t m_pageSize = 0;
    int32_t m_arrowStep = 0;
    CButton* m_outerStart = nullptr;
    CButton* m_outerEnd = nullptr;
    CButton* m_innerStart = nullptr;
    CButton* m_innerEnd = nullptr;
    CButton* m_thumb = nullptr;
    ImageData m_trackImage;
    ImageData m_tickImage;
    CString m_skinName;
    int32_t m_orientation = kNone;
    int32_t m_buttonMask = 0;
};
