// Save slots: probing every kind of slot file, the check byte and the mission identity,
// selection and deletion, the save header, and moving the earlier single save into slot 0.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/WorldFixture.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"
#include "tests/world/SessionValues.h"

namespace {

using Items = std::vector<PackBuilder::Item>;

const char* const kMission = "/Scenarios/scenario01/Mission001";
const std::string kMissionData = "world stream bytes";

class TestCtl : public CPlayerCtlBase {
public:
    TestCtl(CPlayer* player, bool human) : CPlayerCtlBase(player), m_human(human) {}
    bool IsHuman() const override { return m_human; }

private:
    bool m_human;
};

// Builds the two-byte little-endian word that opens every slot file, low byte first, so Word(9) is
// the bytes 0x09, 0x00.
std::string Word(uint16_t v)
{
    return std::string{char(v & 0xFF), char(v >> 8)};
}

// A slot file as the game session writes it: version word, header, mission path, the rest
// of the body, check byte.
std::string SaveFile(const std::string& missionPath, const std::string& rest, uint16_t version = 9)
{
    std::vector<uint8_t> body(4096);
    CMemWriter writer(body.data(), uint32_t(body.size()));
    CSaveSlotHeader header;
    // The header stores the checksum of the mission path's data, which a probe compares against
    // the mounted packs; a path with no mission data gives a checksum that the probe rejects.
    header.missionId = MissionChecksum(CString(missionPath.c_str()));
    header.title = "Winter";
    header.turn = 12;
    header.players = 2;
    header.Serialize(writer);
    CString path(missionPath.c_str());
    // The path follows the header inside the body, and the probe finds it through the header's
    // size field, as HeaderSizesFromTheFileAreNeverTrusted shows.
    writer.SerializeString(&path);
    for (char c : rest) {
        uint8_t b = uint8_t(c);
        writer.SerializeByte(&b);
    }
    EXPECT_FALSE(writer.HasError());
    // One byte past the written data is reserved for the check byte that SetSaveIntegrity fills
    // in. The version word is prepended afterwards, so it lies outside the checked body.
    const uint32_t size = writer.Position() + 1;
    SetSaveIntegrity(body.data(), size);
    return Word(version) + std::string(body.begin(), body.begin() + size);
}

// Slot numbers become file names in the fixture folder, for example slot 3 gives "trvsave03.sav".
std::string SlotFile(int slot)
{
    return std::string(GetSaveSlotFileName(slot).GetText()) + ".sav";
}

class SaveMgrTest : public WorldTest::PackFixture {
protected:
    // Resets every global that a test may set (the save manager, the running world, the mission
    // path, the turn and the difficulty) before the packs are unmounted, so no test sees another's
    // state.
    void TearDown() override
    {
        CSaveMgr::Done();
        SetRunningWorld(nullptr);
        WorldTest::SetMissionPath(CString());
        WorldTest::SetTurn(0);
        WorldTest::SetDifficulty(0);
        PackFixture::TearDown();
    }

