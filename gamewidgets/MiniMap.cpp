/*
 * Draws the mini-map picture with its pixel values recoloured at paint time, frames it with nine
 * skin pieces and blinks one province. Paint swaps the shared blit hook to BlitMiniMap, which
 * decodes the sprite through MiniMapWriter so each value passes MiniMapPixel. A timer task drives
 * the blinking: SetBlinkProvince starts or stops it, and each tick flips the shared
 * MiniMapHighlight and repaints. The colour delegate and the highlight are globals read by every
 * mini-map.
 */
#include "gamewidgets/MiniMap.h"

#include <new>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/SpriteDecode.h"
#include "ui/UIMgr.h"

CDelegate<uint8_t*>* MiniMapColourDelegate = nullptr;
uint8_t MiniMapHighlight = 255;

uint8_t MiniMapPixel(uint8_t value)
{
    // Values of 250 and from 100 up return before the highlight is compared, so only provinces
    // 0..99 can show in colour 15.
    if (value == 250)
        return 253;
    if (value >= 100)
        return value;
    if (value == MiniMapHighlight)
        return 15;
    uint8_t colour = value;
    InvokeDelegate(MiniMapColourDelegate, &colour);
    // The subtraction wraps in 8 bits: a colour of 3 from the delegate gives 249.
    return uint8_t(colour - 10);
}

namespace {

struct MiniMapWriter {
    bool Active(const uint8_t* pixels) const { return pixels != nullptr; }
    // The run's single value is mapped once and the colour repeated n times; the two trailing ints
    // are ignored here and in Copy.
    void Fill(uint8_t* d, uint8_t v, int32_t n, int32_t, int32_t) const
    {
        const uint8_t c = MiniMapPixel(v);
        for (int32_t i = 0; i < n; ++i)
            d[i] = c;
    }
    void Copy(uint8_t* d, const uint8_t* s, int32_t n, int32_t, int32_t) const
    {
        for (int32_t i = 0; i < n; ++i)
            d[i] = MiniMapPixel(s[i]);
    }
};

} // namespace

void CMiniMap::BlitMiniMap(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                           bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn, RowCopyFn)
{
    // The fill and copy functions passed in go unused: MiniMapWriter recolours both runs and
    // copied spans.
    SpriteDecode::Decode(MiniMapWriter{}, x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
}

CMiniMap::CMiniMap(CWindow* parent, const CString& path) : CImageWnd(parent, path, false)
{
    // The two castle pictures load only when the map image folder can be entered; the old folder
    // is restored only if it was saved.
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (CResourceMgr::SetCurrentDir(PathTable[kPathImagesMap])) {
        LoadImageRes("MapMiniCapital", m_capital);
        LoadImageRes("MapMiniCastle", m_castle);
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // SetBlinkProvince sets this timer's frequency and OnBlinkTimer handles it; every later use
    // checks that it exists.
    m_timer = new (std::nothrow) CTimerTask(0);
    if (m_timer)
        BindEventDelegate(m_timer->Handler, this, &CMiniMap::OnBlinkTimer);
    Load(false);
    // The highlight is shared, so resetting it after loading keeps a province another map left
    // highlighted from showing here.
    MiniMapHighlight = 255;
}

CMiniMap::~CMiniMap()
{
    Teardown();
    delete m_timer;
    m_timer = nullptr;
    m_frame.FreePieces();
    m_capital.Clear();
    m_castle.Clear();
}

void* CMiniMap::GetInterface(int id)
{
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CImageWnd::GetInterface(id);
}

bool CMiniMap::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    LoadPicture(reload);
    // The frame folder is the node value after the picture's values, so LoadPicture must read
    // first.
    LoadFrame(CUIMgr::ReadString(), true);
    return FinishLoad(saved);
}

bool CMiniMap::LoadFrame(const CString& folder, bool redraw)
{
    const bool pushed = CResourceMgr::PushCurrentDir();
    // An empty folder, or one that cannot be entered, leaves frame and insets as they were; the
    // call still returns true.
    if (!folder.IsEmpty() && CResourceMgr::SetCurrentDir(PathTable[kPathSkin] + folder)) {
        const CString names[9] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "",
                                  "frame_r",  "frame_dl", "frame_d", "frame_dr"};
        m_frame.LoadNine(names);
        SetClientInsets(m_frame.GetInsets(), false);
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CMiniMap::Paint(const Rect& dirty)
{
    if (GetImage().IsEmpty())
        return;
    // The hook is global: it is set only around the base paint and put back, so pictures drawn
    // elsewhere keep their blitter.
    const CustomBlitFn saved = CustomBlitHook;
    CustomBlitHook = BlitMiniMap;
    CImageWnd::Paint(dirty);
    CustomBlitHook = saved;

    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    Rect picture = GetRect();
    const Rect& client = GetClientRect();
    if (picture.IsSet() && client.IsSet()) {
        // The frame surrounds the picture, so the rectangle grows by the frame's own insets.
        picture.Inflate(m_frame.GetInsets());
        if (canvas.PushOrigin(Point(client.GetLeft() + picture.GetLeft(), client.GetTop() + picture.GetTop()))) {
            m_frame.Draw(canvas, picture);
            canvas.PopOrigin();
        }
    }
    canvas.PopClip();
}

void CMiniMap::SetBlinkProvince(int16_t province)
{
    // Anything outside 0..254 stops the blinking; the first tick comes at frequency 100, after
    // which OnBlinkTimer sets 20.
    if (province < 0 || province > 254)
        province = -1;
    m_blink = province;
    if (m_timer)
        m_timer->SetFrequency(province < 0 ? 0 : 100);
}

void CMiniMap::OnBlinkTimer(CTimerTask* timer)
{
    timer->SetFrequency(20);
    // With province 12, 255 becomes 12 and 12 becomes 255; with no province the highlight settles
    // on 255.
    MiniMapHighlight = MiniMapHighlight == 255 && m_blink >= 0 ? uint8_t(m_blink) : uint8_t(255);
    Invalidate(UnsetRect, true);
}

void CMiniMap::OnShow()
{
    if (m_timer)
        m_timer->SetPaused(false);
    CImageWnd::OnShow();
}

void CMiniMap::OnHide()
{
    if (m_timer)
        m_timer->SetPaused(true);
    CImageWnd::OnHide();
}
