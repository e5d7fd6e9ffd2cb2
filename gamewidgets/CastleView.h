#pragma once
// One castle as a row (or two) of small pictures: its kind, its condition in percent, its
// catapults, fortified walls, market, bank and mines. A tap on a picture shows a hint that
// explains it; without a castle the view shows a text instead. Node "CastleCtrl":
// after the placement, the no-castle text (a text key), the two-row flag (the buildings go on
// a second row), the horizontal and vertical alignment.
//
// The castle is not owned: its owner clears the view (or sets another castle) before the
// record goes away. The view shows the castle as it was when set, whatever changes after: the
// owner sets it again to show a change (a change the view read itself would show without a
// repaint). Pictures come from "/Images/Icons/"; the tavern and guild pictures are
// loaded but never drawn.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/GrowArray.h"
#include "ui/ImageItem.h"
#include "ui/LayoutItem.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/TextItem.h"

class CCastle;
class CRichTextView;

class CCastleView : public CLayoutItem, public CWindow, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdCastleView;
    static constexpr int32_t kCatapultPictures = 4;
    // Building pictures, in their order.
    enum Building : int32_t {
        kFortWalls,
        kMarket,
        kTavern,
        kBank,
        kGuild1,
        kGuild2,
        kGuild3,
        kGuild4,
        kMetalMine,
        kStoneMine,
        kBuildingPictures
    };

    CCastleView(CWindow* parent, const CString& path, bool load);
    ~CCastleView() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void OnLoaded() override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;
    // The pictures with the view's top-left at (x, y), or the no-castle text's page.
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    void OnChanged() override;

    // The caption by capital and moat and the condition as " N%"; none shows the no-castle
    // text. Repaints; the next layout measures again.
    void SetCastle(const CCastle* castle);
    void ClearCastle() { SetCastle(nullptr); }
    void SetNoCastleText(const CString& text);
    // The size of the drawn rows into the layout item; nothing without a castle.
    void MeasureSize();
    // The hint of the picture under p (view coordinates); p moves to where the bubble points.
    void HitHint(Point& p);
    void SetHintKey(const char* key);

    const CCastle* GetCastle() const { return m_castle; }
    bool IsTwoRows() const { return m_twoRows; }
    CImageItem& GetCaption() { return m_caption; }
    CTextItem& GetPercentage() { return m_percent; }
    CRichTextView* GetNoCastleText() { return m_noCastle; }
    // The fortified-wall picture's height + 3, whether or not it is drawn.
    int32_t RowHeight() const;
    // Where the caption, the percentage and each picture are drawn, in drawing order, in the
    // view's window coordinates; none while no castle is shown.
    void GetDrawnRects(CGrowArray<Rect>& out);
    // Font 0's space advance scaled by the UI factor, and its halved advance scaled.
    static int32_t SpaceWidth();
    static int32_t HalfSpace();

private:
    // One picture of the row (the caption and the percentage count as pictures): its item,
    // where the item's area starts (from the view's top-left), where the next picture on its
    // row starts (the right edge of its tap zone) and its hint key.
    struct RowPicture {
        CLayoutItem* item;
        int32_t x, y, next;
        const char* key;
    };
    // Calls f(picture) for the caption, the percentage and each shown picture in drawing order
    // (the castle is set): drawing, the tap zones and the measured size all walk the row here.
    template <class F>
    void Walk(F&& f);
    // The catapult picture shown, null without catapults.
    CImageItem* CatapultPicture();
    void StretchPercentage();
    bool ShowsCastle() const;

    bool m_twoRows = false;
    const CCastle* m_castle = nullptr;
    // The castle's pictures as SetCastle found them.
    uint8_t m_shownCatapults = 0;
    uint8_t m_shownWalls = 0;
    uint8_t m_shownBuildings = 0;
    CRichTextView* m_noCastle = nullptr;
    CImageItem m_caption;
    CTextItem m_percent;
    CGrowArray<CImageItem*> m_catapults;
    CGrowArray<CImageItem*> m_buildings;
};
