#include "dialogs/DialogKit.h"

#include "gamewidgets/RecordFill.h"
#include "strategy/UiRequests.h"
#include "ui/FrameWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "world/ResourceSet.h"

namespace {

constexpr int32_t kMostArgs = 8;

} // namespace

bool FormatPreset(const CRichTextWnd* widget, int32_t preset, std::initializer_list<PresetArg> args, CString& out)
{
    if (!widget || preset < 0 || preset >= widget->GetPresetCount())
        return false;
    CString format;
    widget->GetPreset(uint8_t(preset), format);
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
        if (affordable)
            widgets.leftCaption->ShowPreset(0, true);
        else if (notEnoughPreset >= 0)
            widgets.leftCaption->ShowPreset(notEnoughPreset, true);
    }
    if (widgets.left) {
        if (affordable)
            ShowAmounts(widgets.left, request.left);
        widgets.left->Show(affordable, false);
    }
    if (widgets.ok) {
        if (okWhenShort == OkWhenShort::kHidden)
            widgets.ok->Show(affordable, false);
        else
            widgets.ok->Enable(affordable, true);
    }
}

void Answer(CFrameWnd& window, uint8_t* field, DialogAnswer answer)
{
    if (field)
        *field = answer.value;
    window.CloseWith(answer.result);
}
