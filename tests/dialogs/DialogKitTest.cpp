// The dialog kit: preset formatting with typed values, the cost confirmation's two branches,
// the answers written into a record, the notice that any tap closes and the run of a request
// dialog whose node may be missing.

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/KitFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIReader.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

using namespace TestSupport;

namespace {

// A cost confirmation built on the kit as the game's dialogs are.
class CKitWnd : public CFrameWnd, public CRequestDialog {
public:
    CKitWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
    {
        const bool entered = EnterNode(path);
        bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
        message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
        cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
        leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
        left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
        ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
        cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
        LeaveNode();
        BindEventDelegate(ok->clickDelegate, this, &CKitWnd::OnOk);
        BindEventDelegate(cancel->clickDelegate, this, &CKitWnd::OnCancel);
    }
    ~CKitWnd() override { Teardown(); }

    void Fill(CostConfirmRequest* r, OkWhenShort mode = OkWhenShort::kHidden)
    {
        request = r;
        FillCostConfirm(*r, {cost, leftCaption, left, ok}, 1, mode);
    }
    void OnOk(CWindow*, Point) { Answer(*this, request ? &request->confirmed : nullptr, kAnswerOk); }
    void OnCancel(CWindow*, Point) { Answer(*this, request ? &request->confirmed : nullptr, kAnswerCancel); }

    CostConfirmRequest* request = nullptr;
    CImageWnd* bg;
    CRichTextWnd* message;
    CIconValueList* cost;
    CRichTextWnd* leftCaption;
    CIconValueList* left;
    CTextBtn* ok;
    CTextBtn* cancel;
};

class CKitNotice : public CNoticeWnd {
public:
    CKitNotice(CWindow* parent, const CString& path, uint16_t result) : CNoticeWnd(parent, path)
    {
        UIReader.PushPos();
        const bool entered = UIReader.Enter(path);
        bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
        message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
        UIReader.PopPos();
        DisableWidgets();
        SetNoticeResult(result);
    }
    CImageWnd* bg;
    CRichTextWnd* message;
};

std::string Rows(CIconValueList* list)
{
    std::string out;
    for (int32_t i = 0; i < list->GetRowCount(); ++i)
        out += std::string(i ? " " : "") + list->GetRowValue(i).GetText().c_str();
    return out;
}

CostConfirmRequest Request(bool affordable)
{
    CostConfirmRequest r;
    r.affordable = affordable ? 1 : 0;
    r.cost[0] = 150;
    r.cost[2] = 20;
    r.left[0] = 50;
    r.left[1] = 7;
    r.left[2] = 3;
    return r;
}

class DialogKit : public KitTest::Fixture {};

// A part that draws nothing.
class CBox : public CWindow {
public:
    using CWindow::CWindow;
    void Paint(const Rect&) override {}
};

} // namespace

