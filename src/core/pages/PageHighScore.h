// The new-high-score page: the new best counts up while the hero walks in; a tap, or three
// seconds, go on to the mystery boxes or the results.
#pragma once
#include <string_view>

#include "core/pages/MessageHooks.h"
#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
} // namespace zs

class PageHighScore : public zs::Component {
public:
    zs::UiText* textHighScore = nullptr; // carries an EffectUpScore
    zs::Vec3 pointBeginHero{-5.0f, -3.6f, 9.0f};
    zs::Vec3 pointShowHero{0.0f, -3.6f, 9.0f};
    zs::Vec3 angleBeginHero{0.0f, 90.0f, 0.0f};
    zs::Vec3 pointScaleHero{1.0f, 1.0f, 1.0f};
    float speedMove = 3.0f;
    zs::GameObject* myHero = nullptr;
    zs::GameObject* heroHolder = nullptr; // parent of myHero under the page root
    zs::RoutineId cor = 0;
    zs::UiText *textTitleHighScore = nullptr, *textTapToContinue = nullptr;

    // Builds the page root (hidden), binds Modules::containHighScore; the component sits
    // on the root's child "MainCamera".
    static zs::GameObject* Build(zs::Engine& engine);
    static PageHighScore* Find(); // on Modules::containHighScore

    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
    LanguageSubscription languageSubscription; // texts follow language changes

private:
    bool startedThisVisit_ = false;
};

namespace pagehero {
// A model of the hero in use under `parent` (the hero's own through the hooks, or a plain
// stand-in shape while no hero models are wired).
zs::GameObject* Create(zs::GameObject* parent, PageHeroPose pose);
// Removes a page model (its shadow first); null is fine.
void Destroy(zs::GameObject*& model);
} // namespace pagehero
