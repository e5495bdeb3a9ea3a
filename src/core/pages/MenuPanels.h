// The menu panel's buttons and the panels they open (settings, free coins, the character
// offer, profile, partner, find opponents, share, achievements), built into the main page.
// A button whose page is not in the game is not built.
#pragma once

namespace zs {
class GameObject;
}
class PageMainGame;

void BuildMenuPanels(PageMainGame* page, zs::GameObject* menu, zs::GameObject* canvas);
