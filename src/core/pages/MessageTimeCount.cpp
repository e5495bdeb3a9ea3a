/*
 * Brings the player back into the run after a pause. Build makes a hidden panel with an inactive
 * effect template; StartCount clones that template onto the panel, and the clone's clip calls
 * UpdateValueCount by name once per second of real time. While the count is above zero the clone
 * holds the time scale at 0; the tick that reaches zero sets it to 1, hides the panel and destroys
 * the clone. StartCount activates the clone only, so the panel has to be activated by its caller.
 */
#include "core/pages/MessageTimeCount.h"

#include <string>

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageTexts.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {
// One second per number: ticks at 1, 2 and 3 s of real time.
constexpr float kTick = 1.0f;
} // namespace

void UpdateCountTime::UpdateValueCount() {
    // A tick that arrives after zero is ignored, so the closing steps run only once.
    if (timeBegin <= 0) return;
    --timeBegin;
    if (myText) myText->text = std::to_string(timeBegin);
    if (timeBegin > 0) return;
    engine().time.timeScale = 1.0f;
    if (parentMe) parentMe->SetActive(false);
    engine().Destroy(gameObject());
}

void UpdateCountTime::Update(float /*dt*/) {
    // The run stays frozen until the count is over, whatever restored the time meanwhile.
    if (counting()) engine().time.timeScale = 0.0f;
}

bool UpdateCountTime::Call(std::string_view method) {
    if (method == "UpdateValueCount") {
        UpdateValueCount();
        return true;
    }
    return false;
}

// Points the clone at its own objects, so it writes to its own number and not to the template's.
void UpdateCountTime::Remap(const zs::ObjectMap& map) {
    parentMe = map.Map(parentMe);
    myText = map.MapComponent(myText);
}

zs::GameObject* MessageTimeCount::Build(zs::GameObject* parent) {
    zs::GameObject* panel = ui::Stretch(parent, "CountTimeResume");
    auto* me = panel->AddComponent<MessageTimeCount>();
    me->textStartIn = ui::TextOf(ui::Text(panel, "TextStartIn", Tr(AllLanguages::playStartIn), {0, 150}, {300, 50}, 32));
    me->textStartIn->outline = true;

    zs::GameObject* fx = ui::Rect(panel, "EffectCount", {0, 0}, {200, 200});
    ui::Image(fx, "Disc", "", {0, 0}, {170, 170}, {0, 0, 0, 0.45f})->GetComponent<zs::UiImage>()->cornerRadius = 85;
    zs::GameObject* number = ui::Text(fx, "Number", "3", {0, 0}, {180, 180}, 110, dialog::kGold);
    number->GetComponent<zs::UiText>()->outline = true;
    auto* count = fx->AddComponent<UpdateCountTime>();
    count->myText = number->GetComponent<zs::UiText>();
    auto* clip = fx->AddComponent<zs::ClipPlayer>();
    clip->useRealTime = true; // game time is frozen while it runs
    // The extra 0.01 s keeps the event at 3 s inside the clip. Starting from 3, the ticks show 2,
    // then 1, then reach 0 and end the count.
    clip->AddClip({"CountTime", 3 * kTick + 0.01f, false,
                   {{kTick, "UpdateValueCount"}, {2 * kTick, "UpdateValueCount"}, {3 * kTick, "UpdateValueCount"}}});
    fx->SetActive(false);
    me->effectTimeShow = fx;

    panel->SetActive(false);
    return panel;
}

UpdateCountTime* MessageTimeCount::StartCount() {
    if (!effectTimeShow) return nullptr;
    if (textStartIn) textStartIn->text = Tr(AllLanguages::playStartIn);
    zs::GameObject* fx = engine().Instantiate(effectTimeShow, gameObject());
    fx->name = "EffectCountRun";
    if (auto* r = fx->GetComponent<zs::UiRect>()) r->anchoredPosition = pointShow;
    fx->SetActive(true);
    auto* count = fx->GetComponent<UpdateCountTime>();
    count->parentMe = gameObject();
    count->timeBegin = numberBegin;
    if (count->myText) count->myText->text = std::to_string(numberBegin);
    if (auto* clip = fx->GetComponent<zs::ClipPlayer>()) clip->Play("CountTime");
    return count;
}

bool MessageTimeCount::Running() const {
    // A finished copy can still be among the children, so being present is not enough: it must be
    // active, not destroyed and above zero.
    for (zs::GameObject* ch : gameObject()->children())
        if (auto* c = ch->GetComponent<UpdateCountTime>(); c && ch->activeSelf() && !ch->destroyed() && c->counting())
            return true;
    return false;
}
