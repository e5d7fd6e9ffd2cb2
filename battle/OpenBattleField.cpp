/*
 * Owns the obstacles of an open field. The constructor picks a variant from the obstacles rules
 * file using the seed modulo the number of variants. It creates one CObstacle for each listed name
 * and cell and registers it on the battle grid. Clear and the destructor delete them all.
 */
#include "battle/OpenBattleField.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/Obstacle.h"
#include "core/TextReader.h"

COpenBattleField::COpenBattleField(uint8_t seed)
{
    LoadObstacles(seed);
}

COpenBattleField::~COpenBattleField()
{
    Clear();
}

void COpenBattleField::Clear()
{
    for (CObstacle* obstacle : m_obstacles)
        delete obstacle;
    m_obstacles.SetSize(0);
}

CBattleObject* COpenBattleField::GetObject(uint16_t index) const
{
    return index < m_obstacles.GetSize() ? m_obstacles[index] : nullptr;
}

void COpenBattleField::LoadObstacles(uint8_t seed)
{
    CTextReader reader;
    if (!reader.Open("/Rules/Battle/obstacles", kTagGameData, CTextReader::kAllFilters))
        return;
    const int32_t variants = reader.ReadInt(0);
    if (variants <= 0)
        return;
    CString section;
    // For example, 5 variants and a seed of 12 select the section "[2]".
    section.Format("[%ld]", long(seed % variants));
    if (!reader.SeekSection(section))
        return;
    const int32_t count = reader.ReadInt(0);
    if (count < 0)
        return;
    // The count is cut to a byte and then capped at kMaxObstacles; 300, for instance, becomes 44
    // before the cap.
    int32_t n = uint8_t(count);
    if (n > kMaxObstacles)
        n = kMaxObstacles;
    for (int32_t i = 0; i < n; ++i) {
        CString name;
        if (!reader.NextLine(name))
            break;
        const int32_t cell = reader.ReadInt(0);
        // With no grid, a cell outside the inner area or an occupied cell, the entry is skipped,
        // but it still uses up one of the n entries.
        if (!g_battleGrid || !IsInnerCell(cell) || g_battleGrid->GetObject(uint8_t(cell)))
            continue;
        CObstacle* obstacle = new CObstacle;
        obstacle->name = name;
        obstacle->cell = uint8_t(cell);
        // If appending fails, the new obstacle is deleted before the grid sees it, and loading
        // stops.
        if (m_obstacles.Append(obstacle) < 0) {
            delete obstacle;
            break;
        }
        g_battleGrid->SetObject(uint8_t(cell), obstacle);
    }
}
