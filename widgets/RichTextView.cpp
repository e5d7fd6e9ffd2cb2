/*
 * Lays a view's marked-up text out into pages of lines. Layout drops the old pages, makes the
 * first page and line, then lets CMarkupScanner::Parse call the On* methods, which keep all their
 * progress in the one global RichLayoutState. Words and tag elements become a pending draw item
 * that PlacePending puts on the current line, wrapping through CloseLine. CloseLine hands finished
 * lines to the page, or holds them while a "noff" block is open, and StartPage moves a full page
 * into m_pages. OnEnd adds the last line and page, after which painting, paging and animation
 * switching use only m_pages and m_current.
 */
#include "widgets/RichTextView.h"

#include <new>

#include "core/Canvas.h"
#include "core/DataToString.h"
#include "core/FontList.h"
#include "core/ResourceLoads.h"
#include "core/TextReader.h"
#include "ui/AnimItem.h"
#include "ui/ImageItem.h"
#include "ui/UIMgr.h"
#include "widgets/IconItem.h"
#include "widgets/MarkupScanner.h"
#include "widgets/RichLayoutState.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/TextItem.h"

// Shared by every view; its view field is set only while a parse runs, which lets Layout refuse a
// layout started meanwhile.
RichLayoutVars RichLayoutState;

namespace {

constexpr uint8_t kHighlightColour = 12;

struct Keyword {
    const char* name;
    int32_t value;
};

constexpr Keyword kHAligns[] = {{"left", 2}, {"right", 3}, {"center", 1}};
constexpr Keyword kVAligns[] = {{"top", 2}, {"middle", 1}, {"bottom", 3}};
constexpr Keyword kShadowSides[] = {{"topleft", 5}, {"top", 4},         {"topright", 6},
                                    {"left", 1},    {"center", 11},     {"right", 2},
                                    {"bottomleft", 9}, {"bottom", 8}, {"bottomright", 10}};

// A linear, case-insensitive search where the first match wins; on a miss out is left alone, so
// callers keep their previous value.
template <size_t N>
bool FindKeyword(const CString& value, const Keyword (&table)[N], int32_t& out)
{
    for (const Keyword& k : table) {
        if (value.CompareNoCase(k.name) == 0) {
            out = k.value;
            return true;
        }
    }
    return false;
}

bool Is(const CString& s, const char* name) { return s.CompareNoCase(name) == 0; }

// Attribute numbers: atoi rules (clamped to 32 bits), then the low 8 bits.
uint8_t Number(const CString& value) { return uint8_t(ParseDecimal(value.GetText())); }

// The advances of the word in the font, capped at the largest size a layout item holds.
int32_t WordWidth(const CString& word, const FontData& font)
{
    if (font.IsEmpty())
        return 0;
    int32_t width = 0;
    // The loop stops once the cap is reached so the sum can't overflow; the last glyph may still
    // pass it, which the return clamps. Bytes are read as unsigned, so characters above 127 pick
    // glyphs rather than negative indexes.
    for (int32_t i = 0; i < word.GetLength() && width < Coord::kMax; ++i)
        width += font.GetGlyph(uint8_t(word[i])).Advance();
    return width > Coord::kMax ? Coord::kMax : width;
}

int32_t FontHeight(uint8_t index)
{
    const FontData& font = SelectFont(index);
    return font.IsEmpty() ? 0 : font.header->Height();
}

int32_t NonNegative(int32_t size) { return size < 0 ? 0 : size; }

} // namespace

void RichLayoutVars::DropHeld()
{
    for (CRichTextLine* l : held)
        delete l;
    held.Free();
    heldHeight = 0;
    keeping = false;
}

