/*
 * Animates a score text step by step and makes the floating "+n" label. StartEffect works out the
 * change per step for number, colour and font size, and FixedUpdate adds it: first towards the
 * effect look, then back. Init must have stored the resting look before the first change, so both
 * Awake and StartEffect call it.
 */
#include "core/pages/EffectUpScore.h"

#include <cmath>
#include <string>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {
std::string Rounded(float v) { return std::to_string(std::lround(v)); }

// Adds k times b to a; k = -1 takes the same step back. Nothing is clamped here.
zs::Color Add(zs::Color a, zs::Color b, float k) {
    return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a + b.a * k};
}
} // namespace

zs::UiText* EffectUpScore::Text() const { return gameObject()->GetComponent<zs::UiText>(); }

void EffectUpScore::Awake() {
    if (Text()) Init();
}

// The text's own look is what the effect returns to.
void EffectUpScore::Init() {
    // The look is read once only: a later read could catch the text in mid-effect and keep the
    // enlarged size as its resting one.
    if (init_) return;
    init_ = true;
    timeHalfEffect = timeEffect / 2;
    if (auto* t = Text()) {
        oldColor = t->color;
        oldSize = t->fontSize;
    }
}

void EffectUpScore::StartEffect(float score) {
    Init();
    if (auto* t = Text()) { // a restart mid-effect goes back to the resting look first
        t->color = oldColor;
        t->fontSize = std::round(oldSize);
    }
    scoreNew = score;
    stepScore = timeEffect > 0 ? score / static_cast<float>(timeEffect) : score;
    // The divisor is at least 1, since a timeEffect of 0 or 1 halves to 0. With the defaults, half
    // is 5 and the font grows by 5 / 5 = 1 a step.
    const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
    stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                 (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate(float /*dt*/) {
    if (!mesEffect) return;
    zs::UiText* t = Text();
    scoreRun += stepScore;
    if (t) t->text = Rounded(scoreRun);
    // With a half of 5 there are five growing steps, one that turns round, five shrinking steps
    // and one that ends the effect.
    if (runTime < timeHalfEffect) {
        ++runTime;
        if (t) {
            const float sign = runUp ? 1.0f : -1.0f;
            t->color = Add(t->color, stepColor, sign);
            t->fontSize = std::round(t->fontSize + sign * stepSize);
        }
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        mesEffect = false;
        if (t) {
            // The exact target and resting look are written last, so no rounding error from the
            // added steps remains.
            t->text = Rounded(scoreNew);
            t->color = oldColor;
            t->fontSize = std::round(oldSize);
        }
    }
}

// ------------------------------------------------------------- floating "+n" text
void Modules::ShowPanelEffectAddPoint(int pointAdd, zs::Vec3 location, zs::GameObject* parent, float timeDestroy) {
    // Without a template nothing is shown. The copy is switched on explicitly, so the template
    // itself may stay hidden.
    if (!panelEffectAddPoint) return;
    zs::Engine& engine = panelEffectAddPoint->engine();
    zs::GameObject* copy = engine.Instantiate(panelEffectAddPoint, nullptr);
    copy->SetPosition(location);
    copy->localEulerAngles = zs::Vec3(0.0f);
    if (parent) copy->SetParent(parent, false);
    copy->SetActive(true);
    if (zs::GameObject* text = copy->FindDeep("TextXPoint"))
        if (auto* t = text->GetComponent<zs::UiText>()) t->text = "+" + std::to_string(pointAdd);
    // The copy removes itself; a holder component keeps the timed call on the copy.
    struct SelfDestroy : zs::Component {};
    auto* holder = copy->AddComponent<SelfDestroy>();
    holder->Invoke("DestroyEffect", timeDestroy, [copy, &engine] { engine.Destroy(copy); });
}
