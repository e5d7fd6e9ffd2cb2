// Castles over fixture structure descriptions (gate 60, wall 30, fortified wall 45): turn
// advance, repair, completion notices and report lines, structures and condition, packed
// flags and the 22-byte stream form.

#include <string>
#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/WorldFixture.h"
#include "world/Castle.h"
#include "world/LocaleText.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"
#include "world/Province.h"

namespace {

// Controller that records each completion notice as a line of text naming the province. The tests
// compare these lines with the expected notices.
class RecordingCtl : public CPlayerCtlBase {
public:
    using CPlayerCtlBase::CPlayerCtlBase;
    bool IsHuman() const override { return true; }
    // The notice text starts with a word for its kind and then the province name, as in "built
    // Eastmarch".
    void OnCastleBuilt(CProvince* p) override { notices.push_back("built " + Name(p)); }
    void OnCastleCompleted(CProvince* p) override { notices.push_back("completed " + Name(p)); }
    void OnMarketBuilt(CProvince* p) override { notices.push_back("market " + Name(p)); }
    void OnBankBuilt(CProvince* p) override { notices.push_back("bank " + Name(p)); }
    void OnMetalMineBuilt(CProvince* p) override { notices.push_back("metal " + Name(p)); }
    // The report count is taken at the moment of the notice. The expected "after 0" therefore
    // shows that the notice arrives before its report line is added.
    void OnStoneMineBuilt(CProvince* p) override
    {
        // The notice comes before the report line.
        notices.push_back("stone " + Name(p) + " after " + std::to_string(GetReports().GetCount()));
    }
    // Notices in arrival order. Tests clear the vector between cases.
    std::vector<std::string> notices;

private:
    // A null province is shown as "?".
    static std::string Name(CProvince* p) { return p ? p->name.GetText() : "?"; }
};

// Installed as the locale text provider in SetUp. It knows only two keys. Every other report title
// comes back as its raw key, which is why the expected reports below show keys such as
// "CaslComplComp".
CString Translate(const CString& key)
{
    if (key == "CaslBuildComp")
        return CString("Castle of %s built");
    if (key == "CaslBuildCompBank")
        return CString("Bank of %s %d%% %s"); // a careless translation
    return key; // as the UI's translator answers a key it does not know
}

class CastleTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // Each description's number is the full strength: gate 60, wall 30, fortified wall 45. The
        // gate text shows that a comment after the number is accepted.
        Mount(std::vector<PackBuilder::Item>{{"Objects/Battle/Gates/descr.trtd", "60 // gate\r\n"},
               {"Objects/Battle/Wall/descr.trtd", "30\r\n"},
               {"Objects/Battle/FortWall/descr.trtd", "45\r\n"}});
        m_province.name = "Eastmarch";
        // Builder skill 2 is the default for repair tests that do not set their own.
        m_player.hero.builder = 2;
        // The fixture keeps a raw pointer to the controller it hands to the player, so it can read
        // notices and reports later.
        m_ctl = new RecordingCtl(&m_player);
        m_player.SetController(m_ctl);
        // Report titles go through Translate from here on. TearDown removes the provider again.
        SetLocaleTextProvider(Translate);
    }
    void TearDown() override
    {
        // Removing the provider keeps Translate from being used after this fixture is gone.
        SetLocaleTextProvider(nullptr);
        PackFixture::TearDown();
    }

    // Collects the controller's report titles in order. It also checks that every line has kind
    // 22.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> out;
        const CReportList& list = m_ctl->GetReports();
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.GetAt(i).kind, 22u);
            out.push_back(list.GetAt(i).title.GetText());
        }
        return out;
    }

    CProvince m_province;
    // A reference to the province's own castle, so that Reset can link the castle back to this
    // province.
    CCastle& m_castle = m_province.castle;
    CPlayer m_player;
    RecordingCtl* m_ctl = nullptr;
};

// Copies the four wall segments into ints so whole rows compare in one expectation.
std::vector<int> Segments(const CCastle& c)
{
    return {c.segments[0], c.segments[1], c.segments[2], c.segments[3]};
}

} // namespace

