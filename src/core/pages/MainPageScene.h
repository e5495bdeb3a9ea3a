// Builds the main page: the world root, the camera rig with the run camera (which carries
// the page component, so the menu's play transition reaches StartMainGame), the light, and
// the menu, target and in-run canvases, and binds the shared references of the record.
#pragma once
#include <string>

namespace zs {
class Engine;
class GameObject;
} // namespace zs
class PageMainGame;

struct MainPageScene {
    zs::GameObject* world = nullptr;      // Modules::containMainGame: heroes live under it
    zs::GameObject* cameraRig = nullptr;
    zs::GameObject* mainCamera = nullptr;
    zs::GameObject* canvas = nullptr;     // the main page's interface
    zs::GameObject* touchArea = nullptr;  // the swipe surface of a run
    zs::GameObject* playArea = nullptr;   // the menu's tap-to-play area
    PageMainGame* page = nullptr;
};

MainPageScene BuildMainPageScene(zs::Engine& engine);

// The models of every character (Modules::listHeroUse), kept hidden under one holder; a run
// copies the selected one. Returns how many were made.
int BuildCharacterModels(zs::Engine& engine);
