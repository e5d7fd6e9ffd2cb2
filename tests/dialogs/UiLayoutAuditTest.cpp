// Every window node of both shipped UI descriptions, at its screen size, built as the widget
// its values describe with the real reader and placement code, then checked as a person
// would look at it: each child lies inside its parent's client area (inside the frame's
// borders, below the title), no child is larger than its parent, every caption and picture
// fits its place in the widget, and every rich text laid out with wide values (four-digit
// amounts, the longest names of the shipped missions) fits its box on one page and keeps the
// layout check's margin from its frame's sides (tests/support/ui/LayoutCheck.h), every list of
// amounts holds four digits in each kind, and a row underlined by a rule keeps its widgets
// apart and above the rule. The texts a player types (the hall of fame's and the save slots'
// names, up to the 21 characters the name window takes, in the widest letters) are checked in
// the rows that show them.
//
// The size's folder is mapped over the root as the game maps it, so that pictures sized by
// their image (the rows' rules) have their size. A node the audit cannot check is counted
// and must be named with its reason in kSkipped.
//
// The binary description does not tell a text from a number, so the kind of each node is
// read from the description's source, whose nodes are in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CheckedFormat.h"
#include "core/FontData.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/ResourceTag.h"
#include "core/TextData.h"
#include "dialogs/DialogKit.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/MenuWnd.h"
#include "gamewidgets/MiniMap.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadStrip.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/Paths.h"
#include "ui/DialogWnd.h"
#include "ui/FrameWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/ImageWnd.h"
#include "ui/PanelWnd.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconValueList.h"
#include "widgets/IconWnd.h"
#include "widgets/KeyboardWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/ResourceSet.h"