TEST_F(CastleTest, StructuresFollowTheConditionBandsAndNeverDrop)
{
    EXPECT_EQ(CCastle::FullGateStrength(), 60);
    EXPECT_EQ(CCastle::FullWallStrength(), 30);
    EXPECT_EQ(CCastle::FullFortWallStrength(), 45);

    // These cases match this split of the condition: the first 20 points build nothing, 20 to 40
    // raise the gate, and each further 10 points raise one segment. At 35 the gate is 15 points
    // into its band: 15 × 60 ÷ 20 = 45.
    m_castle.condition = 35;
    m_castle.gate = 10;
    m_castle.RebuildStructures();
    EXPECT_EQ(m_castle.gate, 45); // 15 × 60 ÷ 20
    EXPECT_EQ(Segments(m_castle), (std::vector<int>{0, 0, 0, 0}));

    m_castle.condition = 55;
    m_castle.segments[2] = 7;
    // At 55 the gate is full and the segments stand 15 points in: one whole 30 and half of the
    // next, 15. Segment 2's existing 7 is kept, because rebuilding only raises.
    m_castle.RebuildStructures();
    EXPECT_EQ(m_castle.gate, 60);
    EXPECT_EQ(Segments(m_castle), (std::vector<int>{30, 15, 7, 0}));

    m_castle.condition = 30; // a lower condition lowers nothing
    m_castle.RebuildStructures();
    EXPECT_EQ(m_castle.gate, 60);
    EXPECT_EQ(Segments(m_castle), (std::vector<int>{30, 15, 7, 0}));
    // With segment 3 at 0 the castle has a breach.
    EXPECT_TRUE(m_castle.HasBreach());

    m_castle.fortifiedWalls = 1;
    m_castle.condition = 100;
    // With fortified walls each segment's full strength is 45, so condition 100 raises them all to
    // 45 and the breach closes.
    m_castle.RebuildStructures();
    EXPECT_EQ(Segments(m_castle), (std::vector<int>{45, 45, 45, 45}));
    EXPECT_FALSE(m_castle.HasBreach());
}

TEST_F(CastleTest, ConditionFromStructures)
{
    m_castle.condition = 100;
    m_castle.segments[0] = 30;
    m_castle.segments[1] = 0;
    m_castle.segments[2] = 30;
    m_castle.segments[3] = 15;
    m_castle.gate = 0;
    m_castle.ConditionFromStructures();
    // The cases match a condition of at most 20 from the old condition, plus 10 × segment ÷ full
    // wall for each segment, plus 20 × gate ÷ full gate.
    EXPECT_EQ(m_castle.condition, 45); // 20 + 10 + 0 + 10 + 5 + 0

    m_castle.condition = 12;
    m_castle.gate = 60;
    m_castle.segments[1] = 30;
    m_castle.segments[3] = 30;
    m_castle.ConditionFromStructures();
    // The old condition of 12 is below 20 and counts as it is: 12 + 40 + 20 = 72.
    EXPECT_EQ(m_castle.condition, 72);
    m_castle.condition = 100;
    m_castle.ConditionFromStructures();
    EXPECT_EQ(m_castle.condition, 80); // undamaged structures give 80

    // Without descriptions every full strength is 0, which counts as 1.
    CResourceMgr::DoneGeneric();
    m_castle.condition = 0;
    m_castle.gate = 2;
    for (uint8_t& segment : m_castle.segments)
        segment = 0;
    m_castle.segments[0] = 1;
    m_castle.ConditionFromStructures();
    EXPECT_EQ(m_castle.condition, 50); // 1 × 10 ÷ 1 + 2 × 20 ÷ 1
}