    // Mission001 gets a mission.dat with the given data, which is what its checksum is taken from.
    // Mission002 has only a mission.txt, which lets a save that names it be probed as a mission
    // without data.
    void MountMission(const std::string& data = kMissionData)
    {
        Mount({{"Scenarios/scenario01/Mission001/mission.dat", data},
               {"Scenarios/scenario01/Mission002/mission.txt", "no data here\r\n"}});
    }
};

TEST_F(SaveMgrTest, SlotNames)
{
    // Slot numbers are written with two digits after "trvsave".
    EXPECT_EQ(GetSaveSlotFileName(0), "trvsave00");
    EXPECT_EQ(GetSaveSlotFileName(8), "trvsave08");
}

TEST_F(SaveMgrTest, CheckByte)
{
    // Only body positions that are multiples of 4 are covered, here 0 and 4, so the sum is 7² + 9²
    // = 130. The last byte is overwritten by SetSaveIntegrity.
    std::vector<uint8_t> body{7, 1, 2, 3, 9, 0};
    SetSaveIntegrity(body.data(), uint32_t(body.size()));
    // 7² + 9² = 130; 130 + last = the check constant (mod 256).
    EXPECT_EQ(uint8_t(130 + body[5]), kSaveCheckConstant);
    EXPECT_TRUE(CheckSaveIntegrity(body.data(), uint32_t(body.size())));

    struct Change {
        size_t pos;
        int delta; // added modulo 256
        bool holds;
    };
    // Positions 0 and 4 are covered and position 5 is the check byte itself, so changing any of
    // them fails. Positions 1 and 3 are uncovered. Adding 128 keeps the square, since (9 + 128)² =
    // 18769, which is 81 = 9² modulo 256.
    for (const Change& c : std::vector<Change>{{0, 1, false}, {4, 1, false}, {5, 1, false}, {1, 50, true},
                                               {3, 1, true}, {4, 128, true}}) {
        std::vector<uint8_t> changed = body;
        changed[c.pos] = uint8_t(changed[c.pos] + c.delta);
        EXPECT_EQ(CheckSaveIntegrity(changed.data(), uint32_t(changed.size())), c.holds) << c.pos;
    }
    std::vector<uint8_t> negated = body;
    // (256 - x)² differs from x² by a multiple of 256, so 247² leaves the sum unchanged.
    negated[4] = uint8_t(256 - negated[4]); // the same square modulo 256
    EXPECT_TRUE(CheckSaveIntegrity(negated.data(), uint32_t(negated.size())));

    // Under 2 bytes: never holds, never changed.
    uint8_t one = 0x77;
    // A one-byte buffer has no room for both data and a check byte, so it is neither written nor
    // accepted, and neither is a null buffer of length 0.
    SetSaveIntegrity(&one, 1);
    EXPECT_EQ(one, 0x77);
    EXPECT_FALSE(CheckSaveIntegrity(&one, 1));
    EXPECT_FALSE(CheckSaveIntegrity(nullptr, 0));
}

TEST_F(SaveMgrTest, MissionChecksum)
{
    const uint8_t* a = kMissionHashAddends;
    // Each byte is added to its addend with 8-bit wraparound, and the 8-bit results are summed as
    // 32-bit values.
    auto add = [](uint8_t b, uint8_t addend) { return uint32_t(uint8_t(b + addend)); };
    Mount({{"M/Empty/mission.dat", ""},
           {"M/Two/mission.dat", std::string("\x10\xF0", 2)},
           {"M/Four/mission.dat", std::string("\x01\x02\x03\xFE", 4)}});
    // A mission path with no mission.dat in the packs checksums to 0.
    EXPECT_EQ(MissionChecksum(CString("/M/None")), 0u);
    // An empty mission.dat still adds one group of four, filled with zero bytes.
    EXPECT_EQ(MissionChecksum(CString("/M/Empty")), add(0, a[0]) + add(0, a[1]) + add(0, a[2]) + add(0, a[3]));
    // The group past the end repeats the last byte read.
    EXPECT_EQ(MissionChecksum(CString("/M/Two")),
              add(0x10, a[0]) + add(0xF0, a[1]) + add(0xF0, a[2]) + add(0xF0, a[3]));
    // A length that is a multiple of 4 adds one whole group of the last byte.
    EXPECT_EQ(MissionChecksum(CString("/M/Four")), add(1, a[0]) + add(2, a[1]) + add(3, a[2]) + add(0xFE, a[3]) +
                                                       add(0xFE, a[0]) + add(0xFE, a[1]) + add(0xFE, a[2]) +
                                                       add(0xFE, a[3]));
}

TEST_F(SaveMgrTest, ProbeStates)
{
    MountMission();
    // The rest is 16 bytes long, so it spans at least one covered body position.
    const std::string valid = SaveFile(kMission, "0123456789abcdef");
    // The rest is the last 16 bytes before the check byte.
    const size_t restStart = valid.size() - 1 - 16; // file offset of the rest of the body
    auto changed = [&](size_t filePos, uint8_t value) {
        std::string s = valid;
        s[filePos] = char(value);
        return s;
    };
    // A covered body position (a multiple of 4) inside the rest.
    size_t covered = restStart;
    // File offset minus 2 is the body offset, so this finds the first byte of the rest whose body
    // offset is a multiple of 4.
    while ((covered - 2) % 4 != 0)
        ++covered;
    const uint8_t x = uint8_t(valid[covered]);

    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        int32_t state;
    };
    // Version 5 reads as empty while versions 7 and 9 read as valid. Changing body byte 4, inside
    // the header's mission id, breaks the check byte. Changes that keep the square sum leave the
    // slot valid, because the rest itself is never compared. A mission that is absent, has no
    // data, or is unnamed makes the slot damaged.
    const std::vector<Case> cases = {
        {"no file", "", kSlotEmpty},
        {"one byte", "\x09", kSlotEmpty},
        {"version word only", Word(9), kSlotEmpty},
        {"version 5", Word(5) + valid.substr(2), kSlotEmpty},
        {"valid", valid, kSlotValid},
        {"valid at version 7", Word(7) + valid.substr(2), kSlotValid},
        {"body byte 4 changed", changed(2 + 4, uint8_t(valid[6] + 1)), kSlotDamaged},
        {"check byte changed", changed(valid.size() - 1, uint8_t(valid.back() + 1)), kSlotDamaged},
        {"uncovered byte changed", changed(covered + 1, uint8_t(valid[covered + 1] ^ 0x55)), kSlotValid},
        {"covered x to 256 - x", changed(covered, uint8_t(256 - x)), kSlotValid},
        {"covered x to x + 128", changed(covered, uint8_t(x + 128)), kSlotValid},
        {"mission without data", SaveFile("/Scenarios/scenario01/Mission002", "rest"), kSlotDamaged},
        {"mission not in the packs", SaveFile("/Scenarios/gone/Mission001", "rest"), kSlotDamaged},
        {"no mission path", SaveFile("", "rest"), kSlotDamaged},
        {"two bytes of body", Word(9) + std::string("\x00\x5C", 2), kSlotDamaged},
    };
    for (const Case& c : cases) {
        // The old file is removed before each case so that "no file" really finds none; FileDelete
        // is given the name without ".sav".
        FileDelete(CString("trvsave03"));
        if (!c.bytes.empty())
            m_dir.Write(SlotFile(3), c.bytes);
        EXPECT_EQ(CSaveMgr::ProbeSlot(3), c.state) << c.what;
    }
    // Only slots 0 to 8 exist; any other number reads as unreadable rather than empty.
    EXPECT_EQ(CSaveMgr::ProbeSlot(-1), kSlotUnreadable);
    EXPECT_EQ(CSaveMgr::ProbeSlot(9), kSlotUnreadable);
}

