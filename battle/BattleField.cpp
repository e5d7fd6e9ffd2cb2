/*
 * Transfers each field object's state in object order, skipping null slots; after a load, each
 * object at once posts an event with its restored code.
 */
#include "battle/BattleField.h"

#include "battle/BattleGrid.h"
#include "core/Stream.h"
#include "world/BattleEvent.h"
#include "world/BattleObject.h"

bool CBattleField::Serialize(CStream& stream)
{
    const uint16_t count = GetObjectCount();
    for (uint16_t i = 0; i < count; ++i) {
        CBattleObject* object = GetObject(i);
        if (!object)
            continue;
        // The cell goes through a copy, so a loaded value reaches the object only after the check
        // below; a value off the field leaves the old cell in place.
        uint8_t cell = object->cell;
        stream.SerializeByte(&object->passable);
        stream.SerializeByte(&cell);
        stream.SerializeLong(&object->strength);
        stream.SerializeString(&object->name);
        stream.SerializeWord(&object->currentCode);
        if (!stream.IsStoring()) {
            // 0 is the cell of the objects that stand on none (gates, trebuchet).
            if (cell == 0 || IsInnerCell(cell))
                object->cell = cell;
            PostBattleObjectEvent(object, object->currentCode, false);
        }
    }
    return true;
}
