// Saved games: the file's layout byte for byte, the checks that refuse damaged or foreign
// files, and play resumed from a save, also whole shipped games resumed twice.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "strategy/GameSessionSave.h"
#include "strategy/HumanPlayerCtl.h"
#include "tests/harness/UiRequestDouble.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/strategy/ShippedGameFixture.h"
#include "tests/support/Serialized.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"

using namespace StrategyTest;

namespace {

// Little-endian fields appended one by one.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& U8(uint32_t x)
    {
        v.push_back(uint8_t(x));
        return *this;
    }
    Bytes& U16(uint32_t x) { return U8(x).U8(x >> 8); }
    Bytes& U32(uint32_t x) { return U16(x).U16(x >> 16); }
    Bytes& Str(const char* s)
    {
        for (; *s; ++s)
            U8(uint8_t(*s));
        return U8(0);
    }
    Bytes& Add(const std::vector<uint8_t>& more)
    {
        v.insert(v.end(), more.begin(), more.end());
        return *this;
    }
};

struct WorldState {
    void Serialize(CStream& stream) { g_world->SerializeState(stream); }
};
struct WorldRecord {
    void Serialize(CStream& stream) { g_world->Serialize(stream); }
};
struct ControllerState {
    CPlayerCtl* ctl;
    void Serialize(CStream& stream) { ctl->Serialize(stream); }
};

class GameSessionSaveTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load(1);
        TurnNumber = 4;
        Difficulty = 2;
        SelectedProvince = 3;
        SessionValue = 0;
        BattleInProgress = 0;
    }

    // A new game of the mounted mission, Anna at the device.
    void Fresh()
    {
        CGameSession::EndGame();
        CGameSession::NewWorld(0);
        ASSERT_TRUE(CGameSession::LoadMission(CString(kMission)));
        NewGameOptions options;
        options.humans = 1;
        CGameSession::AssignControllers(options);
    }

    std::string File(const char* name) { return m_dir.Read(std::string(name) + ".sav"); }
    void WriteFile(const char* name, const std::string& bytes) { m_dir.Write(std::string(name) + ".sav", bytes); }

    // Into a fresh world, as the map screen loads.
    bool Reload(const char* name)
    {
        CGameSession::EndGame();
        CGameSession::NewWorld(0);
        return CGameSession::LoadGame(CString(name));
    }

    // The running game as a file of an older version: the body written through streams of
    // that version, closed with its check byte.
    std::string SavedAs(uint16_t version)
    {
        auto body = [](CStream& stream) {
            EXPECT_TRUE(CSaveSlotHeader::WriteCurrent(stream));
            stream.SerializeString(&MissionPath);
            g_world->PrepareSave();
            g_world->Serialize(stream);
            EXPECT_TRUE(CGameSession::SerializeSession(stream));
        };
        CStreamSizer sizer;
        sizer.SetVersion(version);
        body(sizer);
        std::vector<uint8_t> bytes(sizer.Size() + 1);
        CMemWriter writer(bytes.data(), sizer.Size());
        writer.SetVersion(version);
        body(writer);
        EXPECT_EQ(writer.Position(), sizer.Size());
        // The statistics measure their body as version 9 lays it out; a file of an older
        // version carries its own length there.
        for (int32_t p = 0; version >= 7 && p < g_world->GetPlayerCount(); ++p) {
            CStreamSizer statsSizer;
            statsSizer.SetVersion(version);
            Player(p).stats.SerializeSized(statsSizer);
            std::vector<uint8_t> stats(statsSizer.Size());
            CMemWriter statsWriter(stats.data(), statsSizer.Size());
            statsWriter.SetVersion(version);
            Player(p).stats.SerializeSized(statsWriter);
            auto at = std::search(bytes.begin(), bytes.end(), stats.begin(), stats.end());
            if (at == bytes.end()) {
                ADD_FAILURE() << "statistics of player " << p << " not found";
                continue;
            }
            for (size_t i = 0; i < 4; ++i)
                at[ptrdiff_t(i)] = uint8_t(stats.size() >> (8 * i));
        }
        SetSaveIntegrity(bytes.data(), uint32_t(bytes.size()));
        return std::string{char(version), 0} + std::string(bytes.begin(), bytes.end());
    }

    // A copy of a save with one body byte changed and the check byte made right again.
    std::string Patched(const std::string& file, size_t fromEnd, uint8_t value)
    {
        std::vector<uint8_t> body(file.begin() + 2, file.end());
        body[body.size() - 1 - fromEnd] = value;
        SetSaveIntegrity(body.data(), uint32_t(body.size()));
        return file.substr(0, 2) + std::string(body.begin(), body.end());
    }
};

} // namespace

