/*
 * Sets up one human player before a new game and writes every choice straight into the world. Fill
 * binds the minimap colour rule, reads the player's slot and shows colour, start position, hero
 * skills and army. The colour scroller drives ChooseColour, which steps past colours of earlier
 * humans and trades the chosen one with whoever else had it. The capital scroller drives
 * SwapStartPosition, which exchanges what the mission gave two slots, provinces included. m_held
 * is the slot whose position the player holds now, so each change first swaps back and then swaps
 * again; Start closes with Ok.
 */
#include "dialogs/CustPlrWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/PathMgr.h"
#include "dialogs/CustSkillsWnd.h"
#include "dialogs/DialogKit.h"
#include "dialogs/MissionPreview.h"
#include "gamewidgets/MiniMap.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/GameSession.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

// A slot can be chosen when its computer value is 0 or has its high bit set.
bool IsSelectable(const CPlayer& player) { return player.computer == 0 || (player.computer & 0x80) != 0; }

using ColourRule = CMiniMapColourRule<CCustPlrWnd>;

} // namespace

// Widgets are made in the order of the UI node while the reader is inside it; if the node cannot
// be entered, every pointer stays null, and each later use checks for that.
CCustPlrWnd::CCustPlrWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_miniMap = new (std::nothrow) CMiniMap(this, "MiniMap");
            m_lblColour = new (std::nothrow) CLabelWnd(this, "LblColor", true);
            m_lblCapital = new (std::nothrow) CLabelWnd(this, "LblCapital", true);
            m_lblHero = new (std::nothrow) CLabelWnd(this, "LblHero", true);
            m_heroName = new (std::nothrow) CLabelWnd(this, "LblHeroName", true);
            m_armyUnits = new (std::nothrow) CRichTextWnd(this, "RtArmyUnits", true);
            m_scrColour = new (std::nothrow) CValueScroller(this, "ScrColor", true);
            m_icoColour = new (std::nothrow) CImageWnd(this, "IcoColor", true);
            m_scrCapital = new (std::nothrow) CValueScroller(this, "ScrCapital", true);
            m_skills = new (std::nothrow) CRichTextWnd(this, "RtSkills", true);
            m_army = new (std::nothrow) CSquadStrip(this, "Army", true);
            const char* names[4] = {"BtnArmy1", "BtnArmy2", "BtnArmy3", "BtnArmy4"};
            for (int i = 0; i < 4; ++i)
                m_armyBtns[i] = new (std::nothrow) CTextBtn(this, names[i], true);
            m_custHero = new (std::nothrow) CTextBtn(this, "BtnCustHero", true);
            m_start = new (std::nothrow) CButton(this, "BtnStart", true);
            // The skills window reads its own sub-node and is reused by every OnCustomizeHero.
            m_skillsWnd = new (std::nothrow) CCustSkillsWnd(this, path + "/CustSkillsWnd");
        }
        UIReader.PopPos();
    }
    if (m_armyUnits)
        m_armyUnits->SetVAlign(1, true);
    if (m_army) {
        m_army->SetDisplayFlags(false, false, false);
        m_army->flags |= CSquadStrip::kDescribeOnTap;
    }
    if (m_scrCapital)
        m_scrCapital->flags |= CValueScroller::kOwnText;
    for (CTextBtn* b : m_armyBtns)
        if (b)
            BindEventDelegate(b->clickDelegate, this, &CCustPlrWnd::OnArmyButton);
    if (m_start)
        BindEventDelegate(m_start->clickDelegate, this, &CCustPlrWnd::OnStart);
    if (m_custHero)
        BindEventDelegate(m_custHero->clickDelegate, this, &CCustPlrWnd::OnCustomizeHero);
    if (m_scrColour)
        BindEventDelegate(m_scrColour->valueChangedDelegate, this, &CCustPlrWnd::OnColourChanged);
    if (m_scrCapital)
        BindEventDelegate(m_scrCapital->valueChangedDelegate, this, &CCustPlrWnd::OnCapitalChanged);
    // MapColour becomes the minimap's colour rule; Fill binds it again and the destructor releases
    // it.
    ColourRule::Bind(this, &CCustPlrWnd::MapColour);
}

