#pragma once
// The window that shows marked-up text (see MarkupScanner.h) as pages of laid-out lines:
// words in the view's font and colours, optional shadows, inline images ("img", "ico"),
// animations ("ani") and squad icons ("obj name=squad"), paragraphs with their own alignment,
// line breaks, page breaks and blocks kept on one page ("noff"). The whole text is laid out
// at once, on every text change and every change of client size, and page 0 is shown; the
// holder switches pages with SetPage. Animations run only on the current page of a visible
// view.
//
// Tags: "p" (align, valign, lineoffset and the style attributes), "span" (shadowcolor,
// shadowpos, shadowsize, fcolor, bcolor), "s1" / "/s1" (colour 12 and back), "br", "ff",
// "noff" / "/noff", "img" / "ico" / "ani" (src, hspace, vspace; "ico" names under
// "/Images/Icons/"), "obj" (name=squad, icon, toptext, bottomtext). A tag not in that list
// carries on as the tag before it in the same text.

#include <cstdint>

#include "core/BlockArray.h"
#include "core/CanvasHolder.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/MarkupSink.h"

class CDrawItem;
class CRichTextPage;

class CRichTextView : public CWindow, public IMarkupSink, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdRichTextView;

    // Hidden, no rectangle, no text; the node at `path` is loaded at once when asked.
    CRichTextView(CWindow* parent, const CString& path, bool load);
    ~CRichTextView() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    void OnShow() override;
    void OnHide() override;
    // The text resource ("txt", whole) as the text, repainted; false (text kept) when absent.
    virtual bool LoadText(const CString& path);
    // Lays the own text out again and repaints.
    virtual void Relayout();

    // Node values after the placement: the text (a locale key, or "/path" of a text
    // resource), set on every load, reloads too.
    bool Load(bool reload) override;

    void SetFont(uint8_t font, bool relayout);
    // Alignment codes 1 centre, 2 left / top, 3 right / bottom. Lines take a new horizontal
    // one only through a new layout; a vertical one moves every page's text at once.
    void SetHAlign(int32_t mode, bool relayout);
    void SetVAlign(int32_t mode, bool relayout);
    void SetAlign(int32_t horizontal, int32_t vertical, bool relayout);
    // Shows page `index` (0..count - 1; any other index changes nothing).
    void SetPage(int32_t index, bool repaint);
    // The current page's lines with the view's client origin at (x, y) on another canvas.
    void DrawPage(CCanvas& canvas, int32_t x, int32_t y);
    // The current page's widest line and its height (the lines' gaps not counted); 0
    // without a page.
    int32_t PageWidth() const;
    int32_t PageHeight() const;

    // Drops the pages and lays the text out anew at the client size; page 0 is current.
    // Refused (the pages stay) while another layout runs.
    void Layout();

    int32_t GetPageCount() const { return m_pages.GetCount(); }
    int32_t GetCurrentPage() const { return m_current; }
    CRichTextPage* GetPage(int32_t i) const { return m_pages[i]; }
    uint8_t GetFont() const { return m_font; }
    uint8_t GetTextColour() const { return m_textColour; }
    void SetTextColour(uint8_t colour) { m_textColour = colour; }
    uint8_t GetBackground() const { return m_background; }
    void SetBackground(uint8_t colour) { m_background = colour; }
    int32_t GetHAlign() const { return m_hAlign; }
    int32_t GetVAlign() const { return m_vAlign; }

    // The markup events; only the scanner calls them, during Layout.
    void OnText(const CString& word) override;
    void OnTag(const CString& name) override;
    void OnAttribute(const CString& name, const CString& value) override;
    void OnSpace(uint16_t length) override;
    void OnTagEnd() override;
    void OnEnd() override;

private:
    void DeletePages();
    // The layout's steps (on RichLayoutState).
    void PlacePending();
    void CloseLine();
    void StartPage();
    void EndBlock();
    void NewLine();
    void StyleAttribute(const CString& name, const CString& value);
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    int16_t m_laidOutWidth = -2048; // unset until the first layout
    int16_t m_laidOutHeight = -2048;
    int16_t m_current = -1;
    CBlockArray<CRichTextPage*> m_pages;
    uint8_t m_font = 0;
    uint8_t m_textColour = 8;
    uint8_t m_background = 0;
    int32_t m_hAlign = 1;
    int32_t m_vAlign = 2;
};

// The element of an "obj" tag's name: an empty squad icon for "squad" (any case), else none.
CDrawItem* CreateRichTextObject(const CString& name);
