#pragma once
// The logic's UI requests as the map screen answers them: one row per request id, the
// dialog's node under the map window's own and how that dialog is built, filled from the
// record, run, read back and deleted. A row that runs nothing leaves the record as its
// sender preset it, which reads as declined.

#include <cstdint>

class CMapWnd;

struct MapRequestRow {
    const char* node; // under "/Map/MapWnd"; null for the rows that build no dialog of theirs
    // Null: nothing is shown. The result the dialog closed with otherwise.
    uint16_t (*run)(CMapWnd& map, const MapRequestRow& row, void* record);
    uint8_t aboveCastleInfo; // a castle confirmation: runs with the castle window off the modal stack
};

// The row of a request id; null for ids outside the table (they show nothing).
const MapRequestRow* MapRequestRowOf(int32_t id);