CCustPlrWnd::~CCustPlrWnd()
{
    // The shared colour rule must not outlive the window it calls.
    ColourRule::ReleaseIfBoundTo(this);
    Teardown();
}

CMap* CCustPlrWnd::World() const { return g_world; }

// Humans with a lower id were set up before this one. False without a player, and false for the
// player himself, since his id is not below his own.
bool CCustPlrWnd::IsEarlierHuman(const CPlayer& other) const
{
    return m_player && other.human && other.id < m_player->id;
}

int32_t CCustPlrWnd::CountEarlierHumans() const
{
    int32_t n = 0;
    CMap* world = World();
    for (int32_t i = 0; world && i < world->GetPlayerCount(); ++i)
        if (IsEarlierHuman(*world->GetPlayer(i)))
            ++n;
    return n;
}

// Places count only selectable players in world order: place 2 is the third selectable player,
// whatever lies between.
CPlayer* CCustPlrWnd::SelectableAt(int32_t place) const
{
    CMap* world = World();
    for (int32_t i = 0, k = 0; world && i < world->GetPlayerCount(); ++i) {
        CPlayer* p = world->GetPlayer(i);
        if (!IsSelectable(*p))
            continue;
        if (k == place)
            return p;
        ++k;
    }
    return nullptr;
}

// Counts the selectable players before this one in world order; a player not in the world gets the
// count of all selectable players.
int32_t CCustPlrWnd::PlaceOf(const CPlayer& player) const
{
    CMap* world = World();
    int32_t place = 0;
    for (int32_t i = 0; world && i < world->GetPlayerCount(); ++i) {
        CPlayer* p = world->GetPlayer(i);
        if (p == &player)
            break;
        if (IsSelectable(*p))
            ++place;
    }
    return place;
}

void CCustPlrWnd::Fill(CPlayer* player)
{
    ColourRule::Bind(this, &CCustPlrWnd::MapColour);
    m_player = player;
    if (!player)
        return;
    // He starts holding his own slot, so a later swap with m_held does nothing.
    m_held = player->id;
    if (m_miniMap)
        m_miniMap->SetImage(MissionPreviewName(CGameSession::GetMissionPath()), true);
    SetText(FormatChecked(CUIMgr::Translate("PlrWndTitle").c_str(),
                          {FormatArg(int32_t(CGameSession::HumanPlayerNumber(player)))}),
            true);

    if (m_scrColour) {
        m_scrColour->SetMin(0, false);
        m_scrColour->SetMax(kColours - 1, false);
    }
    // This first search goes upward from 0 and sets the scroller without notifying.
    ChooseColour(0, true);
    if (m_scrColour) {
        // Notified: the search runs again, downward from 0.
        m_scrColour->SetValue(0, true, true);
        // With every colour held by earlier humans ChooseColour keeps the present colour, so the
        // scroller is disabled: nothing could change.
        bool allHeld = true;
        CMap* world = World();
        for (int32_t c = 0; c < kColours && allHeld; ++c) {
            bool held = false;
            for (int32_t i = 0; world && i < world->GetPlayerCount() && !held; ++i)
                held = IsEarlierHuman(*world->GetPlayer(i)) && world->GetPlayer(i)->colour == c;
            allHeld = held;
        }
        m_scrColour->Enable(kColours - CountEarlierHumans() > 0 && !allHeld, true);
    }

    const int32_t place = PlaceOf(*player);
    CMap* world = World();
    int32_t selectable = world ? world->CountSelectablePlayers() : 0;
    if (m_scrCapital) {
        // The range starts at the player's own place. Example: place 2 of 5 selectable slots gives
        // 2 to 4.
        m_scrCapital->SetMin(place, false);
        m_scrCapital->SetMax(selectable - 1, false);
        if (place <= selectable - 1 && IsSelectable(*player)) {
            m_scrCapital->Enable(true, false);
            // Notified: OnCapitalChanged finds the player himself at his place, so both swaps do
            // nothing and only the capital and army are shown.
            m_scrCapital->SetValue(place, true, true);
        } else {
            // A slot nobody may take keeps its own position: nothing to choose.
            m_scrCapital->SetValue(place, true, false);
            m_scrCapital->Enable(false, true);
        }
    }
    ShowCapital(*player);
    if (m_heroName)
        m_heroName->SetText(player->name, true);
    ShowSkills();
    ShowArmy();
}

