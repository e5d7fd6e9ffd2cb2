/*
 * Builds and fills four statistics pages: game, resources, armies and battles. Create makes each
 * page panel and enters its node to make that page's widgets; Show makes one page visible.
 * FromPlayer and FromEntry gather a live player's or a Hall of Fame entry's facts into StatsFacts,
 * and Fill writes them into the widgets. StatsFacts holds pointers into its source, so the player
 * or entry must outlive Fill.
 */
#include "dialogs/StatsPages.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/Clamp.h"
#include "dialogs/DialogKit.h"
#include "gamewidgets/SquadStrip.h"
#include "ui/ImageWnd.h"
#include "ui/PanelWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/HallOfFame.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/ResourceSet.h"
#include "strategy/GameSession.h"

namespace {

// A localized text used as the format of a view's one line.
void SetLine(CRichTextView* view, const char* key, std::initializer_list<FormatArg> args)
{
    // Skipped when the view failed to load.
    if (view)
        view->SetText(FormatChecked(CUIMgr::Translate(key).c_str(), args), true);
}

void SetAmounts(CIconValueList* list, const CResourceSet& set) { ShowAmounts(list, set); }

// Preset 0 of the widget (from its description) as the format of one amount of gold.
void ShowGold(CRichTextWnd* widget, int32_t gold) { ShowPresetWith(widget, 0, {gold}); }

CSquadStrip* CreateStrip(CWindow* parent, const char* name) { return MakeWidget<CSquadStrip>(parent, name); }

// Sorted, empty squads left out, right-facing.
void ShowArmy(CSquadStrip* strip, const CArmy& army)
{
    if (strip)
        strip->SetArmy(&army, false, true, false, true);
}


} // namespace

void CStatsPages::Create(CWindow* owner)
{
    // The names' order matches the switch cases, so case 0 builds the widgets of Page1.
    static const char* const kNames[kPages] = {"Page1", "Page2", "Page3", "Page4"};
    for (int32_t i = 0; i < kPages; ++i) {
        // Each panel is made under the owner before its node is entered, so it loads from the
        // owner's place.
        m_pages[i] = MakeWidget<CPanelWnd>(owner, kNames[i]);
        CPanelWnd* p = m_pages[i];
        // A panel that failed or a full position stack skips the page; the pop below runs only
        // after a successful push.
        if (!p || !UIReader.PushPos())
            continue;
        // A missing page node leaves that page's widget pointers null while the panel itself
        // stays.
        if (UIReader.Enter(kNames[i])) {
            switch (i) {
            case 0:
                m_gameLabel = MakeWidget<CLabelWnd>(p, "LblGame");
                m_gameHeadline = MakeWidget<CImageWnd>(p, "HLGame");
                m_turns = MakeWidget<CRichTextView>(p, "RtTurns");
                m_difficulty = MakeWidget<CRichTextView>(p, "RtDifficulty");
                m_score = MakeWidget<CRichTextView>(p, "RtScore");
                m_hero = MakeWidget<CRichTextView>(p, "RtHero");
                break;
            case 1:
                m_resLabel = MakeWidget<CLabelWnd>(p, "LblRes");
                m_resHeadline = MakeWidget<CImageWnd>(p, "HLRes");
                m_taxesLabel = MakeWidget<CLabelWnd>(p, "RLblTaxes");
                m_taxes = MakeWidget<CIconValueList>(p, "ResTaxes");
                m_spentLabel = MakeWidget<CLabelWnd>(p, "RLblSpent");
                m_spent = MakeWidget<CIconValueList>(p, "ResSpent");
                m_stolenLabel = MakeWidget<CLabelWnd>(p, "RLblStolen");
                m_stolen = MakeWidget<CRichTextWnd>(p, "RtStolen");
                m_theftLabel = MakeWidget<CLabelWnd>(p, "RLblTheft");
                m_theft = MakeWidget<CRichTextWnd>(p, "RtTheft");
                m_finalLabel = MakeWidget<CLabelWnd>(p, "RLblFinal");
                m_final = MakeWidget<CIconValueList>(p, "ResFinal");
                break;
            case 2:
                m_armiesLabel = MakeWidget<CLabelWnd>(p, "LblArmies");
                m_armiesHeadline = MakeWidget<CImageWnd>(p, "HLArmies");
                m_recruitedLabel = MakeWidget<CLabelWnd>(p, "ALblRecr");
                m_recruited = CreateStrip(p, "ArmyRecr");
                m_joinedLabel = MakeWidget<CLabelWnd>(p, "ALblJoin");
                m_joined = CreateStrip(p, "ArmyJoin");
                m_assassinatedLabel = MakeWidget<CLabelWnd>(p, "BLblAssasin");
                m_assassinated = CreateStrip(p, "ArmyAssasin");
                m_finalArmyLabel = MakeWidget<CLabelWnd>(p, "BLblFinal");
                m_finalArmy = CreateStrip(p, "ArmyFinal");
                break;
            // The fourth page, i == 3.
            default:
                m_battleLabel = MakeWidget<CLabelWnd>(p, "LblBattle");
                m_battleHeadline = MakeWidget<CImageWnd>(p, "HLBattle");
                m_total = MakeWidget<CRichTextView>(p, "RtTotalNum");
                m_victories = MakeWidget<CRichTextView>(p, "RtVictNum");
                m_defeats = MakeWidget<CRichTextView>(p, "RtDeftNum");
                m_retreats = MakeWidget<CRichTextView>(p, "RtRetrNum");
                m_killedLabel = MakeWidget<CLabelWnd>(p, "BLblKilled");
                m_killed = CreateStrip(p, "ArmyKilled");
                m_lostLabel = MakeWidget<CLabelWnd>(p, "BLblLost");
                m_lost = CreateStrip(p, "ArmyLost");
                break;
            }
        }
        // Popped whether or not Enter succeeded, so the next page is entered from the owner's
        // place.
        UIReader.PopPos();
    }
}