void RichLayoutVars::Reset(CRichTextView& forView)
{
    DropHeld();
    page = nullptr;
    line = nullptr;
    pending = nullptr;
    lastText = nullptr;
    lineWidth = 0;
    pageHeight = 0;
    pendingSpace = 0;
    const FontData& f = SelectFont(forView.GetFont());
    // The width each run of spaces between words takes; 0 when the font has no data.
    spaceWidth = f.IsEmpty() ? 0 : f.GetGlyph(' ').Advance();
    textColour = forView.GetTextColour();
    background = forView.GetBackground();
    font = forView.GetFont();
    hAlign = forView.GetHAlign();
    vAlign = forView.GetVAlign();
    lineOffset = 0;
    shadowColour = 0;
    shadowSize = 0;
    shadowSides = 0;
    // One view's text never changes how another's lays out.
    tagState = kNoTag;
    elementValid = false;
    // Lets a "/s1" without an earlier "s1" go back to the view's own colour.
    savedColour = forView.GetTextColour();
}

CDrawItem* CreateRichTextObject(const CString& name)
{
    // A failed allocation gives null just as an unknown name does, so the "obj" tag then takes no
    // attributes.
    return Is(name, "squad") ? new (std::nothrow) CIconItem() : nullptr;
}

CRichTextView::CRichTextView(CWindow* parent, const CString& path, bool load)
    : CWindow(parent, UnsetRect, CString(), false), CLoadablePart(0, path, false)
{
    SetFlag(kTransparent, true);
    // A constructor's call binds to this class's Load, never a derived override, so CRichTextWnd
    // passes false here and loads itself.
    if (load)
        Load(false);
}

CRichTextView::~CRichTextView()
{
    Teardown();
    DeletePages();
}

void* CRichTextView::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CRichTextView::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    CWindow::SetText(ReadUIText(), false);
    return FinishLoad(saved);
}

bool CRichTextView::LoadText(const CString& path)
{
    RawData raw;
    if (!LoadRawTextRes(path, kTagText, raw))
        return false;
    CWindow::SetText(DataToString(raw), true);
    return true;
}

void CRichTextView::Relayout() { CWindow::SetText(CString(GetText()), true); }

void CRichTextView::SetFont(uint8_t font, bool relayout)
{
    m_font = font;
    if (relayout)
        Relayout();
}

void CRichTextView::SetHAlign(int32_t mode, bool relayout) { SetAlign(mode, m_vAlign, relayout); }

void CRichTextView::SetVAlign(int32_t mode, bool relayout) { SetAlign(m_hAlign, mode, relayout); }

void CRichTextView::SetAlign(int32_t horizontal, int32_t vertical, bool relayout)
{
    m_hAlign = horizontal;
    m_vAlign = vertical;
    // Pages are aligned again at once, so a vertical change moves the existing text without a
    // layout.
    for (CRichTextPage* page : m_pages)
        page->SetPageAlign(horizontal, vertical);
    if (relayout)
        Relayout();
}

void CRichTextView::SetPage(int32_t index, bool repaint)
{
    if (index < 0 || index >= m_pages.GetCount())
        return;
    // The old page's animations stop first; the new page's start only when the view is visible,
    // otherwise OnShow starts them.
    if (m_current >= 0)
        m_pages[m_current]->ShowLines(false);
    m_current = int16_t(index);
    if (IsVisible())
        m_pages[m_current]->ShowLines(true);
    if (repaint)
        Invalidate(UnsetRect, true);
}

void CRichTextView::DrawPage(CCanvas& canvas, int32_t x, int32_t y)
{
    if (m_current >= 0)
        m_pages[m_current]->Draw(canvas, x, y);
}

int32_t CRichTextView::PageWidth() const { return m_current >= 0 ? m_pages[m_current]->GetWidestLine() : 0; }

int32_t CRichTextView::PageHeight() const { return m_current >= 0 ? m_pages[m_current]->GetHeight() : 0; }

