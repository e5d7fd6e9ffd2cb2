#pragma once
// Whether the screen as the windows' own repaints left it equals a repaint of the whole window
// tree. A window whose repaint of a part leaves old pixels behind (new digits over old ones,
// no background under a changed text) shows as a difference. Used by the tests' shots and by
// the headless runner's.

#include "core/Rect.h"

class CRepaintCheck {
public:
    // Delivers what is queued, keeps the screen canvas, invalidates the whole screen window
    // and delivers again: the smallest rectangle (screen coordinates) holding every pixel the
    // full repaint changed; unset when none changed or there is no screen.
    // Without deliverQueued the canvas is kept as it stands: right after a present, a paint
    // still queued is part of what that present failed to show.
    static Rect Run(bool deliverQueued = true);
};
