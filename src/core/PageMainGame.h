// The main page of the game. This header holds its swipe and keyboard input (the touch area
// of the in-run interface feeds InputButtonDown / Stay / Up); the run's own life (menu,
// intro, play, results) joins the same class in its own file.
#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class UiTouchArea;
}
class HeroController;

class PageMainGame : public zs::Component {
public:
    // The page on the main camera (one per game scene).
    inline static PageMainGame* Instance = nullptr;

    // ================= touch input =================
    // Thresholds in reference pixels of a 480 × 800 screen; origin* keep the configured ones.
    float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f;
    float originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;
    zs::Vec2 startPos{0.0f};
    zs::Vec2 oldTap{-1000.0f, -1000.0f}; // last single tap still waiting for a second; (-1000, -1000) none
    bool firstSwipe = false;             // a press is active and has not yet produced a move
    std::string oldSwipe;                // "", "up", "down", "left", "right"

    // Copies the configured thresholds, applies the sensitivity and binds the touch area.
    void SetupInput(zs::UiTouchArea* area);
    void BindTouchArea(zs::UiTouchArea* area);
    void InputButtonDown(zs::Vec2 p);
    void InputButtonStay(zs::Vec2 p);
    void InputButtonUp();
    void ResetDoubleTap();
    // Thresholds from a sensitivity 0…100 (Modules::UpdateValueSensitivity applies the saved one).
    void ApplySensitivity(int valueSensitivity);
    static int SensitivityShift(int valueSensitivity);
    // Keyboard arrows and the frozen-time rule; false while game time is frozen.
    bool UpdateInput();
    HeroController* Runner() const;

    // ================= run life (its own file) =================
    void ShowMissionsChallenge();
    void UpdateRun(float dt);
    bool CallRun(std::string_view method);

    // ================= engine callbacks =================
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update(float dt) override {
        if (UpdateInput()) UpdateRun(dt);
    }
    bool Call(std::string_view method) override { return CallInput(method) || CallRun(method); }

private:
    bool CallInput(std::string_view method);
};
