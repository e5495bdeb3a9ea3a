// The main page's part in a run's end, as the revive, pause and result screens call it:
// through Services::runEnd when the game set it, else the main page itself.
#pragma once
#include "core/state/Services.h"

namespace RunEnd {
void ResetMainPage(); // back to the menu
void CheckTapNow();   // the play-again start
} // namespace RunEnd
