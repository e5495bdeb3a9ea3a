// Swipes, double taps and arrow keys of the main page, turned into the runner's commands.
// One press gives at most one move; whether the runner can act on it is the runner's rule.
// No allocation per event: the direction strings are constants.
#include <cmath>

#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "core/pages/PageMainGame.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"

namespace {
constexpr float kDoubleTapRef = 10.0f; // reference pixels between the two taps of a double tap
constexpr float kDoubleTapWindow = 0.25f;
const zs::Vec2 kNoTap{-1000.0f, -1000.0f};
} // namespace

HeroController* PageMainGame::Runner() const {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

int PageMainGame::SensitivityShift(int valueSensitivity) {
    // Single precision, nearest with ties to even (integer settings never tie).
    const float f = (50.0f - static_cast<float>(valueSensitivity)) / 10.0f * 2.0f;
    return static_cast<int>(std::nearbyint(f));
}

void PageMainGame::ApplySensitivity(int valueSensitivity) {
    const float shift = static_cast<float>(SensitivityShift(valueSensitivity));
    minSwipeDistX = originSwipeDistX + shift;
    minSwipeDistY = originSwipeDistY + shift;
}

void Modules::UpdateValueSensitivity() {
    if (PageMainGame::Instance) PageMainGame::Instance->ApplySensitivity(valueSensitivity);
}

void PageMainGame::SetupInput(zs::UiTouchArea* area) {
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    ApplySensitivity(Modules::valueSensitivity);
    BindTouchArea(area);
}

void PageMainGame::BindTouchArea(zs::UiTouchArea* area) {
    if (!area) return;
    area->onDown = [this](zs::Vec2 p) { InputButtonDown(p); };
    area->onDrag = [this](zs::Vec2 p) { InputButtonStay(p); };
    area->onUp = [this](zs::Vec2) { InputButtonUp(); };
}

float PageMainGame::TapDistance() const {
    return static_cast<float>(engine().input().screenWidth()) / Modules::KTCScenes.x * kDoubleTapRef;
}

// A double tap is two presses close together in place and time that each stay within the tap
// distance: the ride starts as the second one is released. A press that became a swipe is no
// tap, so two quick swipes from one spot never ride.
void PageMainGame::InputButtonDown(zs::Vec2 p) {
    secondTap = glm::distance(oldTap, p) <= TapDistance();
    if (secondTap) {
        oldTap = kNoTap;
    } else {
        oldTap = p;
        // Earlier pending resets are left alone: each fires in turn.
        Invoke("ResetDoubleTap", kDoubleTapWindow);
    }
    startPos = p;
    firstSwipe = true;
    pressMoved = false;
}

void PageMainGame::InputButtonStay(zs::Vec2 p) {
    if (!pressMoved && glm::distance(startPos, p) > TapDistance()) {
        pressMoved = true;
        secondTap = false;
        oldTap = kNoTap;
    }
    if (!firstSwipe) return;
    const float width = static_cast<float>(engine().input().screenWidth());
    const float height = static_cast<float>(engine().input().screenHeight());
    const float dx = p.x - startPos.x;
    const float dy = p.y - startPos.y;
    HeroController* hero = Runner();
    const bool checkMoreMove = oldSwipe.empty(); // before oldSwipe is overwritten
    if (std::fabs(dx) > std::fabs(dy)) {
        if (!(std::fabs(dx) > minSwipeDistX * width / Modules::KTCScenes.x)) return;
        if (dx > 0) {
            oldSwipe = "right";
            if (hero) hero->MoveRight(checkMoreMove);
        } else {
            oldSwipe = "left";
            if (hero) hero->MoveLeft(checkMoreMove);
        }
    } else {
        if (!(std::fabs(dy) > minSwipeDistY * height / Modules::KTCScenes.y)) return;
        if (dy > 0) {
            oldSwipe = "up";
            if (hero) hero->MoveUp(checkMoreMove);
        } else {
            oldSwipe = "down";
            if (hero) hero->MoveDown(checkMoreMove);
        }
    }
    firstSwipe = false;
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
    if (secondTap && !pressMoved)
        if (HeroController* hero = Runner()) hero->UseSkis();
    secondTap = false;
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

bool PageMainGame::UpdateInput() {
    zs::Engine& e = engine();
    if (e.time.timeScale == 0.0f) {
        // A swipe begun before a pause must not complete after it.
        firstSwipe = false;
        oldSwipe.clear();
        return false;
    }
    // The controller was unplugged mid-run: the player cannot steer, so the run waits.
    if (e.input().GetKeyDown(zs::Key::Pause) && GameSettings::Get().pauseOnPadLoss) {
        ButtonPauseGameClick();
        return false;
    }
    HeroController* hero = Runner();
    struct KeyMove {
        zs::Key key;
        const char* dir;
        void (HeroController::*move)(bool);
    };
    static const KeyMove keys[] = {{zs::Key::Up, "up", &HeroController::MoveUp},
                                   {zs::Key::Down, "down", &HeroController::MoveDown},
                                   {zs::Key::Left, "left", &HeroController::MoveLeft},
                                   {zs::Key::Right, "right", &HeroController::MoveRight}};
    for (const auto& k : keys) {
        if (!e.input().GetKeyDown(k.key)) continue;
        const bool checkMoreMove = oldSwipe.empty();
        if (hero) (hero->*k.move)(checkMoreMove);
        oldSwipe = k.dir;
        firstSwipe = false;
    }
    return true;
}

bool PageMainGame::CallInput(std::string_view method) {
    if (method != "ResetDoubleTap") return false;
    ResetDoubleTap();
    return true;
}
