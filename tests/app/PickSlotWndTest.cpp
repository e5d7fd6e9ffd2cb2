// The save-slot chooser over saves the game itself writes: where it opens in each mode, the
// overwrite and delete questions, the positions after a deletion, every slot state, and
// the summary read from a body nobody vouches for.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PickSlotWnd.h"
#include "app/SlotSummary.h"
#include "core/File.h"
#include "core/ResourceMgr.h"
#include "strategy/GameSessionSave.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/SaveMgr.h"

namespace {

const char kPath[] = "/Main/PickSlotWnd";

// The chooser with its message boxes answered from a list (then "yes") and their titles kept.
class CScriptedPickSlot : public CPickSlotWnd {
public:
    using CPickSlotWnd::CPickSlotWnd;
    std::vector<std::string> asked;
    std::vector<int32_t> answers;

protected:
    int32_t Ask(const char* titleKey, const char*, int32_t, const char*) override
    {
        asked.push_back(titleKey);
        if (answers.empty())
            return CFrameWnd::kResultYes;
        const int32_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

class PickSlotWndTest : public DialogTest::ShippedDialogs {
protected:
    void SetUp() override
    {
        ShippedDialogs::SetUp();
        MapSizeFolder(240, 320);
        CSaveMgr::Init();
    }
    // As the program does: the size's own pictures (the line, the Ok button's faces) are
    // found from the root. A later size's folder is searched before an earlier one.
    static void MapSizeFolder(int w, int h)
    {
        const std::string folder = "/Size" + std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(folder.c_str()))) << folder;
    }
    void TearDown() override
    {
        delete m_wnd;
        m_wnd = nullptr;
        ShippedDialogs::TearDown();
    }

    void Save(std::initializer_list<int32_t> slots)
    {
        for (int32_t s : slots)
            ASSERT_TRUE(CGameSession::SaveGame(GetSaveSlotFileName(s))) << s;
        CSaveMgr::CountValid();
    }
    std::string Body(int32_t slot) const { return m_dir.Read(std::string(GetSaveSlotFileName(slot).c_str()) + ".sav").substr(2); }
    void WriteBody(int32_t slot, std::string body, bool fixCheck)
    {
        if (fixCheck)
            SetSaveIntegrity(reinterpret_cast<uint8_t*>(body.data()), uint32_t(body.size()));
        ASSERT_TRUE(FileWriteWhole(GetSaveSlotFileName(slot), body.data(), uint32_t(body.size()), true));
        CSaveMgr::CountValid();
    }

    CScriptedPickSlot& Open(int32_t mode)
    {
        delete m_wnd;
        m_wnd = new CScriptedPickSlot(mode, Screen(), kPath);
        m_wnd->Show(true, true);
        return *m_wnd;
    }
    std::string Name() const { return m_wnd->GetSlotName()->GetText().c_str(); }
    std::string Info() const { return m_wnd->GetSlotInfo()->GetText().c_str(); }
    void Pick(int32_t value) { m_wnd->GetScroller()->SetValue(value, true, true); }
    static std::string Tr(const char* key) { return CUIMgr::Translate(key).c_str(); }

