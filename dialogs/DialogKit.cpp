/*
 * Helpers shared by the dialogs. FormatPreset fetches a widget's preset format and passes at most
 * eight typed arguments to the checked formatter; ShowPresetWith puts the result into the widget.
 * FillCostConfirm shows a cost, what is left and Ok's state, depending on whether the cost is
 * affordable. SpreadDown re-lays a dialog's visible children evenly above its answer row.
 * ShowOnOneLine shortens a name until prefix plus name fit one line.
 */
#include "dialogs/DialogKit.h"

#include "core/GrowArray.h"
#include "gamewidgets/RecordFill.h"
#include "strategy/UiRequests.h"
#include "ui/FrameWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/ResourceSet.h"

namespace {

// Arguments beyond the eighth are dropped and never reach the formatter.
constexpr int32_t kMostArgs = 8;

} // namespace

bool FormatPreset(const CRichTextWnd* widget, int32_t preset, std::initializer_list<PresetArg> args, CString& out)
{
    // The preset index is range-checked before it is narrowed to a byte.
    if (!widget || preset < 0 || preset >= widget->GetPresetCount())
        return false;
    CString format;
    widget->GetPreset(uint8_t(preset), format);
    // Unused slots stay zero; only `count` of them are handed on.
    FormatArg values[kMostArgs] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t count = 0;
    for (const PresetArg& a : args)
        if (count < kMostArgs)
            values[count++] = a.arg;
    out = FormatChecked(format.c_str(), values, count);
    return true;
}

void ShowPresetWith(CRichTextWnd* widget, int32_t preset, std::initializer_list<PresetArg> args, bool repaint)
{
    CString text;
    if (FormatPreset(widget, preset, args, text))
        widget->SetText(text, repaint);
}

void ShowAmounts(CIconValueList* list, const CResourceSet& amounts)
{
    if (list)
        SetResources(*list, amounts, true);
}

void FillCostConfirm(const CostConfirmRequest& request, const CostConfirmWidgets& widgets, int32_t notEnoughPreset,
                     OkWhenShort okWhenShort)
{
    ShowAmounts(widgets.cost, request.cost);
    const bool affordable = request.affordable != 0;
    if (widgets.leftCaption) {
        // With a negative notEnoughPreset an unaffordable cost leaves the caption's text
        // untouched.
        if (affordable)
            widgets.leftCaption->ShowPreset(0, true);
        else if (notEnoughPreset >= 0)
            widgets.leftCaption->ShowPreset(notEnoughPreset, true);
    }
    if (widgets.left) {
        if (affordable)
            ShowAmounts(widgets.left, request.left);
        // The list of what is left is shown only when affordable, and is filled only then.
        widgets.left->Show(affordable, false);
    }
    if (widgets.ok) {
        // kHidden hides Ok when short; kDisabled keeps it visible but disabled.
        if (okWhenShort == OkWhenShort::kHidden)
            widgets.ok->Show(affordable, false);
        else
            widgets.ok->Enable(affordable, true);
    }
}