TEST_F(DialogKit, PresetsAreFormattedWithTypedValues)
{
    auto* w = new CKitWnd(nullptr, "/Main/Kit");
    CRichTextWnd* rt = w->message;
    // Texts outlive the table: the values point into them.
    const CString own("own"), longText(std::string(2000, 'x').c_str());
    struct Case {
        const char* format;
        std::initializer_list<PresetArg> args;
        std::string expected;
    };
    const Case cases[] = {
        {"%ld", {INT32_MIN}, "-2147483648"},
        {"%ld", {-1}, "-1"},
        {"%ld", {0}, "0"},
        {"%ld%%", {100}, "100%"},
        {"%s has %ld", {"Tarn", 3}, "Tarn has 3"},
        {"%s", {own}, "own"},
        {"100%%", {}, "100%"},
        {"%s is %ld", {7}, "%s is 7"},                // the wrong kind stays, the value goes on
        {"%ld", {"x"}, "%ld"},
        {"%ld of %ld", {5}, "5 of %ld"},              // past the values stays
        {"%ld %n %f", {5}, "5 %n %f"},
        {"%s", {longText}, std::string(1023, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        rt->SetPreset(0, c.format);
        CString out;
        ASSERT_TRUE(FormatPreset(rt, 0, c.args, out));
        EXPECT_EQ(std::string(out.c_str()), c.expected);
        ShowPresetWith(rt, 0, c.args);
        EXPECT_EQ(std::string(rt->GetText().c_str()), c.expected);
    }
    // A preset the node lacks (or a missing widget) changes nothing.
    rt->SetText("kept", false);
    for (int32_t preset : {-1, 1, 300}) {
        CString out = "before";
        EXPECT_FALSE(FormatPreset(rt, preset, {1}, out));
        EXPECT_EQ(out, "before");
        ShowPresetWith(rt, preset, {1});
        EXPECT_EQ(rt->GetText(), "kept");
    }
    ShowPresetWith(nullptr, 0, {1});
    delete w;
}

TEST_F(DialogKit, CostConfirmationShowsWhatIsLeftOrOnlyCancel)
{
    auto* w = new CKitWnd(nullptr, "/Main/Kit");
    CostConfirmRequest yes = Request(true);
    w->Fill(&yes);
    EXPECT_EQ(Rows(w->cost), "150 20");
    EXPECT_EQ(w->leftCaption->GetText(), "Left");
    EXPECT_TRUE(w->left->IsVisible());
    EXPECT_EQ(Rows(w->left), "50 7 3");
    EXPECT_TRUE(w->ok->IsVisible());

    CostConfirmRequest no = Request(false);
    w->Fill(&no);
    EXPECT_EQ(Rows(w->cost), "150 20");
    EXPECT_EQ(w->leftCaption->GetText(), "Short");
    EXPECT_FALSE(w->left->IsVisible());
    EXPECT_FALSE(w->ok->IsVisible());
    EXPECT_TRUE(w->cancel->IsVisible());

    // The disabling form keeps Ok in sight; a negative not-enough preset keeps the caption.
    delete w;
    w = new CKitWnd(nullptr, "/Main/Kit");
    w->Fill(&yes, OkWhenShort::kDisabled);
    EXPECT_TRUE(w->ok->IsVisible());
    EXPECT_TRUE(w->ok->IsEnabled());
    w->leftCaption->SetText("as described", false);
    FillCostConfirm(no, {w->cost, w->leftCaption, w->left, w->ok}, -1, OkWhenShort::kDisabled);
    EXPECT_EQ(w->leftCaption->GetText(), "as described");
    EXPECT_TRUE(w->ok->IsVisible());
    EXPECT_FALSE(w->ok->IsEnabled());
    EXPECT_FALSE(w->left->IsVisible());
    // Missing widgets are passed over.
    FillCostConfirm(yes, {}, 1, OkWhenShort::kHidden);
    delete w;
}

// However many parts a dialog holds, all are spread, in order: moving only some would lay one
// over another.
TEST_F(DialogKit, SpreadDownSpreadsEveryPartOfALongDialog)
{
    auto* dialog = new CBox(nullptr, Rect(0, 0, 219, 199), "", true);
    std::vector<CWindow*> shown;
    for (int32_t i = 0; i < 20; ++i)
        shown.push_back(new CBox(dialog, Rect(0, i * 8, 99, i * 8 + 5), "", true));
    auto* foot = new CBox(dialog, Rect(0, 180, 59, 191), "", true);
    SpreadDown(dialog, foot);
    // 20 parts of 6 rows above row 180: 21 gaps of (180 - 120) / 21 = 2.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(shown[size_t(i)]->GetWindowRect().GetTop(), 2 + i * 8) << i;
    delete dialog;
}

TEST_F(DialogKit, AnswersWriteTheRecordThenClose)
{
    struct Case {
        DialogAnswer answer;
        uint8_t byte;
        uint16_t result;
    };
    for (const Case& c : {Case{kAnswerOk, 1, 1}, Case{kAnswerCancel, 0, 2}, Case{kAnswerYes, 1, 3}, Case{kAnswerNo, 0, 4}}) {
        auto* w = new CKitWnd(nullptr, "/Main/Kit");
        uint8_t field = 9;
        w->Show(true, false);
        Answer(*w, &field, c.answer);
        EXPECT_EQ(field, c.byte);
        EXPECT_EQ(w->GetModalResult(), c.result);
        EXPECT_FALSE(w->IsVisible());
        delete w;
    }

    // Modal runs through the buttons: Ok on an affordable record, Cancel, and a quit that
    // leaves the record as the sender preset it.
    auto* w = new CKitWnd(nullptr, "/Main/Kit");
    CostConfirmRequest r = Request(true);
    w->Fill(&r);
    Play({TapOn(w->ok)});
    EXPECT_EQ(RunRequestDialog(*w), 1);
    EXPECT_EQ(r.confirmed, 1);
    r.confirmed = 7;
    Play({TapOn(w->cancel)});
    EXPECT_EQ(RunRequestDialog(*w), 2);
    EXPECT_EQ(r.confirmed, 0);
    r.confirmed = 7; // a quit writes nothing at all
    Play({Close()});
    EXPECT_EQ(RunRequestDialog(*w), 255);
    EXPECT_EQ(r.confirmed, 7);
    delete w;
}

TEST_F(DialogKit, NoticeClosesOnATapOnItsDisabledText)
{
    for (uint16_t result : {0, 1}) {
        auto* n = new CKitNotice(nullptr, "/Main/Kit", result);
        EXPECT_TRUE(n->bg->IsEnabled());
        EXPECT_FALSE(n->message->IsEnabled());
        const Rect m = n->message->GetWindowRect(), origin = n->GetWindowRect();
        Play({Tap(origin.GetLeft() + m.GetLeft() + 5, origin.GetTop() + m.GetTop() + 5)});
        EXPECT_EQ(n->DoModal(), result);
        EXPECT_FALSE(n->IsVisible());
        delete n;
    }
}

TEST_F(DialogKit, DialogWithoutItsNodeIsNotRun)
{
    UIReader.PushPos();
    ASSERT_TRUE(UIReader.Enter("/Main"));
    auto* w = new CKitWnd(nullptr, "Missing");
    UIReader.PopPos();
    EXPECT_FALSE(w->IsNodeLoaded());
    EXPECT_EQ(w->GetNodePath(), "/Main/Missing");
    CostConfirmRequest r = Request(true);
    w->Fill(&r);
    const int frames = Frames();
    EXPECT_EQ(RunRequestDialog(*w), 0);
    EXPECT_EQ(Frames(), frames);
    EXPECT_EQ(r.confirmed, 0);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"UI description missing: /Main/Missing"});
    // Nothing was loaded, and painting it draws nothing amiss.
    w->Show(true, false);
    Pump();
    delete w;

    // The node found by a relative path gives its whole path.
    UIReader.PushPos();
    ASSERT_TRUE(UIReader.Enter("/Main"));
    w = new CKitWnd(nullptr, "Kit");
    UIReader.PopPos();
    EXPECT_TRUE(w->IsNodeLoaded());
    EXPECT_EQ(w->GetNodePath(), "/Main/Kit");
    delete w;
}

// Windows that load without checking are asked about first: a missing node is named once and
// the reader is left where it was.
TEST_F(DialogKit, CheckDialogNodeNamesAMissingNode)
{
    UIReader.PushPos();
    ASSERT_TRUE(UIReader.Enter("/Main"));
    const CString here = UIReader.GetCurrentPath();
    EXPECT_TRUE(CheckDialogNode("Kit"));
    EXPECT_TRUE(CheckDialogNode("/Main/Kit"));
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_FALSE(CheckDialogNode("Missing"));
    EXPECT_FALSE(CheckDialogNode("/Map/Nowhere"));
    EXPECT_FALSE(CheckDialogNode(""));
    EXPECT_EQ(UIReader.GetCurrentPath(), here);
    UIReader.PopPos();
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{"UI description missing: /Main/Missing",
                                                      "UI description missing: /Map/Nowhere",
                                                      "UI description missing: /Main/"}));
}