    CScriptedPickSlot* m_wnd = nullptr;
};

TEST_F(PickSlotWndTest, NewGameOpensOnTheFirstEmptySlotAndAsksOnlyBeforeOverwriting)
{
    Save({0, 1});
    CScriptedPickSlot& w = Open(CPickSlotWnd::kNewGame);
    EXPECT_EQ(Name(), "Slot 3");
    EXPECT_EQ(Info(), Tr("SlotEmpty"));
    EXPECT_EQ(w.GetScroller()->GetMax(), 9);
    EXPECT_TRUE(w.GetOk()->IsEnabled());
    EXPECT_FALSE(w.GetDelete()->IsEnabled());
    EXPECT_EQ(w.GetText(), CUIMgr::Translate("NewGame"));

    // A saved game: the question, whose Cancel keeps the chooser open.
    Pick(1);
    EXPECT_NE(Info().find("Turn"), std::string::npos) << Info();
    w.answers = {CFrameWnd::kResultNo};
    w.OnOk(w.GetOk(), Point());
    EXPECT_EQ(w.asked, std::vector<std::string>{"OverwriteSlotT"});
    EXPECT_TRUE(w.IsVisible());
    EXPECT_NE(w.GetModalResult(), CFrameWnd::kResultOk);

    // An empty slot closes at once.
    Pick(5);
    w.OnOk(w.GetOk(), Point());
    EXPECT_EQ(w.asked.size(), 1u);
    EXPECT_EQ(w.GetModalResult(), CFrameWnd::kResultOk);
    EXPECT_EQ(w.GetChosenSlot(), 4);

    // Every slot saved: slot 0 stands in for the first empty one.
    Save({2, 3, 4, 5, 6, 7, 8});
    Open(CPickSlotWnd::kNewGame);
    EXPECT_EQ(Name(), "Slot 1");
}

TEST_F(PickSlotWndTest, ResumeWalksTheSavedGamesAndFollowsDeletions)
{
    Save({2, 5, 7});
    CScriptedPickSlot& w = Open(CPickSlotWnd::kResume);
    EXPECT_EQ(w.GetScroller()->GetMax(), 3);
    EXPECT_EQ(w.GetText(), CUIMgr::Translate("ResumeGame"));
    for (auto [value, name] : {std::pair{1, "Slot 3"}, {2, "Slot 6"}, {3, "Slot 8"}}) {
        Pick(value);
        EXPECT_EQ(Name(), name);
        EXPECT_TRUE(w.GetOk()->IsEnabled());
        EXPECT_TRUE(w.GetDelete()->IsEnabled());
    }

    // Refused: nothing goes. Confirmed: position 2 now names slot 8.
    Pick(2);
    w.answers = {CFrameWnd::kResultNo};
    w.OnDelete(w.GetDelete(), Point());
    EXPECT_EQ(CSaveMgr::ProbeSlot(5), kSlotValid);
    w.OnDelete(w.GetDelete(), Point());
    EXPECT_EQ(CSaveMgr::ProbeSlot(5), kSlotEmpty);
    EXPECT_EQ(w.GetScroller()->GetMax(), 2);
    EXPECT_EQ(w.GetScroller()->GetValue(), 2);
    EXPECT_EQ(Name(), "Slot 8");

    // The last position deleted moves back one; the last game deleted ends the chooser.
    w.OnDelete(w.GetDelete(), Point());
    EXPECT_EQ(Name(), "Slot 3");
    EXPECT_TRUE(w.IsVisible());
    w.asked.clear();
    w.OnDelete(w.GetDelete(), Point());
    EXPECT_EQ(w.asked, (std::vector<std::string>{"DeleteSlotT", "NoSavedGamesT"}));
    EXPECT_EQ(w.GetChosenSlot(), -1);
    EXPECT_EQ(w.GetModalResult(), CFrameWnd::kResultCancel);
    EXPECT_EQ(CSaveMgr::GetValidCount(), 0);
}

TEST_F(PickSlotWndTest, NewGameDeletionKeepsTheSlotShown)
{
    Save({0, 1});
    CScriptedPickSlot& w = Open(CPickSlotWnd::kNewGame);
    Pick(2);
    w.OnDelete(w.GetDelete(), Point());
    EXPECT_EQ(Name(), "Slot 2");
    EXPECT_EQ(Info(), Tr("SlotEmpty"));
    EXPECT_FALSE(w.GetDelete()->IsEnabled());
}

// Damaged and unreadable bodies: what each mode offers, and no overwrite question.
TEST_F(PickSlotWndTest, DamagedAndUnsummarisableSlots)
{
    Save({0});
    std::string damaged = Body(0);
    damaged.back() ^= 1; // the check byte no longer holds
    WriteBody(1, damaged, false);
    // Valid to the slot probe (known mission, check byte right) but a header that runs out:
    // its size points at the mission path, read again as the title.
    std::string cut;
    const uint32_t id = MissionChecksum(CString(DialogTest::kMission));
    for (uint32_t v : {8u, id})
        for (int i = 0; i < 4; ++i)
            cut += char((v >> (8 * i)) & 0xFF);
    cut += std::string(DialogTest::kMission) + '\0' + '\0';
    WriteBody(2, cut, true);
    ASSERT_EQ(CSaveMgr::ProbeSlot(1), kSlotDamaged);
    ASSERT_EQ(CSaveMgr::ProbeSlot(2), kSlotValid);

    for (int32_t mode : {CPickSlotWnd::kNewGame, CPickSlotWnd::kResume}) {
        SCOPED_TRACE(mode);
        CScriptedPickSlot& w = Open(mode);
        if (mode == CPickSlotWnd::kNewGame) {
            Pick(2);
            EXPECT_EQ(Info(), Tr("SlotInvalid"));
            EXPECT_TRUE(w.GetDelete()->IsEnabled());
            EXPECT_TRUE(w.GetOk()->IsEnabled());
            Pick(3);
        } else {
            Pick(2); // slot 2 is the second saved game
        }
        EXPECT_EQ(Name(), "Slot 3");
        EXPECT_EQ(Info(), Tr("SlotError"));
        EXPECT_TRUE(w.GetDelete()->IsEnabled());
        EXPECT_TRUE(w.GetOk()->IsEnabled());
    }
    // The damaged slot is taken for a new game without the question.
    CScriptedPickSlot& w = Open(CPickSlotWnd::kNewGame);
    Pick(2);
    w.OnOk(w.GetOk(), Point());
    EXPECT_TRUE(w.asked.empty());
    EXPECT_EQ(w.GetChosenSlot(), 1);
}

// A slot whose file cannot be read (past 2 GiB its size is unknown): "SlotError", and it
// can be neither taken nor deleted.
TEST_F(PickSlotWndTest, AnUnreadableSlotIsNeitherTakenNorDeleted)
{
    Save({0});
    const std::string name = std::string(GetSaveSlotFileName(2).c_str()) + ".sav";
    m_dir.Write(name, std::string("\x09\x00", 2));
    std::filesystem::resize_file(m_dir.File(name), std::uintmax_t(3) << 30); // sparse
    ASSERT_EQ(CSaveMgr::ProbeSlot(2), kSlotUnreadable);
    CScriptedPickSlot& w = Open(CPickSlotWnd::kNewGame);
    Pick(3);
    EXPECT_EQ(Name(), "Slot 3");
    EXPECT_EQ(Info(), Tr("SlotError"));
    EXPECT_FALSE(w.GetDelete()->IsEnabled());
    EXPECT_FALSE(w.GetOk()->IsEnabled());
    std::filesystem::remove(m_dir.File(name));
}

TEST_F(PickSlotWndTest, SummaryOfTheSavedGameAndItsDifficultyWords)
{
    Save({0});
    const std::string saved = Body(0);
    // Header: size, mission id, title, difficulty.
    const size_t title = saved.find('\0', 8);
    ASSERT_NE(title, std::string::npos);
    for (auto [difficulty, word] : {std::pair{0u, "Easy"}, {1u, "Normal"}, {2u, "Hard"}, {3u, "Expert"}, {9u, "Normal"}}) {
        SCOPED_TRACE(difficulty);
        std::string body = saved;
        for (int i = 0; i < 4; ++i)
            body[title + 1 + i] = char((difficulty >> (8 * i)) & 0xFF);
        WriteBody(0, body, true);
        Open(CPickSlotWnd::kResume);
        EXPECT_NE(Info().find("Difficulty: " + Tr(word)), std::string::npos) << Info();
        EXPECT_NE(Info().find("Hero: "), std::string::npos) << Info();
    }
}

// Every cut of a real body, its check byte mended, summarises or fails without reading past
// its end; sizes outside 2 bytes to 1 MiB are refused before anything is read.
TEST_F(PickSlotWndTest, SummaryOfCutAndOversizedBodies)
{
    Save({0});
    const std::string saved = Body(0);
    CString out;
    ASSERT_TRUE(ComposeSlotSummary(reinterpret_cast<const uint8_t*>(saved.data()), uint32_t(saved.size()), 9, out));
    for (size_t n = 0; n < saved.size() && n < 400; ++n) {
        std::vector<uint8_t> cut(saved.begin(), saved.begin() + long(n));
        cut.push_back(0);
        SetSaveIntegrity(cut.data(), uint32_t(cut.size()));
        CString s;
        ComposeSlotSummary(cut.data(), uint32_t(cut.size()), 9, s);
    }
    const uint8_t one[1] = {kSaveCheckConstant};
    EXPECT_FALSE(ComposeSlotSummary(one, 1, 9, out));
    std::vector<uint8_t> big(kSlotSummaryMaxBody + 1, 0);
    std::memcpy(big.data(), saved.data(), saved.size());
    SetSaveIntegrity(big.data(), uint32_t(big.size()));
    EXPECT_FALSE(ComposeSlotSummary(big.data(), uint32_t(big.size()), 9, out));
    // A header size past the end fails the reader.
    std::string far = saved;
    far[3] = char(0x7F);
    SetSaveIntegrity(reinterpret_cast<uint8_t*>(far.data()), uint32_t(far.size()));
    EXPECT_FALSE(ComposeSlotSummary(reinterpret_cast<const uint8_t*>(far.data()), uint32_t(far.size()), 9, out));
}

TEST_F(PickSlotWndTest, ShotsAtBothSizes)
{
    // The longest name the name window takes, in the widest letter: cut, marked, in the box.
    Human().name = std::string(21, 'W').c_str();
    Save({0, 1});
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(w);
        delete m_wnd;
        m_wnd = nullptr;
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        if (w != 240) { // the portrait folder is mapped from the start
            ASSERT_NO_FATAL_FAILURE(MapSizeFolder(w, h));
        }
        CScriptedPickSlot& wnd = Open(CPickSlotWnd::kResume);
        ExpectOnScreenAndTranslated(&wnd);
        const CRichTextView& info = *wnd.GetSlotInfo();
        EXPECT_NE(Info().find("Hero: WWW"), std::string::npos) << Info();
        EXPECT_NE(Info().find("W...{br}"), std::string::npos) << Info();
        EXPECT_EQ(info.GetPageCount(), 1);
        EXPECT_LE(info.PageWidth(), info.GetClientRect().Width());
        Shoot(&wnd, "PickSlotWnd");
        Open(CPickSlotWnd::kNewGame);
        Shoot(m_wnd, "PickSlotWnd-new");
    }
}

} // namespace
