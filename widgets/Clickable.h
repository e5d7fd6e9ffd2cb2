#pragma once
// The base of every control that reacts to a tap: turns pen-down, pen-move and pen-up into a
// pressed state, a checked state and a click. From pen-down to pen-up the control sits on the
// window manager's modal stack, so every pen message reaches it wherever the pen goes.
//
// Modes: 0 push, 1 toggle (each tap flips checked), 2 radio (a tap checks, never unchecks);
// any other value makes the control inert (never pressed, still capturing the pen). The
// shown-down state is pressed XOR checked.

#include <cstdint>

#include "core/Delegate.h"
#include "ui/Window.h"

class CClickable : public CWindow {
public:
    static constexpr int kInterfaceId = kIdClickable;

    enum Mode : int32_t { kPush = 0, kToggle = 1, kRadio = 2 };
    // State bits.
    static constexpr uint8_t kPressedBit = 1;
    static constexpr uint8_t kMoveTracking = 2; // every pen move goes to the pen-move delegate
    static constexpr uint8_t kReleaseClick = 4; // a pen-up after leaving still clicks
    static constexpr uint8_t kCheckedBit = 8;

    using StateDelegate = CDelegate<CClickable*, bool>; // the control, the play-sound flag

    // The double-click flag is cleared: every completed tap is a click.
    CClickable(CWindow* parent, const Rect& rect, const CString& text, bool show);
    ~CClickable() override;

    void* GetInterface(int id) override;
    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnPenMove(Point p) override;
    // The 21st slot: the default invokes the state delegate.
    virtual void OnStateChanged(bool playSound);

    bool IsDown() const { return ((state & kPressedBit) != 0) != ((state & kCheckedBit) != 0); }
    bool IsChecked() const { return (state & kCheckedBit) != 0; }
    bool IsPressed() const { return (state & kPressedBit) != 0; }
    // Nothing when the checked bit already has the value; no sound.
    void SetChecked(bool on, bool redraw);
    // The same, also clearing the pressed bit before the state change.
    void SetCheckedUnpressed(bool on, bool redraw);

    int32_t mode = kPush;
    uint8_t state = 0;
    StateDelegate* stateDelegate = nullptr; // owned

private:
    // Modes 0 and 1, or 2 while unchecked.
    bool IsActiveControl() const;
};

// How often a held arrow steps (the scroll bar's and the value scroller's), as timer rates.
namespace HeldArrow {
constexpr uint16_t kFirstRate = 150; // a 66 ms period: the first step
constexpr uint16_t kSecondRate = 12; // 833 ms before the second
constexpr uint16_t kRepeatRate = 80; // then every 125 ms
} // namespace HeldArrow
