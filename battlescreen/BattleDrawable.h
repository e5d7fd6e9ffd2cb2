#pragma once
// One battle object on the battle view: its animation set (shared with the cache), its
// frame player and sound, its unit-count digits and state icon, and where it stands in the
// painter's order.

#include <cstdint>

#include "battlescreen/BatlAniCacheMgr.h"
#include "core/GrowArray.h"
#include "core/ImageData.h"
#include "core/Sound.h"
#include "ui/FrameAnimation.h"

class CBattleObjectBase;
class CBattleView;

class CBattleDrawable {
public:
    static constexpr uint8_t kVisible = 1;
    static constexpr uint8_t kAttacker = 2;
    static constexpr uint8_t kUpperWall = 4;
    static constexpr uint8_t kBody = 16;

    explicit CBattleDrawable(CBattleView* view);
    ~CBattleDrawable();
    CBattleDrawable(const CBattleDrawable&) = delete;
    CBattleDrawable& operator=(const CBattleDrawable&) = delete;

    uint8_t Layer() const { return order & 0x0F; }
    uint8_t SubLayer() const { return uint8_t(order >> 4); }
    void SetLayer(uint8_t layer) { order = uint8_t((order & 0xF0) | (layer & 0x0F)); }
    void SetOrder(uint8_t layer, uint8_t subLayer) { order = uint8_t((subLayer << 4) | (layer & 0x0F)); }
    bool IsVisible() const { return (flags & kVisible) != 0; }
    int32_t Index() const { return int32_t(anim.UserValue); }
    // The position in whole pixels.
    Point PixelPosition() const;
    // Slot i of the set when it holds an animation the player accepts; null otherwise.
    const AnimData* Animation(uint32_t slot) const;
    const SoundData* Sound(uint32_t slot) const;
    // The current frame's rectangle, inclusive; unset without a frame.
    Rect FrameRect() const;

    CBattleView* view;
    CBattleObjectBase* object = nullptr;
    uint32_t typeId = 0;
    const AnimSlots* anims = nullptr; // the cache's
    uint8_t animCount = 0;
    const SoundSlots* sounds = nullptr;
    uint8_t soundCount = 0;
    CGrowArray<uint8_t> digits;
    int16_t stripWidth = 0;
    uint32_t stateIcon = 0;
    const ImageData* icon = nullptr;
    CSound sound;
    CFrameAnimation anim;
    uint8_t flags = 0;
    uint8_t order = 0x88;
};