// Shows the capital of the slot whose position is held, read before the swap gives it to the
// player; kNoProvince leaves the name empty and stops the blink.
void CCustPlrWnd::ShowCapital(const CPlayer& holder)
{
    CMap* world = World();
    CProvince* capital = world && holder.capital != CPlayer::kNoProvince ? world->GetProvince(holder.capital) : nullptr;
    if (m_scrCapital)
        m_scrCapital->SetText(capital ? capital->name : CString(), true);
    if (m_miniMap)
        m_miniMap->SetBlinkProvince(capital ? int16_t(capital->index) : int16_t(-1));
}

void CCustPlrWnd::ShowSkills()
{
    if (m_player)
        ShowPresetWith(m_skills, 0,
                       {int32_t(m_player->hero.battle), int32_t(m_player->hero.builder),
                        int32_t(m_player->hero.stealth)});
}

void CCustPlrWnd::ShowArmy()
{
    if (!m_player)
        return;
    if (m_army)
        m_army->SetArmy(&m_player->army, false, true, false, false);
    for (int32_t i = 0; i < 4; ++i)
        SetArmyButtonPicture(m_armyBtns[i], i);
}

// Shows the button with its squad's unit picture, or hides it when that squad has no unit type.
void CCustPlrWnd::SetArmyButtonPicture(CTextBtn* button, int32_t squad)
{
    if (!button || !m_player)
        return;
    CSquad* s = squad >= 0 && squad < m_player->army.GetCount() ? m_player->army.GetAt(squad) : nullptr;
    const CUnitType* type = s ? s->GetUnitType() : nullptr;
    // An army of fewer squads leaves the button without one: hidden.
    if (!type) {
        button->Show(false, false);
        return;
    }
    button->SetImage(PathTable[kPathObjectsUnits] + type->GetInternalName() + "/Icon_l", true);
    // Shown only when hidden, so a visible button is not shown again.
    if (!button->IsVisible())
        button->Show(true, false);
}

void CCustPlrWnd::ChooseColour(int32_t start, bool upward)
{
    CMap* world = World();
    if (!m_player || !world)
        return;
    // Wraps any start into 0 to 5: -1 gives 5, 7 gives 1.
    int32_t c = ((start % kColours) + kColours) % kColours;
    bool allHeld = true;
    for (int32_t k = 0; k < kColours && allHeld; ++k) {
        bool held = false;
        for (int32_t i = 0; i < world->GetPlayerCount() && !held; ++i)
            held = IsEarlierHuman(*world->GetPlayer(i)) && world->GetPlayer(i)->colour == k;
        allHeld = held;
    }
    if (allHeld) {
        // No colour is free: the player keeps the one he has.
        c = m_player->colour;
    } else {
        bool moved = true;
        // A free colour exists, so stepping one way reaches it within six steps.
        for (int32_t steps = 0; moved && steps < kColours;) {
            moved = false;
            for (int32_t i = 0; i < world->GetPlayerCount() && steps < kColours; ++i) {
                const CPlayer& p = *world->GetPlayer(i);
                if (IsEarlierHuman(p) && p.colour == c) {
                    c = upward ? (c + 1) % kColours : (c + kColours - 1) % kColours;
                    moved = true;
                    ++steps;
                }
            }
        }
        // Anyone else who is not an earlier human and already had c, computer slots included,
        // takes the player's old colour.
        for (int32_t i = 0; i < world->GetPlayerCount(); ++i) {
            CPlayer& p = *world->GetPlayer(i);
            if (&p != m_player && !IsEarlierHuman(p) && p.colour == c)
                p.colour = m_player->colour;
        }
    }
    if (m_scrColour)
        m_scrColour->SetValue(c, true, false);
    // Written only after the loop above, which hands out the old colour still stored here.
    m_player->colour = uint8_t(c);
    // Flag pictures are numbered from 1: colour 0 shows Flag1.
    if (m_icoColour)
        m_icoColour->SetImage(
            FormatChecked("%sFlag%ld", {FormatArg(PathTable[kPathImagesIcons]), FormatArg(int32_t(c + 1))}), true);
    // The minimap is redrawn since MapColour reads the colours just changed.
    if (m_miniMap)
        m_miniMap->Invalidate(UnsetRect, true);
}

