/*
 * Builds the game information widgets from the UI node and fills them right in the constructor.
 * The values come from global state: the mission path, difficulty, turn number, the session's
 * world and player count, and the current player's hero. Close ends the modal run. The description
 * button runs a paged text window modally over this one and deletes it when the run returns.
 */
#include "dialogs/GameInfoWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "dialogs/StatsPages.h"
#include "dialogs/TextPagesWnd.h"
#include "strategy/GameSession.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/RichTextWnd.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/ScenarioMgr.h"

namespace {

// The UI node for the paged window only; the text it shows is loaded separately from the mission's
// path.
const char kDescriptionPath[] = "/Map/MapWnd/GameInfoWnd/MissionInfoWnd";

} // namespace

CGameInfoWnd::CGameInfoWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_heroName = MakeWidget<CRichTextWnd>(this, "RtHeroName");
            m_heroSkills = MakeWidget<CRichTextWnd>(this, "RtHeroSkills");
            m_heroExp = MakeWidget<CRichTextWnd>(this, "RtHeroExp");
            m_difficulty = MakeWidget<CRichTextWnd>(this, "RtDifficulty");
            m_mission = MakeWidget<CRichTextWnd>(this, "RtMission");
            m_fullDescr = MakeWidget<CButton>(this, "BtnFullDescr");
            m_provinces = MakeWidget<CRichTextWnd>(this, "RtProvinces");
            m_players = MakeWidget<CRichTextWnd>(this, "RtPlayers");
            m_turn = MakeWidget<CRichTextWnd>(this, "RtTurn");
            m_close = MakeWidget<CButton>(this, "BtnClose");
        }
        UIReader.PopPos();
    }
    Fill();
    if (m_close)
        BindEventDelegate(m_close->clickDelegate, this, &CGameInfoWnd::OnClose);
    if (m_fullDescr)
        BindEventDelegate(m_fullDescr->clickDelegate, this, &CGameInfoWnd::OnFullDescription);
}

CGameInfoWnd::~CGameInfoWnd() { Teardown(); }

CString CGameInfoWnd::MissionTitle(const CString& missionPath)
{
    int16_t scenario = -1, mission = -1;
    // Both indexes stay -1 unless the scenario list knows the path; otherwise the title is read at
    // the path itself.
    if (Map::CSrenarionMgr::FindMission(missionPath, scenario, mission))
        return Map::CSrenarionMgr::GetMissionTitle(scenario, mission);
    return Map::CSrenarionMgr::GetMissionTitleAt(missionPath);
}

void CGameInfoWnd::Fill()
{
    ShowPresetWith(m_mission, 0, {MissionTitle(MissionPath)});
    ShowPresetWith(m_difficulty, 0, {CStatsPages::DifficultyName(int32_t(Difficulty))});
    const CMap* world = CGameSession::GetWorld();
    // Without a world the province count shows 0.
    ShowPresetWith(m_provinces, 0, {world ? world->GetProvinceCount() : 0});
    ShowPresetWith(m_players, 0, {int32_t(CGameSession::CountPlayersInGame())});
    // Without a current player the three hero texts stay as built.
    if (const CPlayer* player = GetCurrentPlayer()) {
        ShowPresetWith(m_heroName, 0, {player->name});
        ShowPresetWith(m_heroSkills, 0,
                       {int32_t(player->hero.battle), int32_t(player->hero.builder), int32_t(player->hero.stealth)});
        ShowPresetWith(m_heroExp, 0, {player->hero.experience});
    }
    ShowPresetWith(m_turn, 0, {int32_t(TurnNumber)});
}

void CGameInfoWnd::OnPenUp(Point) {}

int CGameInfoWnd::OnClose(CWindow*, Point)
{
    EndModal();
    return 0;
}

// The description is the mission's own: its path followed by "/shortdescr".
int CGameInfoWnd::OnFullDescription(CWindow*, Point)
{
    auto* pages = new (std::nothrow) CTextPagesWnd(this, kDescriptionPath);
    // If allocation fails the button does nothing.
    if (!pages)
        return 0;
    pages->LoadText(MissionPath + "/shortdescr");
    pages->DoModal();
    // The window is owned here and deleted as soon as its modal run returns.
    delete pages;
    return 0;
}
