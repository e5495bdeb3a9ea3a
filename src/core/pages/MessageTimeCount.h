// The resume countdown after a pause: a copy of the countdown effect shows 3, 2, 1 while
// game time stays frozen; its clip runs on real time and each of its ticks calls
// UpdateValueCount. At 0 the game runs again.
#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class UpdateCountTime : public zs::Cloneable<UpdateCountTime> {
public:
    zs::GameObject* parentMe = nullptr; // the countdown panel, hidden at the end
    int timeBegin = 3;                  // remaining count
    zs::UiText* myText = nullptr;

    // One tick of the effect's clip.
    void UpdateValueCount();
    bool counting() const { return timeBegin > 0; }

    void Update(float dt) override;
    bool Call(std::string_view method) override;
    void Remap(const zs::ObjectMap& map) override;
};

class MessageTimeCount : public zs::Component {
public:
    zs::GameObject* effectTimeShow = nullptr; // the effect template (inactive)
    zs::Vec2 pointShow{0, 40};
    int numberBegin = 3;
    zs::UiText* textStartIn = nullptr;

    // Builds the countdown panel (hidden) under `parent`, with its effect template.
    static zs::GameObject* Build(zs::GameObject* parent);
    // Places a running copy of the effect on the panel; returns it.
    UpdateCountTime* StartCount();
    // A countdown is on screen.
    bool Running() const;
};
