#pragma once
// Hands the window layer what it needs of the widgets: the label factory of the frame
// windows' "Label" children. Run once at start-up (and by test fixtures) before any window
// is loaded. Button skins need no registration: GetButtonSkin asks the skin cache for its
// kind itself.

void RegisterWidgets();