int CCustPlrWnd::OnColourChanged(CValueScroller* scroller)
{
    if (scroller && m_player)
        ChooseColour(scroller->GetValue(), scroller->GetValue() > m_player->colour);
    return 0;
}

int CCustPlrWnd::OnCapitalChanged(CValueScroller* scroller)
{
    if (!m_player || !scroller)
        return 0;
    // Returns the position held so far to its slot (nothing when it is his own), so the next swap
    // starts from what the mission gave both slots.
    SwapStartPosition(m_held);
    CPlayer* holder = SelectableAt(scroller->GetValue());
    CMap* world = World();
    // A place past the selectable players falls back to the world's first player.
    if (!holder && world)
        holder = world->GetPlayer(0);
    if (!holder)
        return 0;
    m_held = holder->id;
    // Read before the second swap, so the holder's own capital is shown.
    ShowCapital(*holder);
    SwapStartPosition(m_held);
    ShowArmy();
    // The provinces changed hands, and with them their colours on the map.
    if (m_miniMap)
        m_miniMap->Invalidate(UnsetRect, true);
    return 0;
}

// Ids and colours stay with the players; capital, names, hero name, unit types, army, hero skills
// and provinces are exchanged. Swapping twice with the same slot restores both.
void CCustPlrWnd::SwapStartPosition(uint8_t other)
{
    CMap* world = World();
    if (!m_player || !world || other == m_player->id)
        return;
    CPlayer* q = world->FindPlayerById(other);
    if (!q || q == m_player)
        return;
    CPlayer& p = *m_player;
    const uint8_t capital = p.capital;
    p.capital = q->capital;
    q->capital = capital;
    const CString name = p.name;
    p.name = q->name;
    q->name = name;
    // The hero goes with his position: every page that names him reads his own record.
    const CString hero = p.hero.name;
    p.hero.name = q->hero.name;
    q->hero.name = hero;
    const CStringArray types = p.unitTypes;
    p.unitTypes = q->unitTypes;
    q->unitTypes = types;
    // Copied before Assign overwrites the player's army.
    const CArmy army(p.army);
    p.army.Assign(q->army);
    q->army.Assign(army);
    if (m_heroName)
        m_heroName->SetText(p.name, true);
    uint8_t* mine[3] = {&p.hero.battle, &p.hero.builder, &p.hero.stealth};
    uint8_t* theirs[3] = {&q->hero.battle, &q->hero.builder, &q->hero.stealth};
    for (int i = 0; i < 3; ++i) {
        const uint8_t v = *mine[i];
        *mine[i] = *theirs[i];
        *theirs[i] = v;
    }
    ShowSkills();
    // One pass, so that a province handed over is not handed back.
    for (int32_t i = 0; i < world->GetProvinceCount(); ++i) {
        CProvince& province = *world->GetProvince(i);
        if (province.ownerId == p.id)
            AssignProvince(province, *q);
        else if (province.ownerId == q->id)
            AssignProvince(province, p);
    }
}