void CRichTextView::Paint(const Rect& dirty)
{
    if (m_current < 0)
        return;
    CCanvas& canvas = GetCanvas();
    // Nothing is drawn when the clip can't be pushed, and PopClip runs only after a push that
    // succeeded.
    if (!canvas.PushClip(dirty))
        return;
    const Rect& c = GetClientRect();
    // DrawLines adds the page's own y.
    m_pages[m_current]->DrawLines(canvas, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
    canvas.PopClip();
}

void CRichTextView::OnLayout()
{
    CWindow::OnLayout();
    if (GetWindowRect().IsSet())
        Attach(GetWindowRect());
    // Moving without resizing keeps the pages; only a client size other than the last laid-out one
    // lays the text out again.
    if (ClientWidth() != m_laidOutWidth || ClientHeight() != m_laidOutHeight)
        Layout();
}

void CRichTextView::OnTextChanged()
{
    CWindow::OnTextChanged();
    Layout();
}

void CRichTextView::OnShow()
{
    CWindow::OnShow();
    if (m_current >= 0)
        m_pages[m_current]->ShowLines(true);
}

void CRichTextView::OnHide()
{
    CWindow::OnHide();
    if (m_current >= 0)
        m_pages[m_current]->ShowLines(false);
}

int32_t CRichTextView::ClientWidth() const
{
    const Rect& c = GetClientRect();
    return c.IsSet() ? c.Width() : Coord::kUnset;
}

int32_t CRichTextView::ClientHeight() const
{
    const Rect& c = GetClientRect();
    return c.IsSet() ? c.Height() : Coord::kUnset;
}

void CRichTextView::DeletePages()
{
    for (CRichTextPage* page : m_pages)
        delete page;
    m_pages.Free();
    m_current = -1;
}

// ---- layout ----

void CRichTextView::Layout()
{
    RichLayoutVars& s = RichLayoutState;
    // The state is global, so this also stops a layout of any other view begun from inside a
    // parse.
    if (s.view)
        return; // one layout at a time: this view keeps its pages
    DeletePages();
    // The size is recorded before the empty-text return, so an empty text also counts as laid out
    // at this size and OnLayout won't repeat it.
    m_laidOutWidth = int16_t(ClientWidth());
    m_laidOutHeight = int16_t(ClientHeight());
    if (GetText().IsEmpty())
        return;
    s.Reset(*this);
    s.page = new (std::nothrow) CRichTextPage(this, NonNegative(ClientWidth()), NonNegative(ClientHeight()));
    if (!s.page)
        return;
    // The first line must exist before parsing; if it can't be made, OnText drops words until a
    // CloseLine makes one.
    NewLine();
    s.view = this;
    CMarkupScanner::Parse(*this, GetText(), CString());
    s.view = nullptr;
    SetPage(0, false);
}

void CRichTextView::NewLine()
{
    RichLayoutVars& s = RichLayoutState;
    // The line takes the full client width and the alignment in effect now; a failed allocation
    // leaves s.line null, which OnText and PlacePending treat as no line.
    s.line = new (std::nothrow) CRichTextLine(NonNegative(ClientWidth()), int(s.hAlign));
}

void CRichTextView::StartPage()
{
    RichLayoutVars& s = RichLayoutState;
    // The next page is made before the current one enters m_pages, so on failure s.page stays out
    // of m_pages and keeps filling, and OnEnd appends it only once.
    auto* next = new (std::nothrow) CRichTextPage(this, NonNegative(ClientWidth()), NonNegative(ClientHeight()));
    if (!next)
        return; // the lines go on on this page
    s.page->SetPageAlign(int(m_hAlign), int(m_vAlign));
    if (!m_pages.Append(s.page)) {
        delete next;
        return;
    }
    s.page = next;
    s.pageHeight = 0;
}

void CRichTextView::CloseLine()
{
    RichLayoutVars& s = RichLayoutState;
    if (CRichTextLine* line = s.line) {
        s.line = nullptr;
        line->SetGap(s.lineOffset);
        line->SetAlign(int(s.hAlign), CLayoutItem::kCentre);
        // A line with no width, such as one between two "br" tags, still takes the font's height.
        if (s.lineWidth == 0)
            line->SetArea(line->GetAreaWidth(), FontHeight(s.font)); // a blank line
        line->Measure();
        // pageHeight counts the gap too, unlike the page's own height.
        const int32_t band = line->GetAreaHeight() + line->GetGap();
        if (s.keeping) {
            if (s.held.Append(line))
                s.heldHeight += band;
            else
                delete line;
        } else {
            // Only a page with room already used breaks, so a line taller than a page still goes
            // on an empty one. With page area 100, pageHeight 90 and band 15: 105 > 100, a new
            // page.
            if (s.pageHeight != 0 && s.pageHeight + band > s.page->GetAreaHeight())
                StartPage();
            if (s.page->AddLine(line))
                s.pageHeight += band;
            else
                delete line;
        }
    }
    // A line is made even when none was open, retrying a failed allocation; clearing pendingSpace
    // keeps a space before a wrap from indenting the next line.
    NewLine();
    s.lineWidth = 0;
    s.pendingSpace = 0;
}

void CRichTextView::EndBlock()
{
    RichLayoutVars& s = RichLayoutState;
    // Held lines move together: to a new page when they don't fit on a page in use, and onto an
    // empty page even when taller than it.
    if (s.pageHeight != 0 && s.pageHeight + s.heldHeight > s.page->GetAreaHeight())
        StartPage();
    for (CRichTextLine* line : s.held)
        if (!s.page->AddLine(line))
            delete line;
    s.pageHeight += s.heldHeight;
    s.heldHeight = 0;
    // Frees only the array; each line now belongs to a page or was deleted.
    s.held.Free();
}

void CRichTextView::PlacePending()
{
    RichLayoutVars& s = RichLayoutState;
    CDrawItem* e = s.pending;
    if (!e)
        return;
    s.pending = nullptr;
    // An element that never got a size (no loadable "src", a squad missing one of its texts)
    // takes no room at all.
    bool placed = e->HasAreaWidth() && e->HasAreaHeight() && s.line;
    if (placed) {
        const int32_t width = e->GetAreaWidth();
        // With line width 200, lineWidth 180, element 30 and space 4: 214 > 200, so a non-empty
        // line closes and the element starts the next one without the space.
        if (s.lineWidth + width + s.pendingSpace <= s.line->GetAreaWidth()) {
            e->SetGaps(s.pendingSpace, e->GetTrailingGap());
            s.pendingSpace = 0;
        } else if (s.lineWidth != 0) {
            CloseLine(); // wrap; on an empty line the element overflows instead
        }
        placed = s.line && s.line->AddElement(e);
        if (placed)
            s.lineWidth += e->GetLeadingGap() + width + e->GetTrailingGap();
    }
    if (!placed) {
        // Forgetting the deleted item keeps OnText from joining later words into it.
        if (static_cast<CDrawItem*>(s.lastText) == e)
            s.lastText = nullptr;
        delete e;
    }
}

void CRichTextView::OnText(const CString& word)
{
    RichLayoutVars& s = RichLayoutState;
    if (!s.line)
        return;
    const int32_t w = WordWidth(word, SelectFont(s.font));
    // A word joins the previous word's item when no tag came between and it fits with the pending
    // space, with one ' ' between them: "a b" becomes a single item.
    if (s.lastText && s.lineWidth + w + s.pendingSpace <= s.line->GetAreaWidth()) {
        CString joined = s.lastText->GetText();
        joined += ' ';
        joined += word;
        s.lastText->SetText(joined, true);
        s.lastText->FitAreaToSize();
        s.lineWidth += w + s.pendingSpace;
        s.pendingSpace = 0;
        return;
    }
    CTextItem* item;
    CShadowTextItem* shadowed = nullptr;
    // With a shadow, the item is built with no shadow and centred sides first, so FitAreaToSize
    // measures the plain word.
    if (s.shadowSize != 0) {
        shadowed = new (std::nothrow)
            CShadowTextItem(word, Coord::kUnset, Coord::kUnset, s.textColour, s.background, true, s.font);
        if (shadowed) {
            shadowed->SetShadowColour(s.textColour);
            shadowed->SetShadowSizeValue(0);
            shadowed->SetShadowSides(CShadowTextItem::kCentred, false);
        }
        item = shadowed;
    } else {
        item = new (std::nothrow) CTextItem(word, Coord::kUnset, Coord::kUnset, s.textColour, s.background, true, s.font);
    }
    if (!item)
        return;
    item->FitAreaToSize();
    item->SetArea(w, item->GetAreaHeight()); // a word wider than any line is capped, not wrapped
    if (shadowed) {
        // The shadow grows the item but not the room it takes on the line.
        shadowed->SetShadowColour(s.shadowColour);
        shadowed->SetShadowSizeValue(s.shadowSize);
        shadowed->Measure();
        shadowed->SetShadowSides(s.shadowSides, false);
    }
    PlacePending(); // none: every tag's element is placed at its end
    s.pending = item;
    // Set before placing so PlacePending can clear it if the item is deleted.
    s.lastText = item;
    PlacePending();
}

void CRichTextView::OnSpace(uint16_t)
{
    // A run of spaces counts as one space width; the length is ignored, and a second space
    // replaces the first rather than adding.
    RichLayoutState.pendingSpace = RichLayoutState.spaceWidth;
}

void CRichTextView::OnTag(const CString& name)
{
    RichLayoutVars& s = RichLayoutState;
    // Any tag ends word joining, so text after it starts a new item in the style then in effect.
    s.lastText = nullptr;
    s.elementValid = true;
    // Places any element still pending before the new one takes its place; a failed allocation
    // marks the tag invalid so its attributes are skipped.
    auto newElement = [this](int32_t state, CDrawItem* element) {
        s.tagState = state;
        PlacePending();
        s.pending = element;
        s.elementValid = element != nullptr;
    };
    if (Is(name, "s1")) {
        s.tagState = RichLayoutVars::kStyle;
        // A nested "s1" overwrites the saved colour, so "/s1" returns to the colour before the
        // latest "s1".
        s.savedColour = s.textColour;
        s.textColour = kHighlightColour;
    } else if (Is(name, "/s1")) {
        s.tagState = RichLayoutVars::kStyle;
        s.textColour = s.savedColour;
    } else if (Is(name, "obj")) {
        s.tagState = RichLayoutVars::kObject;
    } else if (Is(name, "ico")) {
        newElement(RichLayoutVars::kIcon, new (std::nothrow) CImageItem(CString(), Coord::kUnset, Coord::kUnset));
    } else if (Is(name, "img")) {
        newElement(RichLayoutVars::kImage, new (std::nothrow) CImageItem(CString(), Coord::kUnset, Coord::kUnset));
    } else if (Is(name, "ani")) {
        newElement(RichLayoutVars::kAnimation, new (std::nothrow) CAnimItem(CString(), Coord::kUnset, Coord::kUnset));
    } else if (Is(name, "p")) {
        s.tagState = RichLayoutVars::kParagraph;
        if (s.lineWidth != 0)
            CloseLine();
    } else if (Is(name, "span")) {
        s.tagState = RichLayoutVars::kStyle;
    } else if (Is(name, "br")) {
        s.tagState = RichLayoutVars::kLineBreak;
    } else if (Is(name, "ff")) {
        s.tagState = RichLayoutVars::kPageBreak;
    } else if (Is(name, "noff")) {
        s.tagState = RichLayoutVars::kKeepStart;
    } else if (Is(name, "/noff")) {
        s.tagState = RichLayoutVars::kKeepEnd;
    }
    // Any other tag: its attributes and its end act as those of the tag before it.
}

void CRichTextView::OnAttribute(const CString& name, const CString& value)
{
    RichLayoutVars& s = RichLayoutState;
    // After a failed element or a rejected attribute, the rest of that tag's attributes are
    // skipped.
    if (!s.elementValid)
        return;
    switch (s.tagState) {
    case RichLayoutVars::kObject:
        // An "obj" element comes only from its first "name"; attributes before it are dropped, and
        // those after it go to the element.
        if (!s.pending && Is(name, "name")) {
            s.pending = CreateRichTextObject(value);
            s.elementValid = s.pending != nullptr;
            return;
        }
        [[fallthrough]];
    case RichLayoutVars::kImage:
    case RichLayoutVars::kIcon:
    case RichLayoutVars::kAnimation: {
        if (!s.pending)
            return;
        const bool icon = s.tagState == RichLayoutVars::kIcon && Is(name, "src");
        s.elementValid = s.pending->SetAttribute(name, icon ? "/Images/Icons/" + value : value);
        // One rejected attribute deletes the whole element.
        if (!s.elementValid) {
            delete s.pending;
            s.pending = nullptr;
        }
        return;
    }
    case RichLayoutVars::kParagraph: {
        int32_t mode;
        if (Is(name, "align")) {
            // An unknown keyword keeps the mode in effect.
            if (FindKeyword(value, kHAligns, mode))
                s.hAlign = mode;
        } else if (Is(name, "valign")) {
            if (FindKeyword(value, kVAligns, mode))
                s.vAlign = mode;
        } else if (Is(name, "lineoffset")) {
            // The low 8 bits read as signed: "200" gives -56.
            s.lineOffset = int8_t(Number(value));
        } else {
            StyleAttribute(name, value);
        }
        return;
    }
    case RichLayoutVars::kStyle: StyleAttribute(name, value); return;
    default: return; // breaks, page breaks, blocks and no tag take none
    }
}

// Unknown names change nothing. These values stay for the rest of the text: only "/s1" restores a
// colour, and a paragraph's end resets only alignment.
void CRichTextView::StyleAttribute(const CString& name, const CString& value)
{
    RichLayoutVars& s = RichLayoutState;
    int32_t sides;
    if (Is(name, "shadowcolor"))
        s.shadowColour = Number(value);
    else if (Is(name, "shadowpos")) {
        if (FindKeyword(value, kShadowSides, sides))
            s.shadowSides = uint32_t(sides);
    } else if (Is(name, "shadowsize"))
        s.shadowSize = Number(value);
    else if (Is(name, "fcolor"))
        s.textColour = Number(value);
    else if (Is(name, "bcolor"))
        s.background = Number(value);
}

void CRichTextView::OnTagEnd()
{
    RichLayoutVars& s = RichLayoutState;
    switch (s.tagState) {
    case RichLayoutVars::kObject:
        if (s.pending)
            s.pending->FitAreaToSize();
        PlacePending();
        break;
    case RichLayoutVars::kImage:
    case RichLayoutVars::kIcon:
    case RichLayoutVars::kAnimation: PlacePending(); break;
    case RichLayoutVars::kParagraph:
        // Only a paragraph whose line has elements is closed and returns to the view's alignment;
        // an empty one leaves its alignment for the text after it.
        if (s.line && s.line->GetElementCount() > 0) {
            CloseLine();
            s.hAlign = m_hAlign;
            s.vAlign = m_vAlign;
        }
        break;
    // Always closes, so a "br" on an empty line adds a blank line.
    case RichLayoutVars::kLineBreak: CloseLine(); break;
    case RichLayoutVars::kPageBreak:
        if (s.keeping)
            break;
        if (s.line && s.line->GetElementCount() > 0)
            CloseLine();
        // A page with no lines starts no new one, so repeated "ff" tags make no empty pages.
        if (s.page->GetLineCount() > 0)
            StartPage();
        break;
    case RichLayoutVars::kKeepStart:
        // A started line is closed first so it isn't held with the block.
        if (s.line && s.line->GetElementCount() > 0)
            CloseLine();
        s.keeping = true;
        break;
    case RichLayoutVars::kKeepEnd:
        // Closed while keeping is still on, so this line joins the held block.
        if (s.lineWidth != 0)
            CloseLine(); // still part of the block
        s.keeping = false;
        EndBlock();
        break;
    default: break;
    }
}

void CRichTextView::OnEnd()
{
    RichLayoutVars& s = RichLayoutState;
    PlacePending(); // a tag that ends the text gets no tag end
    if (s.lineWidth != 0)
        CloseLine();
    // The text always ends with one more line, made here only when an earlier allocation failed.
    if (!s.line)
        NewLine();
    if (s.line) {
        s.line->SetGap(s.lineOffset);
        s.line->Measure();
    }
    // The last line's band is counted as its gap alone.
    if (s.pageHeight != 0 && s.pageHeight + s.lineOffset > s.page->GetAreaHeight())
        StartPage();
    if (s.line && !s.page->AddLine(s.line))
        delete s.line;
    s.line = nullptr;
    s.page->SetPageAlign(int(m_hAlign), int(m_vAlign));
    if (!m_pages.Append(s.page))
        delete s.page;
    s.page = nullptr;
    // A block the text never closed shows nothing.
    s.DropHeld();
    s.lastText = nullptr;
}