TEST_F(GameSessionSaveTest, ASaveIsLaidOutFieldByFieldAndReadsBackToTheSameBytes)
{
    auto& anna = static_cast<CHumanPlayerCtl&>(Ctl(0));
    anna.movePoints = 2;
    anna.prepared = 1;
    anna.flags = CPlayerCtl::kAttacked | CPlayerCtl::kRobberyPending;
    anna.robberyTarget = &Player(1);
    anna.robberyRaiders = 3;
    anna.scouted.Append(3);
    anna.scouted.Append(6);
    anna.pendingExperience = 15;
    anna.stolenTotal = 7;
    anna.GetReports().Add(9, CString("Won"));
    anna.robberyResultPending = 1;
    anna.robbedPlayerName = "Bert";
    anna.stolenAmount = 12;
    anna.robberyExperience = 4;
    anna.robberySucceeded = 1; // not saved
    BattleInProgress = 1;
    PendingBattle = PendingBattleRecord{1, 0, 3, 1};
    ASSERT_TRUE(CGameSession::SaveGame(CString("game")));
    const std::string file = File("game");

    g_world->PrepareSave();
    const CHero& hero = Player(0).hero;
    Bytes header;
    header.U32(0).U32(MissionChecksum(CString(kMission))).Str("Test Chain").U32(2).U32(4).U8(3).U8(1).Str("Anna");
    header.U8(hero.battle).U8(hero.builder).U8(hero.stealth);
    const uint32_t headerSize = uint32_t(header.v.size());
    header.v[0] = uint8_t(headerSize);
    Bytes body;
    body.Add(header.v).Str(kMission);
    WorldRecord world;
    body.Add(TestSupport::Serialized(world));
    WorldState state;
    body.U32(4).Add(TestSupport::Serialized(state));
    body.U16(2).U8(1).U32(1).U32(2).U8(6).U8(3).U32(15).U32(1).U16(3).U8(1).U32(7);
    body.U16(0).U32(1).U32(9).Str("Won").Str("");
    body.U8(1).Str("Bert").U32(12).U32(4);
    for (int32_t p : {1, 2}) {
        ControllerState ctl{&Ctl(p)};
        body.Add(TestSupport::Serialized(ctl));
    }
    body.U8(0).U8(3).U32(0).U32(2).U8(1).U8(1).U8(1).U8(0).U8(3).U8(0);
    SetSaveIntegrity(body.v.data(), uint32_t(body.v.size()));
    Bytes expected;
    expected.U16(9).Add(body.v);
    EXPECT_EQ(file, std::string(expected.v.begin(), expected.v.end()));

    ASSERT_TRUE(Reload("game"));
    auto& loaded = static_cast<CHumanPlayerCtl&>(Ctl(0));
    EXPECT_EQ(loaded.robberyTarget, &Player(1));
    EXPECT_EQ(loaded.robberySucceeded, 0);
    EXPECT_EQ(PendingBattle.province, 3);
    EXPECT_STREQ(Province(3).name.GetText(), "P3") << "names come from the mission text";
    ASSERT_TRUE(CGameSession::SaveGame(CString("again")));
    EXPECT_EQ(File("again"), file);
    EXPECT_EQ(CSaveMgr::ProbeSlot(4), kSlotEmpty);
    ASSERT_TRUE(CGameSession::SaveGame(GetSaveSlotFileName(4)));
    EXPECT_EQ(CSaveMgr::ProbeSlot(4), kSlotValid);
}

TEST_F(GameSessionSaveTest, DamagedForeignAndOutOfRangeSavesAreRefused)
{
    ASSERT_TRUE(CGameSession::SaveGame(CString("good")));
    const std::string good = File("good");
    std::string flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    auto withVersion = [&](uint8_t v) {
        std::string s = good;
        s[0] = char(v);
        return s;
    };
    // From the end: check byte, battle flag, difficulty (4), session value (4), selected,
    // current player.
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"as saved", good, true},
        {"a corrupted byte", flipped, false},
        {"a body of one byte", good.substr(0, 3), false},
        {"no body", good.substr(0, 2), false},
        {"version 5", withVersion(5), false},
        {"version 8", withVersion(8), true},
        {"version 10", withVersion(10), false},
        {"current player past the players", Patched(good, 11, 3), false},
        {"selected province past the provinces", Patched(good, 10, 8), false},
        {"difficulty 4", Patched(good, 5, 4), false},
        {"a battle flag without its bytes", Patched(good, 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("probe", c.bytes);
        EXPECT_EQ(Reload("probe"), c.loads);
    }
    EXPECT_FALSE(Reload("missing"));

    // A pending battle naming a province that is not there.
    Fresh();
    BattleInProgress = 1;
    PendingBattle = PendingBattleRecord{1, 0, 200, 0};
    ASSERT_TRUE(CGameSession::SaveGame(CString("battle")));
    EXPECT_FALSE(Reload("battle"));
    // A scouted index that is not a province.
    Fresh();
    Ctl(0).scouted.Append(200);
    ASSERT_TRUE(CGameSession::SaveGame(CString("scouted")));
    EXPECT_FALSE(Reload("scouted"));
    // The world must be empty: a loaded one is not replaced.
    EXPECT_FALSE(CGameSession::LoadGame(CString("good")));
}