// Rebuilds the garrison for the new owner: saved count i goes to the owner's unit type i. Example:
// a garrison of 10 and 4 handed to an owner with types A and B becomes 10 A and 4 B.
void CCustPlrWnd::AssignProvince(CProvince& province, CPlayer& owner)
{
    // The garrison's counts as they stand, kept before the squads go.
    CArmy& garrison = province.garrison;
    // Only as many counts as savedCounts has room for are kept; later squads are lost with Clear.
    for (int32_t i = 0; i < garrison.GetCount() && i < garrison.savedCounts.GetSize(); ++i)
        garrison.savedCounts[i] = garrison.GetAt(i)->count;
    province.owner = &owner;
    garrison.Clear();
    province.ownerId = owner.id;
    // The capital flag is only set here, when the province is the new owner's capital.
    if (owner.capital == province.index)
        province.castle.capital = 1;
    for (int32_t i = 0; i < owner.unitTypes.GetSize() && i < garrison.savedCounts.GetSize(); ++i) {
        CSquad squad;
        // A type name with no unit type is skipped, and its saved count with it.
        if (!squad.SetUnitType(CUnitMgr::FindByName(owner.unitTypes[i])))
            continue;
        const int32_t count = garrison.savedCounts[i];
        squad.count = count < 0 ? 0 : count;
        garrison.AddSquadCopy(squad);
    }
    province.garrisoned = 1;
}

// Replaces the province index in place with a colour: a province owned by another player gets
// kOtherOwnerColour; the player's own, unowned ones and indexes with no province get the world's
// owner colour.
int CCustPlrWnd::MapColour(uint8_t* province)
{
    CMap* world = World();
    if (!province || !world)
        return 0;
    const uint8_t owner = world->GetProvinceOwnerId(*province);
    if (m_player && world->GetProvince(*province) && owner != CProvince::kNoOwner && owner != m_player->id)
        *province = kOtherOwnerColour;
    else
        *province = world->OwnerColour(*province);
    return 0;
}

int CCustPlrWnd::OnStart(CWindow*, Point)
{
    CloseWith(kResultOk);
    return 0;
}

int CCustPlrWnd::OnArmyButton(CWindow* button, Point)
{
    int32_t squad = -1;
    // Finds which of the four buttons was tapped; any other window leaves squad at -1 and nothing
    // opens.
    for (int32_t i = 0; i < 4; ++i)
        if (button && button == m_armyBtns[i])
            squad = i;
    if (!m_player || squad < 0 || squad >= m_player->army.GetCount())
        return 0;
    const CUnitType* type = m_player->army.GetAt(squad)->GetUnitType();
    auto* window = new (std::nothrow) CSquadDescrWnd(this, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
    if (!window)
        return 0;
    // At this window's left edge, raised by half its top inset. A rectangle asked of a child
    // is in the client area's coordinates and goes through the child's anchor, which would
    // centre it again: the anchor goes first.
    const Rect r = window->GetWindowRect();
    if (r.IsSet()) {
        const Rect& client = GetClientRect();
        // Example: a window top of 100 and a client top of 40 give 80; the offset then turns the
        // rectangle into client coordinates.
        const int32_t top = r.GetTop() - client.GetTop() / 2;
        Rect placed(0, top, r.Width() - 1, top + r.Height() - 1);
        placed.Offset(-client.GetLeft(), -client.GetTop());
        window->SetAnchor(kAnchorNone);
        window->SetRect(placed, false);
    }
    window->SetUnitType(type);
    // The description window is made for each tap and deleted after its modal loop.
    window->DoModal();
    delete window;
    return 0;
}

int CCustPlrWnd::OnCustomizeHero(CWindow*, Point)
{
    if (!m_player || !m_skillsWnd)
        return 0;
    // The blink stops while the skills window is open and is set again from the capital
    // afterwards.
    if (m_miniMap)
        m_miniMap->SetBlinkProvince(-1);
    m_skillsWnd->Fill(&m_player->hero);
    // The modal loop may destroy this window; the watch tells whether its members may still be
    // touched.
    CWindowWatch self(this);
    m_skillsWnd->DoModal();
    if (!self.IsAlive())
        return 0;
    if (m_heroName)
        m_heroName->SetText(m_player->name, true);
    ShowSkills();
    CMap* world = World();
    CProvince* capital = world ? world->GetProvince(m_player->capital) : nullptr;
    if (m_miniMap)
        m_miniMap->SetBlinkProvince(capital ? int16_t(capital->index) : int16_t(-1));
    return 0;
}
