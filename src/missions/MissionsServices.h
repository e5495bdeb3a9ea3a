// What the missions feature provides to the layers below it (Services::missions: progress,
// grants and panels; the run end's reset), and the in-run panels it fills: the
// mission of the day's item and count, the challenge word's letters.
#pragma once
#include "core/state/Services.h"

namespace missions {
void ProvideMissionsServices(Services& services);

// Modules::panelMissions: child "IconMissions" the item's icon, "TextMissions"/"TextMissions"
// the count. Modules::panelChallenge: under "Content", one text per letter from the template
// "Text" (collected ones yellow, the rest dark blue). Texts of a longer earlier word are
// reused, never destroyed.
void UpdateValueMissionsPanel();
void UpdateValueChallengePanel();
} // namespace missions
