#pragma once
// What every game dialog is built from: texts filled from preset formats, the cost
// confirmation's fill, the answers written back into a request record, the notice base and
// the run of a request dialog.
//
// Preset formats come from the UI description, so they are formatted by the checked
// formatter with typed arguments (32-bit numbers and texts) in the order the dialog's record
// gives them: a conversion of another kind or one past the arguments stays as written, and
// the text holds at most 1023 characters.

#include <cstdint>
#include <initializer_list>
#include <new>

#include "core/CheckedFormat.h"
#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CFrameWnd;
class CIconValueList;
class CResourceSet;
class CRichTextView;
class CRichTextWnd;
class CWindow;
struct CostConfirmRequest;

// A widget built from the node of that name under the reader's position, a child of the
// parent; null when there is no memory for it.
template <class T>
T* MakeWidget(CWindow* parent, const char* name)
{
    return new (std::nothrow) T(parent, name, true);
}

// One value for a preset: a 32-bit number or a text. Wider numbers do not convert, so that a
// "%ld" never meets a 64-bit value by accident.
struct PresetArg {
    PresetArg(int32_t n) : arg(n) {}
    PresetArg(const char* s) : arg(s) {}
    PresetArg(const CString& s) : arg(s) {}
    PresetArg(long) = delete;
    PresetArg(long long) = delete;
    PresetArg(unsigned long) = delete;

    FormatArg arg;
};

// Preset `preset` of the widget formatted with the values; false (and `out` untouched) when
// the widget is missing or has no such preset.
bool FormatPreset(const CRichTextWnd* widget, int32_t preset, std::initializer_list<PresetArg> args, CString& out);
// The formatted preset becomes the widget's text, repainted. A preset the node lacks leaves
// the widget as it is.
void ShowPresetWith(CRichTextWnd* widget, int32_t preset, std::initializer_list<PresetArg> args, bool repaint = true);

// The first `letters` characters of a name a player typed, blanks before the cut dropped, with
// "..." behind them; the name as it is when it is no longer.
CString ShortenedName(const CString& name, int32_t letters);

// Shows `prefix` followed by `name` in the view, the name cut short with "..." behind it where
// the whole would not lie on one line of the view's page: a name a player typed shows whole
// or visibly shortened, never pushed out of a one-line box.
void ShowOnOneLine(CRichTextView* view, const CString& prefix, const CString& name, bool repaint);

// A list shows a set of amounts, repainted.
void ShowAmounts(CIconValueList* list, const CResourceSet& amounts);

// The widgets of a cost confirmation, each of which may be missing.
struct CostConfirmWidgets {
    CIconValueList* cost = nullptr;
    CRichTextWnd* leftCaption = nullptr; // "RtResLeft"
    CIconValueList* left = nullptr;
    CWindow* ok = nullptr;
};
enum class OkWhenShort : uint8_t { kHidden, kDisabled };
// The cost; when affordable the caption's preset 0, the resources left and Ok; otherwise the
// not-enough preset (a negative one keeps the caption's text), no resources left and Ok
// hidden or disabled, so that Cancel is the only answer.
void FillCostConfirm(const CostConfirmRequest& request, const CostConfirmWidgets& widgets, int32_t notEnoughPreset,
                     OkWhenShort okWhenShort);

// The shown parts of a dialog above its row of answers (`foot` one of them) spaced evenly down
// its client area to that row, in their order from the top, so that a part hidden (what is left
// when the player can't pay) leaves no wide band of bare sheet behind. Parts whose heights
// overlap form one row and keep their places in it.
void SpreadDown(CWindow* dialog, const CWindow* foot);

// The answers of a dialog: the byte written into the record, then the result the window
// closes with. A run the program's quit ends writes nothing (255), so the sender's 0 stays.
struct DialogAnswer {
    uint8_t value;
    uint16_t result;
};
constexpr DialogAnswer kAnswerOk{1, 1};
constexpr DialogAnswer kAnswerCancel{0, 2};
constexpr DialogAnswer kAnswerYes{1, 3};
constexpr DialogAnswer kAnswerNo{0, 4};
// Writes the answer into `field` (none when null: a dialog that was never filled), then closes.
void Answer(CFrameWnd& window, uint8_t* field, DialogAnswer answer);