void CStatsPages::Show(int32_t n)
{
    // n counts from 1: Show(2) shows Page2 and hides the rest, and n outside 1..4 hides all.
    for (int32_t i = 0; i < kPages; ++i)
        if (m_pages[i])
            m_pages[i]->Show(i + 1 == n, true);
}

CString CStatsPages::DifficultyName(int32_t difficulty)
{
    static const char* const kKeys[] = {"Easy", "Normal", "Hard", "Expert"};
    // Difficulties 0..3 map to their translated names; any other value gives an empty string.
    return difficulty >= 0 && difficulty <= 3 ? CUIMgr::Translate(kKeys[difficulty]) : CString();
}

void CStatsPages::FromPlayer(const CPlayer& player, StatsFacts& out)
{
    // Turn and difficulty come from TurnNumber and Difficulty, not from the player.
    out.turn = int32_t(TurnNumber);
    out.difficulty = int32_t(Difficulty);
    // The entry is built only to compute the score and freed at once; if allocation fails,
    // out.score keeps what it held.
    auto* entry = new (std::nothrow) CHofEntry;
    if (entry) {
        CHallOfFame::BuildEntry(player, *entry);
        out.score = CHallOfFame::Score(out.difficulty, *entry);
        delete entry;
    }
    // Hero data is taken from the player's hero; the level is derived later, in Fill.
    out.heroName = player.hero.name;
    out.battle = player.hero.battle;
    out.builder = player.hero.builder;
    out.stealth = player.hero.stealth;
    out.experience = player.hero.experience;
    out.stats = &player.stats;
    out.treasury = &player.treasury;
    out.army = &player.army;
}

void CStatsPages::FromEntry(const CHofEntry& entry, StatsFacts& out)
{
    out.turn = entry.turn;
    out.difficulty = entry.difficulty;
    out.score = CHallOfFame::Score(entry.difficulty, entry);
    // The entry's secondName is shown as the hero's name.
    out.heroName = entry.secondName;
    out.battle = entry.battleSkill;
    out.builder = entry.builderSkill;
    out.stealth = entry.stealthSkill;
    out.experience = entry.experience;
    out.stats = &entry;
    out.treasury = &entry.treasury;
    out.army = &entry.army;
}

void CStatsPages::Fill(const StatsFacts& f)
{
    // Page 1: turn, difficulty name, score, and the hero's skills with the level derived from
    // experience.
    SetLine(m_turns, "RtStatTurns", {f.turn});
    SetLine(m_difficulty, "RtStatDiff", {DifficultyName(f.difficulty)});
    SetLine(m_score, "RtStatScore", {f.score});
    SetLine(m_hero, "RtStatHero",
            {f.heroName, f.battle, f.builder, f.stealth, LevelFromExperience(f.experience), f.experience});
    // Each block is guarded by its own pointer, so facts without stats still show the treasury and
    // the army.
    if (f.stats) {
        const CPlayerStats& s = *f.stats;
        SetAmounts(m_taxes, s.taxes);
        SetAmounts(m_spent, s.spent);
        // Only the gold of the stolen and theft sets is shown.
        ShowGold(m_stolen, s.stolen.GetAmount(kResGold));
        ShowGold(m_theft, s.theft.GetAmount(kResGold));
    }
    if (f.treasury)
        SetAmounts(m_final, *f.treasury);
    // The three stats checks follow the page order: resources, armies, battles.
    if (f.stats) {
        const CPlayerStats& s = *f.stats;
        ShowArmy(m_recruited, s.recruited);
        ShowArmy(m_joined, s.joined);
        ShowArmy(m_assassinated, s.assassinated);
    }
    if (f.army)
        ShowArmy(m_finalArmy, *f.army);
    if (f.stats) {
        const CPlayerStats& s = *f.stats;
        // Counters read from files may be anything: the sum wraps as 32 bits do, never overflows.
        SetLine(m_total, "RtTotalNum", {ClampToInt32(int64_t(s.victories) + s.defeats + s.retreats)});
        SetLine(m_victories, "RtVictNum", {s.victories});
        SetLine(m_defeats, "RtDeftNum", {s.defeats});
        SetLine(m_retreats, "RtRetrNum", {s.retreats});
        // The battle strips use the same sorted, right-facing display as the other armies.
        ShowArmy(m_killed, s.killed);
        ShowArmy(m_lost, s.lost);
    }
}