TEST_F(GameSessionSaveTest, OlderVersionsLoadWithTheStatisticsTheyHeld)
{
    // Version 6 holds neither standings nor retreats, 7 no retreats.
    struct Case {
        uint16_t version;
        int32_t retreats;
        int16_t standing;
    };
    const Case cases[] = {{6, 0, 0}, {7, 0, 30}, {8, 2, 30}, {9, 2, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Fresh();
        TurnNumber = 4;
        CPlayerStats& stats = Player(1).stats;
        stats.victories = 5;
        stats.retreats = 2;
        stats.incomeStanding = 30;
        Ctl(0).pendingExperience = 15;
        WriteFile("old", SavedAs(c.version));
        ASSERT_TRUE(Reload("old"));
        EXPECT_EQ(Player(1).stats.victories, 5);
        EXPECT_EQ(Player(1).stats.retreats, c.retreats);
        EXPECT_EQ(Player(1).stats.incomeStanding, c.standing);
        EXPECT_EQ(Ctl(0).pendingExperience, 15) << "the controllers after the players line up";
        EXPECT_EQ(TurnNumber, 4u);
    }
    // Version 9 written this way is the save itself.
    Fresh();
    TurnNumber = 4;
    ASSERT_TRUE(CGameSession::SaveGame(CString("nine")));
    EXPECT_EQ(SavedAs(9), File("nine"));
}

TEST_F(GameSessionSaveTest, AnEliminatedPlayerHasNoBlockAndTheHeaderNamesTheOneHuman)
{
    Player(2).DeleteController();
    ASSERT_TRUE(CGameSession::SaveGame(CString("two")));
    const std::string file = File("two");
    auto header = [this](const char* name) {
        const std::string bytes = File(name);
        CMemReader reader(bytes.data() + 2, uint32_t(bytes.size() - 2));
        CSaveSlotHeader h;
        EXPECT_TRUE(CSaveSlotHeader::Read(reader, h));
        return h;
    };
    CSaveSlotHeader h = header("two");
    EXPECT_EQ(h.players, 2);
    EXPECT_EQ(h.singleHuman, 1);
    EXPECT_STREQ(h.humanName.GetText(), "Anna");

    ASSERT_TRUE(Reload("two"));
    EXPECT_NE(Player(0).GetController(), nullptr);
    EXPECT_NE(Player(1).GetController(), nullptr);
    EXPECT_EQ(Player(2).GetController(), nullptr);
    ASSERT_TRUE(CGameSession::SaveGame(CString("two again")));
    EXPECT_EQ(File("two again"), file);

    // The one human eliminated: still a single human, without name or skills.
    Player(0).DeleteController();
    ASSERT_TRUE(CGameSession::SaveGame(CString("none")));
    h = header("none");
    EXPECT_EQ(h.singleHuman, 1);
    EXPECT_TRUE(h.humanName.IsEmpty());
    EXPECT_EQ(h.skills[0] + h.skills[1] + h.skills[2], 0);
}

TEST_F(GameSessionSaveTest, AFailedWriteKeepsThePreviousFile)
{
    ASSERT_TRUE(CGameSession::SaveGame(CString("keep")));
    const std::string before = File("keep");
    std::filesystem::create_directory(m_dir.File("keep.sav.tmp"));
    TurnNumber = 9;
    EXPECT_FALSE(CGameSession::SaveGame(CString("keep")));
    EXPECT_EQ(File("keep"), before);
    CGameSession::EndGame();
    EXPECT_FALSE(CGameSession::SaveGame(CString("nothing"))) << "no game";
}

TEST_F(GameSessionSaveTest, AGameSavedInAHumanTurnResumesThatTurn)
{
    CGameSession::EndGame();
    ASSERT_TRUE(m_game->NewGame(CString(kMission), 1, 1));
    // In Anna's first turn: a move spent, saved, left.
    m_game->script = [] {
        CPlayerCtl* ctl = GetCurrentPlayerCtl();
        if (ctl && ctl->IsHuman() && ctl->IsTurnRunning()) {
            ctl->movePoints = 1;
            EXPECT_TRUE(CGameSession::SaveGame(CString("mid")));
            CGameSession::RequestLeave();
        }
    };
    CGameSession::TurnLoop();

    CGameSession::EndGame();
    CGameSession::NewWorld(0);
    ASSERT_TRUE(CGameSession::LoadGame(CString("mid")));
    m_game->BindHooks();
    int16_t moves = -1;
    bool waitingSeen = false;
    m_game->script = [&] {
        CPlayerCtl* ctl = GetCurrentPlayerCtl();
        if (ctl && ctl->IsHuman() && ctl->IsTurnRunning()) {
            if (moves < 0)
                moves = ctl->movePoints;
            waitingSeen = waitingSeen || (g_sessionState[0] & 16) != 0;
            CGameSession::MapCommand(16);
        }
        if (TurnNumber > 2)
            CGameSession::RequestLeave();
    };
    CGameSession::RunTurns();
    EXPECT_EQ(moves, 1) << "the saved turn goes on, not a new one";
    EXPECT_TRUE(waitingSeen) << "the next turn waits as usual";
    EXPECT_EQ(TurnNumber, 3u);
}

namespace {

class SavedShippedGameTest : public ShippedGameFixture {
protected:
    struct Run {
        std::string lastName; // the last save written: a turn start or the leave
        std::string save;
        uint32_t turn = 0;
        std::vector<std::pair<uint8_t, int32_t>> ends;
    };

    // The saved game resumed with a passive human to the end of turn `last`.
    Run Resume(const CString& name, const char* prefix, uint32_t last)
    {
        Run run;
        GameHarness::CHeadlessGame game;
        CGameSession::NewWorld(0);
        EXPECT_TRUE(CGameSession::LoadGame(name));
        game.BindHooks();
        std::vector<CString> written;
        GameHarness::BindAutosave(CString(prefix), &written);
        game.script = GameHarness::PassiveHumanScript(last);
        CGameSession::RunTurns();
        EXPECT_FALSE(game.frameLimitReached);
        run.turn = TurnNumber;
        run.ends = game.gameEnds;
        if (!written.empty()) {
            run.lastName = written.back().GetText() + std::strlen(prefix);
            run.save = m_dir.Read(written.back().GetText() + std::string(".sav"));
        }
        return run;
    }
};

} // namespace

TEST_F(SavedShippedGameTest, AnAutosavedGameContinuesTheSameWayEachTimeItIsLoaded)
{
    std::vector<CString> saved;
    {
        GameHarness::CHeadlessGame game;
        game.script = GameHarness::PassiveHumanScript();
        ASSERT_TRUE(game.NewGame(CString("/Scenarios/scenario01/Mission002"), 1, 1));
        GameHarness::BindAutosave(CString("a"), &saved);
        EXPECT_EQ(game.PlayTurnLoop(8), 9u);
        EXPECT_FALSE(game.frameLimitReached);
    }
    // Every player's turn start was saved (the computer players fight: one may be conquered
    // before turn 8), and the leave.
    ASSERT_GE(saved.size(), 3u * 3u + 1u);
    const CString start = GameHarness::AutosaveName(CString("a"), 3, 0);
    EXPECT_EQ(saved[6].GetText(), std::string(start.GetText()));

    // Every turn start reseeds the generator from the clock, which a save does not hold: the
    // resumed game need not follow the first run (here the human falls in turn 5), but it
    // must follow the same course each time it is loaded.
    const Run first = Resume(start, "b", 7);
    const Run second = Resume(start, "c", 7);
    ASSERT_FALSE(first.save.empty()) << "turn " << first.turn << ", " << first.ends.size() << " game ends";
    // Agreeing is not enough: a resume that ended the game at once would agree too. Resumed
    // in turn 3, the game is played on at least to the human's fall in turn 5.
    EXPECT_GE(first.turn, 5u) << "the resumed game stopped early";
    EXPECT_EQ(first.lastName, second.lastName);
    EXPECT_EQ(first.save, second.save);
    EXPECT_EQ(first.turn, second.turn);
    EXPECT_EQ(first.ends, second.ends);
}