void SpreadDown(CWindow* dialog, const CWindow* foot)
{
    if (dialog == nullptr || foot == nullptr)
        return;
    const int32_t footTop = foot->GetWindowRect().GetTop();
    CGrowArray<CWindow*> parts;
    for (CWindow* c = dialog->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        // The foot itself is skipped too, since its bottom is at or below its own top.
        if (!c->IsVisible() || c->GetWindowRect().GetBottom() >= footTop)
            continue;
        // Spreading only some of them could lay one over another.
        if (parts.Append(c) < 0)
            return;
        // Kept in order of their tops.
        int32_t at = parts.GetSize() - 1;
        // Insertion sort by top, so each row's parts form one contiguous index range.
        for (; at > 0 && parts[at - 1]->GetWindowRect().GetTop() > c->GetWindowRect().GetTop(); --at)
            parts[at] = parts[at - 1];
        parts[at] = c;
    }
    // Parts whose heights overlap stand side by side: one row, moved as one.
    struct Row {
        int32_t start, top, bottom;
    };
    CGrowArray<Row> rows;
    int32_t height = 0;
    for (int32_t i = 0; i < parts.GetSize(); ++i) {
        const Rect r = parts[i]->GetWindowRect();
        // Example: parts spanning 10-30, 20-40 and 50-60 give two rows, 10-40 and 50-60, because
        // 20 <= 30.
        if (!rows.IsEmpty() && r.GetTop() <= rows[rows.GetSize() - 1].bottom) {
            Row& last = rows[rows.GetSize() - 1];
            last.bottom = r.GetBottom() > last.bottom ? r.GetBottom() : last.bottom;
            continue;
        }
        if (rows.Append(Row{i, r.GetTop(), r.GetBottom()}) < 0)
            return;
    }
    for (const Row& row : rows)
        height += row.bottom - row.top + 1;
    const Rect client = dialog->GetClientRect();
    const int32_t count = rows.GetSize();
    // Continuing the example with client top 0 and foot top 100: height 31 + 11 = 42 and gap (100
    // - 42) / 3 = 19. Row one moves to 19 and row two to 19 + 31 + 19 = 69. A negative gap (the
    // parts don't fit) moves nothing.
    const int32_t gap = (footTop - client.GetTop() - height) / (count + 1);
    if (count == 0 || gap < 0)
        return;
    int32_t top = client.GetTop() + gap;
    for (int32_t row = 0; row < count; ++row) {
        const int32_t shift = top - rows[row].top;
        // A row's parts run from its start up to the next row's start, or to the end for the last
        // row.
        const int32_t end = row + 1 < count ? rows[row + 1].start : parts.GetSize();
        for (int32_t i = rows[row].start; i < end; ++i) {
            // Moved as asked for, so that its anchor places it as before, only lower or higher.
            Rect r = parts[i]->GetRequestedRect();
            r.Offset(0, shift);
            parts[i]->SetRect(r, false);
        }
        top += rows[row].bottom - rows[row].top + 1 + gap;
    }
}

void Answer(CFrameWnd& window, uint8_t* field, DialogAnswer answer)
{
    // The byte is written before closing, so it is in place whatever the close triggers.
    if (field)
        *field = answer.value;
    window.CloseWith(answer.result);
}

namespace {

// One page holding one line, no wider than the view.
bool OnOneLine(const CRichTextView& view)
{
    // More than one page, or a page wider than the view, fails at once.
    if (view.GetPageCount() != 1 || view.PageWidth() > view.GetClientRect().Width())
        return false;
    int32_t lines = 0;
    const CRichTextPage* page = view.GetPage(0);
    // Lines of zero width are not counted, so only one non-empty line may remain.
    for (int32_t i = 0; i < page->GetLineCount(); ++i)
        lines += page->GetLine(i)->GetWidth() > 0 ? 1 : 0;
    return lines == 1;
}

} // namespace

CString ShortenedName(const CString& name, int32_t letters)
{
    // A negative count or a name no longer than it comes back unchanged.
    if (letters < 0 || name.GetLength() <= letters)
        return name;
    // A cut name ends in a letter, not a blank before the mark.
    int32_t keep = letters;
    // Example: "Red Fox" cut at 4 gives "Red ", which trims to "Red" and becomes "Red...".
    while (keep > 0 && name.c_str()[keep - 1] == ' ')
        --keep;
    return name.Left(keep) + "...";
}

void ShowOnOneLine(CRichTextView* view, const CString& prefix, const CString& name, bool repaint)
{
    if (!view)
        return;
    view->SetText(prefix + name, false);
    // Drops one letter per attempt, each a full relayout, down to prefix plus "..." alone; if even
    // that fails, it stays shown.
    for (int32_t n = name.GetLength() - 1; n >= 0 && !OnOneLine(*view); --n)
        view->SetText(prefix + ShortenedName(name, n), false);
    // The intermediate texts were set without repainting; at most one invalidate follows.
    if (repaint)
        view->Invalidate(UnsetRect, true);
}
