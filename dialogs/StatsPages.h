#pragma once
// The four pages of end-of-game statistics (game, resources, armies, battles), built and
// filled alike by the victory and defeat window and by the hall of fame's statistics window:
// each page a panel of the owner built from the node of its name, its widgets children of
// the page. The owner keeps them (they go with its children); this holds the pointers.

#include <cstdint>

#include "core/CString.h"

class CArmy;
class CHofEntry;
class CIconValueList;
class CImageWnd;
class CLabelWnd;
class CPanelWnd;
class CPlayer;
class CPlayerStats;
class CResourceSet;
class CRichTextView;
class CRichTextWnd;
class CSquadStrip;
class CWindow;

// What the pages show, from a live player or from a stored result.
struct StatsFacts {
    int32_t turn = 0;
    int32_t difficulty = 0;
    int32_t score = 0;
    CString heroName;
    int32_t battle = 0;
    int32_t builder = 0;
    int32_t stealth = 0;
    int32_t experience = 0;
    const CPlayerStats* stats = nullptr;
    const CResourceSet* treasury = nullptr;
    const CArmy* army = nullptr;
};

class CStatsPages {
public:
    static constexpr int32_t kPages = 4;

    // Inside the owner's UI description node: "Page1" to "Page4", each with its widgets.
    void Create(CWindow* owner);
    // Page n (1..4) shown and the others hidden; any other n hides all four.
    void Show(int32_t n);
    void Fill(const StatsFacts& facts);

    // The running game's facts of the player: the score is that of a result built from it,
    // never stored.
    static void FromPlayer(const CPlayer& player, StatsFacts& out);
    // A stored result's facts, scored again at its own difficulty.
    static void FromEntry(const CHofEntry& entry, StatsFacts& out);
    // "Easy" .. "Expert" localized for 0..3; empty for any other value.
    static CString DifficultyName(int32_t difficulty);

    CPanelWnd* GetPage(int32_t n) const { return n >= 1 && n <= kPages ? m_pages[n - 1] : nullptr; }
    CRichTextView* GetTurns() const { return m_turns; }
    CRichTextView* GetDifficulty() const { return m_difficulty; }
    CRichTextView* GetScore() const { return m_score; }
    CRichTextView* GetHero() const { return m_hero; }
    CIconValueList* GetTaxes() const { return m_taxes; }
    CIconValueList* GetSpent() const { return m_spent; }
    CRichTextWnd* GetStolen() const { return m_stolen; }
    CRichTextWnd* GetTheft() const { return m_theft; }
    CIconValueList* GetFinal() const { return m_final; }
    CSquadStrip* GetRecruited() const { return m_recruited; }
    CSquadStrip* GetJoined() const { return m_joined; }
    CSquadStrip* GetAssassinated() const { return m_assassinated; }
    CSquadStrip* GetFinalArmy() const { return m_finalArmy; }
    CRichTextView* GetTotal() const { return m_total; }
    CRichTextView* GetVictories() const { return m_victories; }
    CRichTextView* GetDefeats() const { return m_defeats; }
    CRichTextView* GetRetreats() const { return m_retreats; }
    CSquadStrip* GetKilled() const { return m_killed; }
    CSquadStrip* GetLost() const { return m_lost; }

private:
    CPanelWnd* m_pages[kPages] = {};
    // Page 1
    CLabelWnd* m_gameLabel = nullptr;
    CImageWnd* m_gameHeadline = nullptr;
    CRichTextView* m_turns = nullptr;
    CRichTextView* m_difficulty = nullptr;
    CRichTextView* m_score = nullptr;
    CRichTextView* m_hero = nullptr;
    // Page 2
    CLabelWnd* m_resLabel = nullptr;
    CImageWnd* m_resHeadline = nullptr;
    CLabelWnd* m_taxesLabel = nullptr;
    CIconValueList* m_taxes = nullptr;
    CLabelWnd* m_spentLabel = nullptr;
    CIconValueList* m_spent = nullptr;
    CLabelWnd* m_stolenLabel = nullptr;
    CRichTextWnd* m_stolen = nullptr;
    CLabelWnd* m_theftLabel = nullptr;
    CRichTextWnd* m_theft = nullptr;
    CLabelWnd* m_finalLabel = nullptr;
    CIconValueList* m_final = nullptr;
    // Page 3
    CLabelWnd* m_armiesLabel = nullptr;
    CImageWnd* m_armiesHeadline = nullptr;
    CLabelWnd* m_recruitedLabel = nullptr;
    CSquadStrip* m_recruited = nullptr;
    CLabelWnd* m_joinedLabel = nullptr;
    CSquadStrip* m_joined = nullptr;
    CLabelWnd* m_assassinatedLabel = nullptr;
    CSquadStrip* m_assassinated = nullptr;
    CLabelWnd* m_finalArmyLabel = nullptr;
    CSquadStrip* m_finalArmy = nullptr;
    // Page 4
    CLabelWnd* m_battleLabel = nullptr;
    CImageWnd* m_battleHeadline = nullptr;
    CRichTextView* m_total = nullptr;
    CRichTextView* m_victories = nullptr;
    CRichTextView* m_defeats = nullptr;
    CRichTextView* m_retreats = nullptr;
    CLabelWnd* m_killedLabel = nullptr;
    CSquadStrip* m_killed = nullptr;
    CLabelWnd* m_lostLabel = nullptr;
    CSquadStrip* m_lost = nullptr;
};
