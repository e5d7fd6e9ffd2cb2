/*
 * Holds a single pointer to a caller-owned view and reads each value through it, falling back to
 * an empty path, turn 0 or difficulty 1 when the view or that field is null.
 */
#include "world/SessionView.h"

namespace {

const SessionView* g_view = nullptr;
// Gives the path getter something to return by reference while nothing is bound.
const CString g_noMission;

} // namespace

void BindSessionView(const SessionView* view)
{
    g_view = view;
}

const CString& SessionMissionPath()
{
    return g_view && g_view->missionPath ? *g_view->missionPath : g_noMission;
}

uint32_t SessionTurnNumber()
{
    return g_view && g_view->turnNumber ? *g_view->turnNumber : 0;
}

uint32_t SessionDifficulty()
{
    return g_view && g_view->difficulty ? *g_view->difficulty : 1;
}