TEST_F(SaveMgrTest, HeaderSizesFromTheFileAreNeverTrusted)
{
    MountMission();
    // A header size past the body, with a correct check byte: the reader stops, no state 3.
    std::string s = SaveFile(kMission, "rest");
    // Three header sizes, each pointing at or past the end of the file.
    for (uint32_t size : {0xFFFFFFFFu, 0x7FFFFFFFu, uint32_t(s.size())}) {
        std::string bad = s;
        for (int i = 0; i < 4; ++i)
            bad[size_t(2 + i)] = char((size >> (8 * i)) & 0xFF);
        std::vector<uint8_t> body(bad.begin() + 2, bad.end());
        // The check byte is recomputed, so the only fault the probe can find is the bad size.
        SetSaveIntegrity(body.data(), uint32_t(body.size()));
        m_dir.Write(SlotFile(1), Word(9) + std::string(body.begin(), body.end()));
        EXPECT_EQ(CSaveMgr::ProbeSlot(1), kSlotDamaged) << size;
    }
    // A header size pointing back into the header reads the path from the wrong place.
    std::string back = s;
    // A header size of 1 makes the path be read from inside the header.
    back[2] = 1;
    back[3] = back[4] = back[5] = 0;
    std::vector<uint8_t> body(back.begin() + 2, back.end());
    SetSaveIntegrity(body.data(), uint32_t(body.size()));
    m_dir.Write(SlotFile(1), Word(9) + std::string(body.begin(), body.end()));
    EXPECT_EQ(CSaveMgr::ProbeSlot(1), kSlotDamaged);

    // A file too large to be a save is not read at all.
    const std::string big = m_dir.File(SlotFile(2));
    m_dir.Write(SlotFile(2), Word(9));
    // Extends the two-byte file to 64 MiB, a size at which the probe reports damage without
    // reading the file.
    ASSERT_EQ(::truncate(big.c_str(), 64L * 1024 * 1024), 0);
    EXPECT_EQ(CSaveMgr::ProbeSlot(2), kSlotDamaged);
}