TEST_F(CastleTest, BuildingOverFourTurnsThenCompletion)
{
    // Reset clears the castle and links it to its province.
    m_castle.Reset();
    EXPECT_EQ(m_castle.province, &m_province);
    // StartConstruction takes the code, the number of turns (4) and the gain added each turn (25).
    m_castle.StartConstruction(CCastle::kBuildCastle, 4, 25);
    std::vector<int> conditions;
    for (int turn = 0; turn < 4; ++turn) {
        // While turns remain, UpdateConstruction keeps the construction pending and sends no
        // notice.
        m_castle.UpdateConstruction(&m_player);
        EXPECT_EQ(m_castle.pending, CCastle::kBuildCastle);
        m_castle.AdvanceTurn(&m_player);
        conditions.push_back(m_castle.condition);
    }
    EXPECT_EQ(conditions, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(m_castle.turnsLeft, 0);
    EXPECT_TRUE(m_ctl->notices.empty());

    // With no turns left, this update completes the castle. The pending code clears, the gate
    // stands at its full 60, and one notice and one report follow.
    m_castle.UpdateConstruction(&m_player);
    EXPECT_EQ(m_castle.pending, CCastle::kNone);
    EXPECT_EQ(m_castle.gate, 60);
    EXPECT_EQ(m_ctl->notices, (std::vector<std::string>{"built Eastmarch"}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Castle of Eastmarch built"}));
}

TEST_F(CastleTest, RepairWithAndWithoutFortifiedWalls)
{
    // The cases match a turn's repair of builder × 5 + 15, cut to two thirds with fortified walls.
    // Any pending gain is added, and the condition stops at 100.
    struct Case {
        uint8_t builder, fortified, condition;
        uint32_t pending;
        uint8_t gain;
        int after;
    };
    const Case cases[] = {
        {3, 0, 10, 0, 0, 40},                     // 3 × 5 + 15
        {3, 1, 10, CCastle::kNone, 0, 30},        // (30 × 2) ÷ 3
        {2, 0, 90, CCastle::kMarket, 0, 100},     // another construction still repairs
        {2, 0, 100, 0, 0, 100},                   // a whole castle is left alone
        {60, 0, 50, 0, 0, 100},                   // large skills stop at 100, never wrap
        {2, 0, 90, CCastle::kRepair, 200, 100},   // so does a large gain
        {2, 0, 20, CCastle::kComplete, 5, 25},    // completion adds its gain only
    };
    for (const Case& c : cases) {
        m_castle.Reset();
        m_player.hero.builder = c.builder;
        m_castle.fortifiedWalls = c.fortified;
        m_castle.condition = c.condition;
        // Two turns, so one AdvanceTurn leaves one turn.
        m_castle.StartConstruction(c.pending, 2, c.gain);
        m_castle.AdvanceTurn(&m_player);
        EXPECT_EQ(m_castle.condition, c.after) << int(c.builder) << " " << int(c.condition);
        EXPECT_EQ(m_castle.turnsLeft, 1);
    }
    // With no turns left, AdvanceTurn leaves the count at 0 rather than going below it.
    m_castle.turnsLeft = 0;
    m_castle.AdvanceTurn(&m_player);
    EXPECT_EQ(m_castle.turnsLeft, 0);
}

TEST_F(CastleTest, CompletionEffectsNoticesAndReports)
{
    struct Case {
        uint32_t code;
        const char* notice; // null: none
        const char* report; // null: none
    };
    // Only castle building, completion, market, bank and the two mines send notices and report
    // lines. The bank's format shows that only the first %s takes the province name and %% becomes
    // %; the other specifiers stay as text.
    const Case cases[] = {
        {CCastle::kBuildCastle, "built Eastmarch", "Castle of Eastmarch built"},
        {CCastle::kRepair, nullptr, nullptr},
        {CCastle::kComplete, "built Eastmarch", "CaslComplComp"}, // untranslated: the key
        {CCastle::kMoat, nullptr, nullptr},
        {CCastle::kCatapult, nullptr, nullptr},
        {CCastle::kFortWalls, nullptr, nullptr},
        {CCastle::kMarket, "market Eastmarch", "CaslBuildCompMark"},
        {CCastle::kBank, "bank Eastmarch", "Bank of Eastmarch %d% %s"},
        {CCastle::kTavern, nullptr, nullptr},
        {CCastle::kGuild, nullptr, nullptr},
        {CCastle::kMetalMine, "metal Eastmarch", "CaslBuildCompMetlMine"},
        {CCastle::kStoneMine, "stone Eastmarch after 0", "CaslBuildCompStonMine"},
        {0, nullptr, nullptr}, // after a reset: only cleared
    };
    for (const Case& c : cases) {
        m_castle.Reset();
        m_ctl->notices.clear();
        m_ctl->GetReports().Clear();
        // No turns and no gain, so CompleteConstruction applies only the code's own effect.
        m_castle.StartConstruction(c.code, 0, 0);
        m_castle.CompleteConstruction(&m_player);
        EXPECT_EQ(m_castle.pending, CCastle::kNone) << c.code;
        EXPECT_EQ(m_ctl->notices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.code;
        EXPECT_EQ(Reports(), c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{}) << c.code;
        // Reset leaves the condition at 0; only the three castle codes raise it to 100.
        const bool whole = c.code == CCastle::kBuildCastle || c.code == CCastle::kRepair || c.code == CCastle::kComplete;
        EXPECT_EQ(m_castle.condition, whole ? 100 : 0) << c.code;
        EXPECT_EQ(m_castle.moat, c.code == CCastle::kMoat ? 1 : 0);
        EXPECT_EQ(m_castle.catapults, c.code == CCastle::kCatapult ? 1 : 0);
        EXPECT_EQ(m_castle.fortifiedWalls, c.code == CCastle::kFortWalls ? 1 : 0);
    }

    // Buildings: flags accumulate; a second bank adds a second report line.
    m_castle.Reset();
    m_ctl->GetReports().Clear();
    // The bits expected are market 1, bank 2, tavern 4, metal mine 16 and stone mine 32. The
    // second bank changes no bit but adds a fifth report line; the tavern adds none.
    for (uint32_t code : {CCastle::kMarket, CCastle::kBank, CCastle::kBank, CCastle::kTavern, CCastle::kMetalMine,
                          CCastle::kStoneMine}) {
        m_castle.StartConstruction(code, 0, 0);
        m_castle.CompleteConstruction(&m_player);
    }
    EXPECT_EQ(m_castle.buildings, 1 | 2 | 4 | 16 | 32);
    EXPECT_EQ(Reports().size(), 5u);

    // The guild rises to level 4 and absorbs further work.
    for (int i = 0; i < 5; ++i) {
        m_castle.StartConstruction(CCastle::kGuild, 0, 0);
        m_castle.CompleteConstruction(&m_player);
    }
    EXPECT_EQ(m_castle.guildLevel, 4);
    EXPECT_EQ(m_castle.buildings & CCastle::kHasGuild, CCastle::kHasGuild);

    // An owner without a controller leaves the construction pending.
    m_castle.StartConstruction(CCastle::kMoat, 0, 0);
    // The controller is detached and the fixture pointer cleared. Neither an owner without a
    // controller nor a null owner completes the moat.
    m_player.SetController(nullptr);
    m_ctl = nullptr;
    m_castle.UpdateConstruction(&m_player);
    m_castle.CompleteConstruction(nullptr);
    EXPECT_EQ(m_castle.pending, CCastle::kMoat);
    EXPECT_EQ(m_castle.moat, 0);
}

// Finished fortified walls stand at their own strength at once, as far as the condition
// allows, rather than at the plain wall's until the next repair.
TEST_F(CastleTest, FinishedFortifiedWallsStandAtTheirStrength)
{
    struct Case {
        uint8_t condition;
        std::vector<int> segments; // before: a whole castle's, or a damaged one's
        std::vector<int> after;
    };
    const Case cases[] = {
        {100, {30, 30, 30, 30}, {45, 45, 45, 45}},
        {55, {30, 0, 0, 0}, {45, 22, 0, 0}}, // 15 points past the gate: one and a half segments
    };
    for (const Case& c : cases) {
        m_castle.Reset();
        m_castle.condition = c.condition;
        for (int i = 0; i < CCastle::kSegments; ++i)
            m_castle.segments[i] = uint8_t(c.segments[size_t(i)]);
        m_castle.StartConstruction(CCastle::kFortWalls, 0, 0);
        // Zero turns, so this update finishes the walls at once. It raises the segments to
        // fortified strength as far as the condition allows and leaves the condition unchanged.
        m_castle.UpdateConstruction(&m_player);
        EXPECT_EQ(m_castle.fortifiedWalls, 1);
        EXPECT_EQ(Segments(m_castle), c.after) << int(c.condition);
        EXPECT_EQ(m_castle.condition, c.condition);
    }
    EXPECT_EQ(CCastle::FullFortWallStrength(), 45);
}

TEST_F(CastleTest, BuiltCastleEarnsTheHeroConstructionExperience)
{
    // A controller that keeps the common notices: experience for a castle, nothing else.
    class PlainCtl : public CPlayerCtlBase {
    public:
        using CPlayerCtlBase::CPlayerCtlBase;
        // Nothing is overridden but IsHuman, so every notice reaches CPlayerCtlBase's own
        // handling.
        bool IsHuman() const override { return false; }
    };
    CPlayer player;
    player.SetController(new PlainCtl(&player));
    m_castle.Reset();
    for (uint32_t code : {CCastle::kBank, CCastle::kRepair, CCastle::kBuildCastle}) {
        m_castle.StartConstruction(code, 0, 0);
        m_castle.CompleteConstruction(&player);
    }
    // Of the bank, repair and castle completions, only the castle adds experience: 250.
    EXPECT_EQ(player.hero.experience, 250);
    EXPECT_EQ(player.hero.level, 2); // the level follows the experience
    m_castle.StartConstruction(CCastle::kComplete, 0, 0);
    m_castle.CompleteConstruction(&player);
    // Completing a castle adds another 250, reaching 500 and level 3.
    EXPECT_EQ(player.hero.experience, 500);
    EXPECT_EQ(player.hero.level, 3);
    // Three report lines: the bank, the built castle and the completed castle; the repair adds
    // none.
    EXPECT_EQ(player.GetController()->GetReports().GetCount(), 3);
}

TEST_F(CastleTest, PackedFlags)
{
    m_castle.moat = 1;
    m_castle.catapults = 3;
    m_castle.PackFlags();
    // The moat takes bit 2 and the catapults take three bits from bit 3: 2 + 3 × 8 = 26.
    EXPECT_EQ(m_castle.packedFlags, 26);

    CCastle loaded;
    loaded.packedFlags = 26;
    loaded.pending = CCastle::kBank;
    loaded.condition = 100;
    // Unpacking also clears the pending construction and rebuilds the structures from the
    // condition.
    loaded.UnpackFlags();
    EXPECT_EQ(loaded.moat, 2); // the flag's own bit, as saves carry it on
    EXPECT_EQ(loaded.fortifiedWalls, 0);
    EXPECT_EQ(loaded.catapults, 3);
    EXPECT_EQ(loaded.pending, CCastle::kNone);
    EXPECT_EQ(loaded.gate, 60); // structures rebuilt from the condition
    EXPECT_EQ(Segments(loaded), (std::vector<int>{30, 30, 30, 30}));

    m_castle.moat = 0;
    m_castle.fortifiedWalls = 1;
    m_castle.catapults = 9; // more than three bits hold: kept as 7
    m_castle.PackFlags();
    // Catapults above 7 are stored as 7, so the flags are 4 + 7 × 8 = 60.
    EXPECT_EQ(m_castle.packedFlags, 4 | 7 * 8);
    m_castle.UnpackFlags();
    EXPECT_EQ(m_castle.moat, 0);
    // The fortified flag comes back as its bit value, 4.
    EXPECT_EQ(m_castle.fortifiedWalls, 4);
    EXPECT_EQ(m_castle.catapults, 7);
}

TEST_F(CastleTest, StreamIsTwentyTwoBytes)
{
    m_castle.capital = 1;
    m_castle.moat = 2;
    m_castle.fortifiedWalls = 3;
    m_castle.pending = 0x01020304;
    m_castle.turnsLeft = 5;
    m_castle.gain = 6;
    m_castle.catapults = 7;
    m_castle.guildLevel = 8;
    m_castle.condition = 9;
    m_castle.buildings = 10;
    m_castle.gate = 11;
    for (int i = 0; i < 4; ++i)
        m_castle.segments[i] = uint8_t(12 + i);
    m_castle.packedFlags = 99;

    const std::vector<uint8_t> bytes = TestSupport::Serialized(m_castle);
    ASSERT_EQ(bytes.size(), 22u);
    // The layout is three bytes (capital, moat, fortified walls), then pending as 32-bit
    // little-endian. Seven bytes follow (turns left, gain, catapults, guild level, condition,
    // buildings, gate), then the segment count 4 as 32 bits and the four segment bytes.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 3, 2, 1, 5, 6, 7, 8, 9, 10, 11, 4, 0, 0, 0, 12, 13, 14, 15}));

    CCastle read;
    CMemReader reader(bytes.data(), 22);
    read.Serialize(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Position(), 22u);
    EXPECT_EQ(read.pending, 0x01020304u);
    EXPECT_EQ(read.gate, 11);
    EXPECT_EQ(Segments(read), (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(read.packedFlags, 0); // not part of the record

    // Any segment count but 4 is damage: no segment byte is read past the record.
    std::vector<uint8_t> damaged = bytes;
    // Byte 14 is the low byte of the segment count, so the count reads 200.
    damaged[14] = 200;
    CCastle bad;
    CMemReader badReader(damaged.data(), 22);
    bad.Serialize(badReader);
    EXPECT_TRUE(badReader.HasError());
    // Fields before the count are still read; the segments stay at 0.
    EXPECT_EQ(bad.gate, 11);
    EXPECT_EQ(Segments(bad), (std::vector<int>{0, 0, 0, 0}));
}
