// Builds every screen of a run's end in one go: the revive, first-win bonus and pause
// dialogs under the in-run canvas, and the high-score and results pages as their own roots.
#pragma once

namespace zs {
class Engine;
class GameObject;
} // namespace zs

struct RunEndScreens {
    zs::GameObject* mesSaveMeBox = nullptr;
    zs::GameObject* bonusFirstBox = nullptr;
    zs::GameObject* mesPauseGame = nullptr;
    zs::GameObject* containHighScore = nullptr;
    zs::GameObject* containAchievement = nullptr;
};

// Binds the Modules references as it goes; the main page keeps mesSaveMeBox and
// mesPauseGame in its own fields.
RunEndScreens BuildRunEndScreens(zs::Engine& engine, zs::GameObject* inRunCanvas);