TEST_F(SaveMgrTest, ChangedOrRemovedMissionData)
{
    MountMission();
    m_dir.Write(SlotFile(0), SaveFile(kMission, "rest"));
    EXPECT_EQ(CSaveMgr::ProbeSlot(0), kSlotValid);
    // The packs are unmounted and mounted again with different mission data, so the stored
    // checksum no longer matches. Then the mission is moved to scenario02, leaving no data at the
    // stored path.
    CResourceMgr::DoneGeneric();
    MountMission("another world stream");
    EXPECT_EQ(CSaveMgr::ProbeSlot(0), kSlotDamaged);
    CResourceMgr::DoneGeneric();
    Mount({{"Scenarios/scenario02/Mission001/mission.dat", kMissionData}});
    EXPECT_EQ(CSaveMgr::ProbeSlot(0), kSlotDamaged);
}

TEST_F(SaveMgrTest, SelectDeleteAndFind)
{
    MountMission();
    CSaveMgr::Init();
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
    EXPECT_EQ(CSaveMgr::GetValidCount(), 0);
    EXPECT_EQ(CSaveMgr::FindFirstEmpty(), 0);
    // FindFirstValid returns 0 both when slot 0 is valid and when no slot is.
    EXPECT_EQ(CSaveMgr::FindFirstValid(), 0); // none

    const std::string valid = SaveFile(kMission, "rest");
    for (int slot = 0; slot < 9; ++slot)
        if (slot != 5)
            m_dir.Write(SlotFile(slot), valid);
    m_dir.Write(SlotFile(5), Word(9) + "\x01\x02\x03"); // damaged
    // The files were written behind the manager's back, so the count only changes after
    // CountValid.
    CSaveMgr::CountValid();
    EXPECT_EQ(CSaveMgr::GetValidCount(), 8);
    // Like FindFirstValid, FindFirstEmpty falls back to 0 when there is no match.
    EXPECT_EQ(CSaveMgr::FindFirstEmpty(), 0); // none empty

    // A damaged slot can still be selected, and its probe state is kept.
    ASSERT_TRUE(CSaveMgr::SelectSlot(5));
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), 5);
    EXPECT_EQ(CSaveMgr::GetSelectedState(), kSlotDamaged);
    // Numbers outside 0 to 8 are refused and the earlier selection stays.
    for (int slot : {-1, 9, 100}) {
        EXPECT_FALSE(CSaveMgr::SelectSlot(slot));
        EXPECT_EQ(CSaveMgr::GetSelectedSlot(), 5);
    }
    ASSERT_TRUE(CSaveMgr::SelectSlot(2));
    EXPECT_EQ(CSaveMgr::GetSelectedState(), kSlotValid);

    CSaveMgr::DeleteSlot(0);
    CSaveMgr::DeleteSlot(3);
    EXPECT_EQ(m_dir.Read(SlotFile(0)), "");
    // DeleteSlot updates the valid count itself: 8 minus the two deleted slots gives 6, with no
    // CountValid call.
    EXPECT_EQ(CSaveMgr::GetValidCount(), 6);
    EXPECT_EQ(CSaveMgr::FindFirstEmpty(), 0);
    EXPECT_EQ(CSaveMgr::FindFirstValid(), 1);
    // Deleting a slot number outside 0 to 8 does nothing.
    CSaveMgr::DeleteSlot(-1);
    CSaveMgr::DeleteSlot(9);
    EXPECT_EQ(CSaveMgr::GetValidCount(), 6);

    CSaveMgr::DeselectSlot();
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
    // With no slot selected, the selected state reads as unreadable.
    EXPECT_EQ(CSaveMgr::GetSelectedState(), kSlotUnreadable);
    CSaveMgr::DeleteSlot(1);
    EXPECT_EQ(CSaveMgr::FindFirstEmpty(), 0);
    EXPECT_EQ(CSaveMgr::FindFirstValid(), 2);
}

