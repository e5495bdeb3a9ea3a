// Builds every screen of a run's end in one go: the revive, first-win bonus and pause
// dialogs on a canvas of their own above the in-run interface, and the high-score and
// results pages as their own roots.
#pragma once

namespace zs {
class Engine;
class GameObject;
} // namespace zs

struct RunEndScreens {
    zs::GameObject* dialogCanvas = nullptr;
    zs::GameObject* mesSaveMeBox = nullptr;
    zs::GameObject* bonusFirstBox = nullptr;
    zs::GameObject* mesPauseGame = nullptr;
    zs::GameObject* containHighScore = nullptr;
    zs::GameObject* containAchievement = nullptr;
};

// Draw order of the dialog canvas: over the main page's interface, under the result pages.
constexpr int kRunDialogSortOrder = 15;

// Binds the Modules references as it goes; the main page keeps mesSaveMeBox and
// mesPauseGame in its own fields.
RunEndScreens BuildRunEndScreens(zs::Engine& engine);