namespace {

// Children that lie outside their parent's client area on purpose, with the reason.
const std::map<std::string, std::string> kOutsideClient = {
    {"/Main/MessageWnd/Ok", "a question box sets its buttons into the frame's bottom border"},
    {"/Main/MessageWnd/Cancel", "a question box sets its buttons into the frame's bottom border"},
};
// Rows of a frame's bottom edge that no child may cover.
constexpr int32_t kBottomEdge = 4;

// Nodes not placed in their node's parent by their record, with the reason: they are not
// checked against their parent and siblings; their own texts and children still are.
const std::map<std::string, std::string> kPlacedElsewhere = {
    {"/Map/NewGameWnd/SelScenarioWnd/FrameLeft/MissionBtn", "a row template: left, top, right edge and row step"},
    {"/Map/MapWnd/CastleCtrl", "the castle view alone, for its tests; the map screen's is CastleDetails/CastleCtrl"},
    {"/Map/MapWnd/MapInfoPanel/HorzLine2", "stacked by the map screen, which grows the panel to hold it"},
    {"/Map/MapWnd/MapInfoPanel/ArmyDetails", "stacked by the map screen, which grows the panel to hold it"},
    {"/Map/MapWnd/MapInfoPanel/CastleDetails", "stacked by the map screen, which grows the panel to hold it"},
};

// Captions of hidden nodes the code never shows, with the reason.
const std::map<std::string, std::string> kNeverShown = {
    {"/Map/MapWnd/MapBattleWnd/RightPanel/LblMelee", "the battle screen shows the value icons instead"},
    {"/Map/MapWnd/MapBattleWnd/RightPanel/LblRanged", "the battle screen shows the value icons instead"},
    {"/Map/MapWnd/MapBattleWnd/RightPanel/LblHP", "the battle screen shows the value icons instead"},
    {"/Map/MapWnd/MapBattleWnd/RightPanel/LblMoveSpeed", "the battle screen shows the value icons instead"},
};

// Nodes the audit cannot check, with the reason. A node skipped without a name here fails.
const std::map<std::string, std::string> kSkipped = {
    {"/Map/MapWnd/ScrollBar", "the map view's two scroll bars from one node: the view sizes them to its edges"},
    {"/Map/MapWnd/DomainInfoPanel/LblRels", "relations, never shown: the domain panel keeps them hidden"},
    {"/Map/MapWnd/DomainInfoPanel/IcoRels", "relations, never shown: the domain panel keeps them hidden"},
    {"/Map/MapWnd/DomainInfoPanel/IcoArrow", "relations, never shown: the domain panel keeps them hidden"},
    {"/Map/MapWnd/DomainInfoPanel/BtnRels", "relations, never shown: the domain panel keeps them hidden"},
    {"/Map/MapWnd/DomainInfoPanel/IcoFame", "never shown: the domain panel keeps it hidden"},
};

// Lists of amounts that never reach four digits in a kind, with the digits they may take and why.
const std::map<std::string, std::pair<int, std::string>> kAmountDigits = {
    {"/Map/MapWnd/RecruitActionPanel/ResCost", {3, "the price of one unit"}},
};

// Rows of widgets side by side above the rule that underlines them: the row's panel and the rule,
// both children of the same window.
const std::map<std::string, std::string> kUnderlinedRows = {
    {"/Map/MapWnd/MapInfoPanel/ProvinceDetails", "HorzLine1"},
};

// The longest name the name window takes, in the widest letters, and names with blanks.
const std::vector<std::string> kTypedNames = {std::string(21, 'W'), std::string(21, 'M'), "Sir Wulfric of Marrow"};
// A name of 14 letters, of the kind the hall of fame used to leave blank.
const std::string kWholeName = "Aethelwulfings";

// Framed windows whose title the code sets (so that they have a title bar when shown), and
// full-screen windows whose code places their widgets over the title bar.
const std::set<std::string> kTitledByCode = {"SquadDescrWnd", "CustPlrWnd", "RandomEventWnd", "BattleResultsWnd",
                                             "HelpWnd"};
const std::set<std::string> kFullClientByCode = {"HallOfFameWnd"};
// Frames whose code makes their whole window the client area: their children keep inside the
// frame's borders all the same.
const std::set<std::string> kFullClientFrames = {"/Map/MapWnd/TradingWnd/FrameWnd",
                                                 "/Map/NewGameWnd/SelScenarioWnd/FrameRight",
                                                 "/Map/NewGameWnd/SelScenarioWnd/FrameLeft"};

// The values a preset's conversions take: numbers with this many digits (four by default; three
// before a "%" sign) and, where a text is not a name of the missions' players and provinces,
// that text ("title": the longest mission title).
struct WideValues {
    int digits;
    const char* text;
};
const std::map<std::string, WideValues> kPresetValues = {
    {"InfoHeroSkills", {2, nullptr}}, {"MapSkillsFmt", {2, nullptr}}, {"CustSkills", {2, nullptr}},
    {"SkillsLevel", {2, nullptr}},    {"SkillsLeft", {2, nullptr}},   {"SkillPtLeft", {2, nullptr}},
    {"InfoProvinces", {2, nullptr}},  {"SelProvinces", {2, nullptr}}, {"MapProvCasl", {2, nullptr}},
    {"InfoPlayers", {1, nullptr}},    {"SelPlayers", {1, nullptr}},   {"InfoTurn", {3, nullptr}},
    {"OpChance", {2, nullptr}},       {"SplitFmt", {3, nullptr}},     {"TransferArmy", {1, nullptr}},
    {"DeceaseChance", {2, nullptr}},
    {"BuildCastleMsg", {2, nullptr}}, {"CompleteCastleMsg", {2, nullptr}}, {"DigMoatMsg", {2, nullptr}},
    {"UpgradeTurnsMsg", {2, nullptr}}, {"CaslUpgrading", {2, nullptr}}, {"TaxSatisf", {3, nullptr}},
    {"SelDifficulty", {4, "any"}}, {"InfoDifficulty", {4, "Normal"}}, {"InfoMission", {4, "title"}},
    {"TradeLine", {4, "/Images/Icons/gold"}}, {"TradeRate", {4, "/Images/Icons/gold"}},
};

// Full-screen windows (skin, title, colour) among the windows with three values of that shape.
const std::set<std::string> kFullScreen = {"ScreenWnd", "HallOfFameWnd", "VictoryWnd", "DefeatWnd", "CreditsWnd",
                                           "IntroHelpWnd"};

struct Node {
    int depth = 0;
    std::string name;
    std::string sig; // one letter a value: s a text, n a number
    std::vector<std::string> strings; // the texts among the values, in order
    std::string path;
    std::vector<size_t> children;
    int parent = -1;
};

// The source form's nodes in order (see tools/UICompiler.h).
std::vector<Node> ReadSource(const std::string& file)
{
    std::vector<Node> nodes;
    std::ifstream in(file);
    std::string line;
    const std::regex nodeLine(R"(^(\t*)(\w+)(?:\((.*)\))?\s*$)");
    const std::regex value(R"("(?:[^"\\]|\\.)*"|-?\d+)");
    std::vector<int> stack;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of('\t');
        if (first == std::string::npos || line.compare(first, 2, "//") == 0)
            continue;
        std::smatch m;
        if (!std::regex_match(line, m, nodeLine)) {
            ADD_FAILURE() << file << ": unread line " << line;
            continue;
        }
        Node n;
        n.depth = int(m[1].length());
        n.name = m[2];
        const std::string values = m[3];
        for (auto it = std::sregex_iterator(values.begin(), values.end(), value); it != std::sregex_iterator(); ++it) {
            const std::string v = it->str();
            n.sig += v[0] == '"' ? 's' : 'n';
            if (v[0] == '"')
                n.strings.push_back(v.substr(1, v.size() - 2));
        }
        stack.resize(size_t(n.depth));
        n.parent = stack.empty() ? -1 : stack.back();
        n.path = (n.parent < 0 ? "" : nodes[size_t(n.parent)].path) + "/" + n.name;
        if (n.parent >= 0)
            nodes[size_t(n.parent)].children.push_back(nodes.size());
        stack.push_back(int(nodes.size()));
        nodes.push_back(n);
    }
    return nodes;
}

// The names (players, heroes, provinces) or the titles of the shipped missions.
std::vector<std::string> MissionNames(const char* statement)
{
    std::vector<std::string> names;
    const std::regex nameLine("^\\s*" + std::string(statement) + "\\s+(.+?)\\s*$");
    for (const auto& e : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() + "/content/scenarios")) {
        if (e.path().extension() != ".mis")
            continue;
        std::ifstream in(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_match(line, m, nameLine))
                names.push_back(m[1]);
    }
    return names;
}

enum class Kind {
    kNone,      // not a window: settings, sounds, hints, menu entries
    kPanel,     // placement only
    kFrame,     // title, skin, colour
    kFullScreen,
    kMenu,      // a framed menu with MenuItem children
    kKeyboard,
    kImage,
    kLabel,
    kCastleView,
    kSquadStrip,
    kValueList,
    kScroller,
    kMenuItem,
    kScrollBar,
    kMiniMap,
    kTextBtn,     // face, skin
    kIconTextBtn, // icon, caption, skin
    kButton,      // skin, face, caption, colour
    kCheckBox,
    kSkinBtn,     // a skin alone
    kRichView,    // a text
    kRichWnd,     // presets, alignment, colour
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Kind KindOf(const std::vector<Node>& nodes, const Node& n)
{
    const std::string& s = n.sig;
    if (n.depth == 0 || s.size() < 6 || s.compare(0, 6, "nnnnnn") != 0 || n.name == "MenuSettings")
        return Kind::kNone;
    const std::string rest = s.substr(6);
    if (rest.empty())
        return Kind::kPanel;
    if (rest == "ssn" || rest == "ssns") {
        if (n.name == "Keyboard")
            return Kind::kKeyboard;
        if (kFullScreen.count(n.name))
            return Kind::kFullScreen;
        for (size_t c : n.children)
            if (nodes[c].name == "MenuSettings")
                return Kind::kMenu;
        return Kind::kFrame;
    }
    if (rest == "snn")
        return Kind::kImage;
    if (rest == "snnn")
        return n.name == "CastleCtrl" ? Kind::kCastleView : Kind::kLabel;
    if (rest == "snnnn")
        return StartsWith(n.name, "Res") ? Kind::kValueList : Kind::kSquadStrip;
    if (rest == "snnnnn")
        return Kind::kScroller;
    if (rest == "snnnnnn")
        return Kind::kMenuItem;
    if (rest == "snnnnnnn")
        return Kind::kScrollBar;
    if (rest == "snns")
        return Kind::kMiniMap;
    if (rest == "ss")
        return Kind::kTextBtn;
    if (rest == "sss")
        return Kind::kIconTextBtn;
    if (rest == "sssn")
        return Kind::kButton;
    if (rest == "ssnn")
        return Kind::kCheckBox;
    if (rest == "s")
        return StartsWith(n.name, "Btn") || StartsWith(n.name, "SquadBtn") ? Kind::kSkinBtn : Kind::kRichView;
    if (rest.size() >= 3 && rest[0] == 'n' && rest.compare(rest.size() - 2, 2, "nn") == 0 &&
        rest.find_first_not_of('s', 1) == rest.size() - 2)
        return Kind::kRichWnd;
    ADD_FAILURE() << n.path << ": no widget takes the values " << s;
    return Kind::kNone;
}

CWindow* Build(Kind kind, CWindow* parent, const CString& path)
{
    switch (kind) {
    case Kind::kNone: return nullptr;
    case Kind::kPanel: return new CPanelWnd(parent, path, true);
    case Kind::kFrame: return new CDialogWnd(parent, path, true);
    case Kind::kFullScreen: return new CFullScreenWnd(parent, path, true);
    case Kind::kMenu: return new CMenuWnd(parent, path);
    case Kind::kKeyboard: return new CKeyboardWnd(parent, path, true);
    case Kind::kImage: return new CImageWnd(parent, path, true);
    case Kind::kLabel: return new CLabelWnd(parent, path, true);
    case Kind::kCastleView: return new CCastleView(parent, path, true);
    case Kind::kSquadStrip: return new CSquadStrip(parent, path, true);
    case Kind::kValueList: return new CIconValueList(parent, path, true);
    case Kind::kScroller: return new CValueScroller(parent, path, true);
    case Kind::kMenuItem: return new CMenuItemWnd(parent, path, true);
    case Kind::kScrollBar: return new CScrollBar(parent, path, true);
    case Kind::kMiniMap: return new CMiniMap(parent, path);
    case Kind::kTextBtn: return new CTextBtn(parent, path, true);
    case Kind::kIconTextBtn: return new CIconTextBtn(parent, path);
    case Kind::kButton: return new CButton(parent, path, true);
    case Kind::kCheckBox: return new CCheckBox(parent, path, true);
    case Kind::kSkinBtn: return new CIconWnd(parent, path, true);
    case Kind::kRichView: return new CRichTextView(parent, path, true);
    case Kind::kRichWnd: return new CRichTextWnd(parent, path, true);
    }
    return nullptr;
}

std::string Show(const Rect& r)
{
    std::ostringstream s;
    s << "(" << r.GetLeft() << "," << r.GetTop() << ")-(" << r.GetRight() << "," << r.GetBottom() << ") " << r.Width()
      << "x" << r.Height();
    return s.str();
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.GetLeft() >= outer.GetLeft() && inner.GetTop() >= outer.GetTop() &&
           inner.GetRight() <= outer.GetRight() && inner.GetBottom() <= outer.GetBottom();
}

bool Empty(const Rect& r) { return !r.IsSet() || r.Width() <= 0 || r.Height() <= 0; }

// The conversions of a format, each given its widest plausible value: a number of `digits`
// eights (three before a "%" sign), `text` for a text.
std::vector<FormatArg> WideArgs(const std::string& format, int digits, const std::string& text)
{
    std::vector<FormatArg> args;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.lh", format[j]))
            ++j;
        if (j >= format.size())
            break;
        const char c = format[j];
        if (c == 's') {
            args.emplace_back(text.c_str());
        } else if (std::strchr("diu", c)) {
            const bool percent = j + 1 < format.size() && format[j + 1] == '%';
            args.emplace_back(int32_t(std::stol(std::string(size_t(percent ? 3 : digits), '8'))));
        }
        i = j;
    }
    return args;
}

// The text without its markup tags.
std::string Plain(const std::string& text)
{
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The rows of a font's cell that the text inks, first and last; (0, -1) for none.
std::pair<int32_t, int32_t> InkRows(uint8_t fontIndex, const std::string& text)
{
    const FontData& font = SelectFont(fontIndex);
    int32_t top = 1 << 20, bottom = -1;
    if (font.IsEmpty())
        return {0, -1};
    for (unsigned char c : text) {
        const Glyph g = font.GetGlyph(c);
        for (int32_t j = 0; j < g.height; ++j)
            if (g.Row(j) != 0) {
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    }
    return bottom < 0 ? std::pair<int32_t, int32_t>{0, -1} : std::pair<int32_t, int32_t>{top, bottom};
}

class UiLayoutAudit : public DialogTest::ShippedDialogs {
protected:
    void Audit(int w, int h)
    {
        ASSERT_NO_FATAL_FAILURE(MapSizeFolder(w, h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        m_nodes = ReadSource(TestSupport::SourceDir() + "/content/base/UI/" + size + ".ui");
        ASSERT_EQ(int32_t(m_nodes.size()), UIReader.GetNodeCount()) << "the source and the pack differ";
        for (size_t i = 0; i < m_nodes.size(); ++i)
            ASSERT_EQ(std::string(UIReader.NodeName(int32_t(i)).c_str()), m_nodes[i].name) << i;
        m_names = MissionNames("name");
        m_titles = MissionNames("title");
        ASSERT_FALSE(m_names.empty());
        ASSERT_FALSE(m_titles.empty());
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (m_nodes[i].depth == 1 && KindOf(m_nodes, m_nodes[i]) != Kind::kNone) {
                CWindow* top = BuildTree(i, nullptr);
                if (top == nullptr)
                    continue;
                Check(i, top);
                delete top;
                m_built.clear();
                Pump();
            }
        // The message box is placed by its code, not by a node: a question with a long text.
        auto* box = new CMessageWnd(nullptr);
        box->Show(CUIMgr::Translate("QuitGameM"), CString("QuitGameT"), 3, CString(), false);
        CheckPlaced("/Main/MessageWnd/Ok", box->GetOkButton());
        CheckPlaced("/Main/MessageWnd/Cancel", box->GetCancelButton());
        for (CWindow* button : {static_cast<CWindow*>(box->GetOkButton()), static_cast<CWindow*>(box->GetCancelButton())})
            EXPECT_LE(button->GetWindowRect().GetBottom(), box->GetWindowRect().Height() - 1 - kBottomEdge)
                << "a question box's button covers the frame's bottom edge: " << Show(button->GetWindowRect()) << " in "
                << Show(box->GetWindowRect());
        delete box;
        Pump();
        for (const auto& [path, reason] : m_skipped)
            if (!kSkipped.count(path))
                ADD_FAILURE() << path << " is not checked (" << reason << ") and not named in kSkipped";
        // A node named there that is checked after all must leave the list, so that it stays checked.
        for (const auto& [path, reason] : kSkipped)
            if (!m_skipped.count(path))
                ADD_FAILURE() << path << " is named in kSkipped (" << reason << ") but checked in " << size;
    }

private:
    // The size's folder over the root, as the game maps it from the "sizes" table.
    static void MapSizeFolder(int w, int h)
    {
        TextData sizes;
        ASSERT_TRUE(LoadTextRes(CString("/sizes"), kTagText, sizes));
        std::string folder;
        for (int32_t i = 0; i < sizes.lines.GetCount(); ++i) {
            std::istringstream line(sizes.lines.GetAt(i).c_str());
            int lw = 0, lh = 0;
            std::string name;
            if (line >> lw >> lh >> name && lw == w && lh == h)
                folder = name;
        }
        ASSERT_FALSE(folder.empty()) << "no folder for " << w << "x" << h;
        ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/" + folder).c_str()))) << folder;
    }

    CWindow* BuildTree(size_t index, CWindow* parent)
    {
        const Node& n = m_nodes[index];
        CWindow* w = Build(KindOf(m_nodes, n), parent, CString(n.path.c_str()));
        if (w == nullptr)
            return nullptr;
        m_built[index] = w;
        if (kTitledByCode.count(n.name))
            w->SetText(CString("Title"), false);
        if (kFullClientByCode.count(n.name))
            w->SetClientInsets(Rect(0, 0, 0, 0), false);
        if (kFullClientFrames.count(n.path))
            static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd))->SetFullClient(true, true);
        for (size_t c : n.children)
            BuildTree(c, w);
        return w;
    }

    // The widest of the names in a font.
    static std::string Widest(const std::vector<std::string>& names, uint8_t font)
    {
        std::string best;
        int32_t widest = -1;
        for (const std::string& n : names) {
            const int32_t width = TextWidth(CString(n.c_str()), SelectFont(font));
            if (width > widest) {
                widest = width;
                best = n;
            }
        }
        return best;
    }

    // A single line: its advances within the item's place, and its inked rows too.
    void CheckLine(const std::string& path, const char* what, const CLayoutItem& item, const std::string& text,
                   uint8_t font)
    {
        if (!item.HasWidth() || !item.HasAreaWidth() || item.GetWidth() <= 0 || !item.HasHeight()) {
            if (!text.empty())
                m_skipped[path + " (" + what + ")"] = std::string("a ") + what + " without a measured size";
            return;
        }
        const auto [inkTop, inkBottom] = InkRows(font, text);
        const int32_t y = item.GetPosition().GetY();
        const bool wide = item.GetWidth() > item.GetAreaWidth();
        const bool tall = text.empty() ? item.GetHeight() > item.GetAreaHeight()
                                       : inkBottom >= 0 && (y + inkTop < 0 || y + inkBottom >= item.GetAreaHeight());
        if (wide || tall)
            ADD_FAILURE() << path << ": the " << what << " " << item.GetWidth() << "x" << item.GetHeight()
                          << " does not fit its place " << item.GetAreaWidth() << "x" << item.GetAreaHeight()
                          << (text.empty() ? "" : ": \"" + text + "\"");
    }

    // A rich text laid out in the view: every line that holds something on the first page,
    // no wider than the box, its inked rows inside it.
    void CheckRichText(const std::string& path, CRichTextView& view, const CString& text)
    {
        const std::string fault = RichTextFault(view, text);
        if (!fault.empty())
            ADD_FAILURE() << path << ": " << fault;
    }

    // The text as laid out now keeps its margin from the sides of the frame it lies in.
    static void CheckMargin(const std::string& what, CWindow* w, const std::string& path = std::string())
    {
        const std::string fault = TestSupport::TextMarginFault(w, path.empty() ? what : path);
        if (!fault.empty())
            ADD_FAILURE() << what << " " << Show(w->GetWindowRect()) << ": " << fault << ": \""
                          << Shown(w) << "\"";
    }

    // The text a text window shows.
    static std::string Shown(CWindow* w)
    {
        if (auto* item = static_cast<CTextItem*>(w->GetInterface(kIdTextItem)))
            return item->GetText().c_str();
        return w->GetText().c_str();
    }

    // Empty when the text fits, else what does not.
    static std::string RichTextFault(CRichTextView& view, const CString& text)
    {
        if (text.IsEmpty())
            return std::string();
        view.SetText(text, false);
        view.Layout();
        const Rect& c = view.GetClientRect();
        int32_t lost = 0;
        for (int32_t p = 1; p < view.GetPageCount(); ++p)
            for (int32_t i = 0; i < view.GetPage(p)->GetLineCount(); ++i)
                lost += view.GetPage(p)->GetLine(i)->GetWidth() > 0 ? 1 : 0;
        int32_t height = 0; // to the last line that holds something
        if (view.GetPageCount() > 0) {
            const CRichTextPage* page = view.GetPage(0);
            int32_t top = 0;
            for (int32_t i = 0; i < page->GetLineCount(); ++i) {
                const CRichTextLine* line = page->GetLine(i);
                if (line->GetWidth() > 0)
                    height = top + line->GetAreaHeight();
                top += line->GetAreaHeight() + line->GetGap();
            }
        }
        // The font's rows below the ink of the text's last line are blank.
        const auto ink = InkRows(view.GetFont(), Plain(text.c_str()));
        const int32_t blank = ink.second >= 0 ? SelectFont(view.GetFont()).header->Height() - 1 - ink.second : 0;
        if (lost == 0 && view.PageWidth() <= c.Width() && height - blank <= c.Height())
            return std::string();
        std::ostringstream fault;
        fault << lost << " line(s) past the box, the first page " << view.PageWidth() << "x" << height << " in the box "
              << Show(c) << ": \"" << text.c_str() << "\"";
        return fault.str();
    }

    // A player's name as the row shows it: `prefix` and the name on one line of the view, the
    // name whole or cut with a mark, three letters of it at least left (three of the widest).
    void CheckTypedName(const std::string& path, CRichTextView& view, const CString& prefix)
    {
        std::vector<std::string> names = kTypedNames;
        names.push_back(kWholeName);
        for (const std::string& name : names) {
            ShowOnOneLine(&view, prefix, CString(name.c_str()), false);
            const std::string shown = view.GetText().c_str();
            CheckRichText(path + " with the name \"" + name + "\"", view, view.GetText());
            const std::string rest = shown.substr(std::min(shown.size(), size_t(prefix.GetLength())));
            if (rest != name && (rest.size() < 3 + 3 || rest.compare(rest.size() - 3, 3, "...") != 0))
                ADD_FAILURE() << path << ": the name \"" << name << "\" shows as \"" << shown
                              << "\", neither whole nor as three letters or more and a mark";
        }
    }

    // The texts of the windows that show what a player typed, with their widest values.
    bool CheckTypedTexts(const Node& n, CWindow* w)
    {
        auto* view = static_cast<CRichTextView*>(w->GetInterface(kIdRichTextView));
        if (view == nullptr)
            return false;
        const auto format = [](const char* key, std::initializer_list<FormatArg> args) {
            return FormatChecked(CUIMgr::Translate(key).c_str(), args);
        };
        if (n.path == "/Main/HallOfFameWnd/EPlrName") {
            CheckTypedName(n.path, *view, FormatChecked("%ld. ", {10L}));
        } else if (n.path == "/Main/HallOfFameWnd/EMapName") {
            for (const char* level : {"Easy", "Normal", "Hard", "Expert"})
                CheckRichText(n.path, *view, CUIMgr::Translate(level));
        } else if (n.path == "/Main/HallOfFameWnd/EScore") {
            CheckRichText(n.path, *view, format("HOFScore", {8888L}));
        } else if (n.path == "/Main/HallOfFameWnd/ETurns") {
            CheckRichText(n.path, *view, format("HOFTurns", {999L}));
        } else if (n.path == "/Main/PickSlotWnd/RtSlotName") {
            CheckRichText(n.path, *view, format("SlotName", {99L}));
        } else if (n.path == "/Main/PickSlotWnd/RtSlotInfo") {
            const std::string title = Widest(m_titles, view->GetFont());
            std::string level;
            for (const char* key : {"Easy", "Normal", "Hard", "Expert"})
                if (TextWidth(CUIMgr::Translate(key), SelectFont(view->GetFont())) >
                    TextWidth(CString(level.c_str()), SelectFont(view->GetFont())))
                    level = CUIMgr::Translate(key).c_str();
            // The chooser cuts the hero's name, with a mark, until the summary fits: four
            // letters of it at least must then be left.
            for (const std::string& name : kTypedNames) {
                std::string fault;
                for (size_t letters = name.size(); letters >= 4; --letters) {
                    const std::string shown = letters == name.size() ? name : name.substr(0, letters) + "...";
                    CString summary = format("SIMission", {title.c_str()});
                    summary += format("SIDifficulty", {level.c_str()});
                    summary += format("SITurn", {999L});
                    summary += format("SIHeroName", {shown.c_str()});
                    summary += format("SIHeroSkills", {10L, 10L, 10L});
                    fault = RichTextFault(*view, summary);
                    if (fault.empty())
                        break;
                }
                if (!fault.empty())
                    ADD_FAILURE() << n.path << " with the hero \"" << name << "\": " << fault;
            }
        } else {
            return false;
        }
        return true;
    }

    // Four-digit amounts in every kind: the pairs the list lays out, in whichever font and on
    // however many lines it takes, lie inside its window.
    static void CheckAmounts(const std::string& path, CIconValueList& list)
    {
        const auto fewer = kAmountDigits.find(path);
        const size_t digits = size_t(fewer == kAmountDigits.end() ? 4 : fewer->second.first);
        const int32_t amount = int32_t(std::stol(std::string(digits, '8')));
        CResourceSet amounts;
        for (int32_t i = 0; i < amounts.GetSize(); ++i)
            amounts[i] = amount;
        const uint8_t flags = list.flags;
        list.flags |= CIconValueList::kShowAll;
        SetResources(list, amounts, false);
        list.flags = flags;
        const Rect& r = list.GetWindowRect();
        if (list.GetRowCount() != amounts.GetSize() || list.GetWidth() > r.Width() || list.GetHeight() > r.Height())
            ADD_FAILURE() << path << ": " << list.GetRowCount() << " of " << amounts.GetSize() << " amounts of "
                          << amount << " take " << list.GetWidth() << "x" << list.GetHeight()
                          << ", more than the window " << Show(r);
    }

    // The widgets of an underlined row in its parent's coordinates: no two overlap, and none
    // reaches down to the rule.
    void CheckUnderlinedRow(size_t index)
    {
        const Node& n = m_nodes[index];
        const auto rule = kUnderlinedRows.find(n.path);
        if (rule == kUnderlinedRows.end())
            return;
        CWindow* row = m_built.at(index);
        const Rect at = row->GetWindowRect();
        CWindow* line = nullptr;
        for (size_t c : m_nodes[size_t(n.parent)].children)
            if (m_nodes[c].name == rule->second && m_built.count(c))
                line = m_built.at(c);
        if (line == nullptr || Empty(line->GetWindowRect())) {
            ADD_FAILURE() << n.path << ": no rule " << rule->second << " beside it";
            return;
        }
        std::vector<std::pair<std::string, Rect>> widgets;
        for (size_t c : n.children) {
            const auto it = m_built.find(c);
            if (it == m_built.end() || Empty(it->second->GetWindowRect())) {
                ADD_FAILURE() << m_nodes[c].path << ": a widget of the row without a place";
                continue;
            }
            Rect r = it->second->GetWindowRect();
            // A child's rectangle already counts its parent's client offset.
            r.Offset(at.GetLeft(), at.GetTop());
            if (r.GetBottom() >= line->GetWindowRect().GetTop())
                ADD_FAILURE() << m_nodes[c].path << " " << Show(r) << " reaches the rule under its row "
                              << Show(line->GetWindowRect());
            for (const auto& [other, o] : widgets)
                if (TestSupport::Overlap(r, o))
                    ADD_FAILURE() << m_nodes[c].path << " " << Show(r) << " overlaps " << other << " " << Show(o);
            widgets.emplace_back(m_nodes[c].path, r);
        }
    }

    // A squad button holds a squad's count and its mark (pending recruits, or the count
    // picked) from one digit to the five of the largest squad a saved game keeps (65535), in
    // either place, signed or not: the icon and both numbers lie inside the skin's border.
    static void CheckSquadButton(const std::string& path, CIconWnd& button)
    {
        CIconItem& item = button.GetIconItem();
        item.SetUnitIcon("Knight", true);
        if (!item.GetIcon().HasWidth() || !button.GetClientRect().IsSet()) {
            ADD_FAILURE() << path << ": a squad button without its icon or client area";
            return;
        }
        // Inside the skin's border: a number drawn over it is cut by its edge.
        Rect client = button.GetClientRect();
        if (const CFrameSkin* skin = button.GetCurrentSet())
            client.Deflate(skin->GetInsets());
        std::vector<const char*> tops = {"8", "+8", "88", "+88", "888", "+888", "8888", "+8888", "88888"};
        std::vector<const char*> bottoms = tops;
        // The training battle's army editor: at most 99 units a squad over its recruits.
        if (path.find("/RecruitWnd/") != std::string::npos) {
            tops = {"8", "88"};
            bottoms = {"+8", "+88"};
        }
        for (const char* top : tops)
            for (const char* bottom : bottoms) {
                item.SetTopText(top);
                item.SetBottomText(bottom);
                button.OnLayout();
                const Rect& area = button.GetClientRect();
                const Rect drawn = item.DrawnRect(area.GetLeft(), area.GetTop(), false);
                // (Across only: the texts' boxes are taller than their ink.)
                if (!drawn.IsSet() || drawn.GetLeft() < client.GetLeft() || drawn.GetRight() > client.GetRight()) {
                    ADD_FAILURE() << path << ": \"" << top << "\" over \"" << bottom << "\" drawn at " << Show(drawn)
                                  << ", outside the skin's inner area " << Show(client);
                    return;
                }
            }
    }

    // The transfer window's squad buttons: a five-digit count beside the unit's icon, in the
    // icon column the window sets, ends inside the client area.
    static void CheckCountButton(const std::string& path, CIconTextBtn& button)
    {
        ImageData icon;
        ASSERT_TRUE(LoadImageRes("/Objects/Units/Knight/Icon_l", icon));
        button.iconColumnWidth = 30;
        button.SetIcon(icon, false);
        button.SetCaption("88888", false);
        Rect client = button.GetClientRect();
        if (const CFrameSkin* skin = button.GetCurrentSet())
            client.Deflate(skin->GetInsets());
        const CTextItem& count = button.GetSecondCaption();
        const int32_t right = button.GetClientRect().GetLeft() + button.iconColumnWidth + WidthOr0(count) - 1;
        if (right > client.GetRight())
            ADD_FAILURE() << path << ": the count \"88888\" ends at x " << right << ", past the skin's inner area "
                          << Show(client);
    }

    void CheckTexts(const Node& n, CWindow* w)
    {
        const std::string& path = n.path;
        if (kNeverShown.count(path) || CheckTypedTexts(n, w))
            return;
        if (auto* squad = static_cast<CIconWnd*>(w->GetInterface(kIdIconWnd))) {
            CheckSquadButton(path, *squad);
            return;
        }
        if (auto* counted = static_cast<CIconTextBtn*>(w->GetInterface(kIdIconTextBtn));
            counted != nullptr && path.find("/TransferWnd/BtnSquad") != std::string::npos)
            CheckCountButton(path, *counted);
        if (auto* b = static_cast<CButton*>(w->GetInterface(kIdButton))) {
            CTextItem& caption = b->GetCaption();
            CheckLine(path, "caption", caption, caption.GetText().c_str(), caption.GetFont());
            CheckLine(path, "picture", b->GetImageItem(), "", 0);
            if (auto* it = static_cast<CIconTextBtn*>(w->GetInterface(kIdIconTextBtn))) {
                CTextItem& second = it->GetSecondCaption();
                CheckLine(path, "second caption", second, second.GetText().c_str(), second.GetFont());
            }
            return;
        }
        if (auto* rich = static_cast<CRichTextWnd*>(w->GetInterface(kIdRichTextWnd))) {
            for (int32_t i = 0; i < rich->GetPresetCount(); ++i) {
                CString format;
                rich->GetPreset(uint8_t(i), format);
                const std::string f = format.c_str();
                const std::string key = size_t(i) < n.strings.size() ? n.strings[size_t(i)] : "";
                if (f.empty() || key.empty() || key[0] == '/' || key[0] == '~')
                    continue;
                const auto values = kPresetValues.find(key);
                const int digits = values != kPresetValues.end() ? values->second.digits : 4;
                const char* text = values != kPresetValues.end() ? values->second.text : nullptr;
                const std::string arg = text == nullptr                ? Widest(m_names, rich->GetFont())
                                        : std::string(text) == "title" ? Widest(m_titles, rich->GetFont())
                                                                       : text;
                const std::vector<FormatArg> args = WideArgs(f, digits, arg);
                const std::string preset = path + " preset " + std::to_string(i) + " (" + key + ")";
                CheckRichText(preset, *rich, FormatChecked(f.c_str(), args.data(), int32_t(args.size())));
                CheckMargin(preset, w, path);
            }
            return;
        }
        if (auto* view = static_cast<CRichTextView*>(w->GetInterface(kIdRichTextView))) {
            if (!n.strings.empty() && !n.strings[0].empty() && n.strings[0][0] != '/')
                CheckRichText(path, *view, view->GetText());
            return;
        }
        if (auto* item = static_cast<CLayoutItem*>(w->GetInterface(kIdIconValueList))) {
            CheckAmounts(path, *static_cast<CIconValueList*>(item));
            return;
        }
        if (auto* text = static_cast<CTextItem*>(w->GetInterface(kIdTextItem)))
            CheckLine(path, "text", *text, text->GetText().c_str(), text->GetFont());
        else if (auto* image = static_cast<CImageItem*>(w->GetInterface(kIdImageItem)))
            CheckLine(path, "picture", *image, "", 0);
    }

    void Check(size_t index, CWindow* w)
    {
        const Node& n = m_nodes[index];
        const Rect r = w->GetWindowRect();
        if (Empty(r)) {
            m_skipped[n.path] = "an empty rectangle";
            return;
        }
        if (!kPlacedElsewhere.count(n.path))
            CheckPlaced(n.path, w);
        CheckTexts(n, w);
        if (TestSupport::IsTextWindow(w))
            CheckMargin(n.path, w);
        CheckOverFrames(n);
        CheckUnderlinedRow(index);
        for (size_t c : n.children)
            if (auto it = m_built.find(c); it != m_built.end())
                Check(c, it->second);
    }

    // The client area, or for a frame whose whole window is the client, the part inside its
    // borders; in the window's own coordinates.
    static Rect Inner(CWindow* w)
    {
        auto* frame = static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd));
        if (frame == nullptr || !frame->IsFullClient())
            return w->GetClientRect();
        Rect r(0, 0, w->GetWindowRect().Width() - 1, w->GetWindowRect().Height() - 1);
        r.Deflate(frame->GetSkin()->Frame.GetInsets());
        return r;
    }

    // Inside the parent, and inside its client area unless excepted.
    static void CheckPlaced(const std::string& path, CWindow* w)
    {
        const Rect r = w->GetWindowRect();
        CWindow* parent = w->GetParent();
        const Rect outer(0, 0, parent->GetWindowRect().Width() - 1, parent->GetWindowRect().Height() - 1);
        const Rect client = Inner(parent);
        if (!Inside(r, outer))
            ADD_FAILURE() << path << " " << Show(r) << " exceeds its parent " << Show(outer);
        if (!kOutsideClient.count(path) && !Inside(r, client))
            ADD_FAILURE() << path << " " << Show(r) << " lies outside its parent's client area " << Show(client);
    }

    // A widget that lies over a shown framed sibling lies inside that sibling's client area, not
    // over its border.
    void CheckOverFrames(const Node& n)
    {
        for (size_t f : n.children) {
            const auto frame = m_built.find(f);
            if (frame == m_built.end() || frame->second->GetInterface(kIdFrameWnd) == nullptr ||
                !frame->second->IsVisible())
                continue; // (a hidden frame is a window of its own that opens over the others)
            const Rect fr = frame->second->GetWindowRect();
            const Rect fc = Inner(frame->second);
            if (Empty(fr) || !fc.IsSet())
                continue;
            Rect inner = fc;
            inner.Offset(fr.GetLeft(), fr.GetTop());
            for (size_t c : n.children) {
                const auto other = m_built.find(c);
                if (c == f || other == m_built.end() || kPlacedElsewhere.count(m_nodes[c].path) ||
                    other->second->GetInterface(kIdFrameWnd) != nullptr)
                    continue;
                const Rect r = other->second->GetWindowRect();
                const bool touches = !Empty(r) && r.GetLeft() <= fr.GetRight() && r.GetRight() >= fr.GetLeft() &&
                                     r.GetTop() <= fr.GetBottom() && r.GetBottom() >= fr.GetTop();
                if (touches && !Inside(fr, r) && !Inside(r, inner)) // (a widget round the frame is its background)
                    ADD_FAILURE() << m_nodes[c].path << " " << Show(r) << " lies over the border of "
                                  << m_nodes[f].name << " " << Show(fr) << " (inside it: " << Show(inner) << ")";
            }
        }
    }

    std::vector<Node> m_nodes;
    std::vector<std::string> m_names;
    std::vector<std::string> m_titles;
    std::map<size_t, CWindow*> m_built;
    std::map<std::string, std::string> m_skipped; // path: why it was not checked
};

TEST_F(UiLayoutAudit, Portrait) { Audit(240, 320); }

TEST_F(UiLayoutAudit, Landscape) { Audit(320, 240); }

} // namespace