TEST_F(SaveMgrTest, MigrationOfTheEarlierSingleSave)
{
    MountMission();
    const std::string old = SaveFile(kMission, "old game");
    // Init moves an old single save over slot 0 even when slot 0 already holds a valid save, so
    // the count stays at 1.
    m_dir.Write("trvsave.sav", old);
    m_dir.Write(SlotFile(0), SaveFile(kMission, "slot zero"));
    CSaveMgr::Init();
    EXPECT_EQ(m_dir.Read(SlotFile(0)), old); // byte for byte, version word included
    EXPECT_EQ(m_dir.Read("trvsave.sav"), "");
    EXPECT_EQ(CSaveMgr::GetValidCount(), 1);

    // An empty old file is left where it is.
    m_dir.Write("trvsave.sav", "");
    CSaveMgr::Init();
    EXPECT_EQ(m_dir.Read(SlotFile(0)), old);
    // Read returns an empty text for a missing file as well, so access is what proves the empty
    // old file still exists.
    EXPECT_TRUE(access(m_dir.File("trvsave.sav").c_str(), F_OK) == 0);
}

TEST_F(SaveMgrTest, FailedMigrationKeepsTheOldFile)
{
    MountMission();
    const std::string old = SaveFile(kMission, "old game");
    const std::string slot0 = SaveFile(kMission, "slot zero");
    m_dir.Write("trvsave.sav", old);
    m_dir.Write(SlotFile(0), slot0);
    // Slot 0 cannot be written: its temporary file's name is taken by a folder.
    const std::string blocker = m_dir.File(SlotFile(0) + ".tmp");
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    CSaveMgr::Init();
    EXPECT_EQ(m_dir.Read("trvsave.sav"), old);
    EXPECT_EQ(m_dir.Read(SlotFile(0)), slot0);
    ::rmdir(blocker.c_str());
    // The next start-up finishes the move.
    CSaveMgr::Init();
    EXPECT_EQ(m_dir.Read(SlotFile(0)), old);
    EXPECT_EQ(m_dir.Read("trvsave.sav"), "");
}

