// Small builders for the pages: every screen is made in code from the engine's UI model,
// so these keep page code about layout and behaviour, not component plumbing.
// Positions are in the canvas's reference units (480 x 800), relative to the parent's
// anchor point (the centre unless `anchor` says otherwise).
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace zs {
class GameObject;
class Engine;
} // namespace zs

namespace ui {
zs::GameObject* Canvas(zs::Engine& e, const std::string& name, int sortOrder);
zs::GameObject* Rect(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size,
                     zs::Vec2 anchor = {0.5f, 0.5f});
zs::GameObject* Stretch(zs::GameObject* parent, const std::string& name);
zs::GameObject* Panel(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size,
                      zs::Color color, float radius = 12.0f);
zs::GameObject* Image(zs::GameObject* parent, const std::string& name, const std::string& icon, zs::Vec2 pos,
                      zs::Vec2 size, zs::Color color = zs::Color::White());
zs::GameObject* Text(zs::GameObject* parent, const std::string& name, const std::string& text, zs::Vec2 pos,
                     zs::Vec2 size, float fontSize, zs::Color color = zs::Color::White(),
                     zs::TextAlign align = zs::TextAlign::Center);
zs::GameObject* Button(zs::GameObject* parent, const std::string& name, const std::string& label, zs::Vec2 pos,
                       zs::Vec2 size, zs::Color color, std::function<void()> onClick, float fontSize = 26.0f);
zs::GameObject* TouchArea(zs::GameObject* parent, const std::string& name);

zs::UiText* TextOf(zs::GameObject* obj);     // the object's text, or its child "Text"'s
zs::UiButton* ButtonOf(zs::GameObject* obj);
void SetText(zs::GameObject* obj, const std::string& text);
} // namespace ui