TEST_F(SaveMgrTest, HeaderOfTheRunningGame)
{
    MountMission();
    CMap world;
    // Three players, of which player 2 gets no controller.
    ASSERT_TRUE(world.SetPlayerCount(3));
    world.title = "Winter";
    SetRunningWorld(&world);
    WorldTest::SetMissionPath(CString(kMission));
    WorldTest::SetTurn(41);
    WorldTest::SetDifficulty(2);
    CPlayer& human = *world.GetPlayer(1);
    human.name = "Ada";
    human.human = 1;
    human.hero.battle = 3;
    human.hero.builder = 4;
    human.hero.stealth = 5;
    human.SetController(new TestCtl(&human, true));
    world.GetPlayer(0)->SetController(new TestCtl(world.GetPlayer(0), false));
    // Player 2 is out of the game: no controller.

    // The running game's header, written in the two passes of a save.
    struct Current {
        // Wraps WriteCurrent in a Serialize method so TestSupport::Serialized can drive it like
        // any other object.
        void Serialize(CStream& stream) { EXPECT_TRUE(CSaveSlotHeader::WriteCurrent(stream)); }
    };
    auto write = [](std::vector<uint8_t>& bytes) {
        Current current;
        bytes = TestSupport::Serialized(current);
    };
    std::vector<uint8_t> one;
    write(one);
    CSaveSlotHeader h;
    CMemReader reader(one.data(), uint32_t(one.size()));
    ASSERT_TRUE(CSaveSlotHeader::Read(reader, h));
    // The stored size covers the whole header, so a reader can skip from its start straight to the
    // mission path.
    EXPECT_EQ(h.headerSize, one.size());
    EXPECT_EQ(h.missionId, MissionChecksum(CString(kMission)));
    EXPECT_NE(h.missionId, 0u);
    EXPECT_EQ(h.title, "Winter");
    EXPECT_EQ(h.difficulty, 2u);
    EXPECT_EQ(h.turn, 41u);
    // Players are counted by controller: players 0 and 1 have one and player 2 does not, which
    // gives 2.
    EXPECT_EQ(h.players, 2);
    EXPECT_EQ(h.singleHuman, 1);
    EXPECT_EQ(h.humanName, "Ada");
    EXPECT_EQ(h.skills[0], 3);
    EXPECT_EQ(h.skills[1], 4);
    EXPECT_EQ(h.skills[2], 5);
    // Field by field as the file holds them.
    const uint32_t id = h.missionId;
    // The layout is: size 0x20 = 32, the mission id, "Winter" with its zero, difficulty 2, turn
    // 0x29 = 41, players 2, single-human flag 1, "Ada" with its zero, and skills 3, 4 and 5. The
    // 24 bytes plus two 4-byte words make the 32.
    const std::string expected = std::string("\x20\x00\x00\x00", 4) +
                                 std::string{char(id), char(id >> 8), char(id >> 16), char(id >> 24)} +
                                 std::string("Winter\0" "\x02\x00\x00\x00" "\x29\x00\x00\x00" "\x02\x01" "Ada\0"
                                             "\x03\x04\x05",
                                             24);
    EXPECT_EQ(std::string(one.begin(), one.end()), expected);

    // The one human is out of the game: the flag stays, with no name and no skills.
    human.SetController(nullptr);
    std::vector<uint8_t> gone;
    write(gone);
    CMemReader goneReader(gone.data(), uint32_t(gone.size()));
    ASSERT_TRUE(CSaveSlotHeader::Read(goneReader, h));
    EXPECT_EQ(h.players, 1);
    EXPECT_EQ(h.singleHuman, 1);
    EXPECT_EQ(h.humanName, "");
    EXPECT_EQ(h.skills[0] + h.skills[1] + h.skills[2], 0);
    human.SetController(new TestCtl(&human, true));

    // Two humans: the header ends after the single-human byte, name length + 4 shorter.
    world.GetPlayer(2)->human = 1;
    std::vector<uint8_t> two;
    write(two);
    // The shorter header drops "Ada" with its zero (4 bytes) and the three skill bytes.
    EXPECT_EQ(two.size() + 3 + 4, one.size());
    CSaveSlotHeader h2;
    CMemReader reader2(two.data(), uint32_t(two.size()));
    ASSERT_TRUE(CSaveSlotHeader::Read(reader2, h2));
    EXPECT_EQ(h2.singleHuman, 0);
    EXPECT_EQ(h2.humanName, "");
    EXPECT_EQ(h2.headerSize, two.size());
    // Read consumes exactly the header and nothing after it.
    EXPECT_EQ(reader2.Remaining(), 0u);

    // The size counts from where the header starts.
    std::vector<uint8_t> shifted(two.size() + 3);
    CMemWriter writer(shifted.data(), uint32_t(shifted.size()));
    uint8_t pad = 0;
    for (int i = 0; i < 3; ++i)
        writer.SerializeByte(&pad);
    ASSERT_TRUE(CSaveSlotHeader::WriteCurrent(writer));
    CMemReader reader3(shifted.data() + 3, uint32_t(two.size()));
    ASSERT_TRUE(CSaveSlotHeader::Read(reader3, h2));
    // After 3 pad bytes, the stored size equals the writer's end position, 3 plus the header
    // length, which is shifted.size().
    EXPECT_EQ(h2.headerSize, shifted.size());

    // A short header reads as a failure.
    CMemReader shortReader(one.data(), uint32_t(one.size() - 1));
    EXPECT_FALSE(CSaveSlotHeader::Read(shortReader, h2));
}

} // namespace
