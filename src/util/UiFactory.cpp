/*
 * Builds user interface objects out of engine components and hands back the object, so callers can
 * nest further ones under it. Canvas makes a root; Rect makes a child and is the base the other
 * builders add their components to. Each object is created through the engine, and the pointers
 * returned are plain ones.
 */
#include "util/UiFactory.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"

namespace ui {
zs::GameObject* Canvas(zs::Engine& e, const std::string& name, int sortOrder) {
    zs::GameObject* root = e.CreateObject(name);
    root->layer = zs::Layers::UI;
    auto* c = root->AddComponent<zs::UiCanvas>();
    c->sortOrder = sortOrder;
    auto* r = root->AddComponent<zs::UiRect>();
    r->stretch = true;
    return root;
}

// The engine is taken from the parent, so the parent must not be null. The same holds for the
// builders that go through here.
zs::GameObject* Rect(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size, zs::Vec2 anchor) {
    zs::GameObject* o = parent->engine().CreateObject(name, parent);
    o->layer = zs::Layers::UI;
    auto* r = o->AddComponent<zs::UiRect>();
    r->anchoredPosition = pos;
    r->size = size;
    r->anchor = anchor;
    return o;
}

zs::GameObject* Stretch(zs::GameObject* parent, const std::string& name) {
    zs::GameObject* o = Rect(parent, name, {0, 0}, {0, 0});
    o->GetComponent<zs::UiRect>()->stretch = true;
    return o;
}

zs::GameObject* Panel(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size, zs::Color color,
                      float radius) {
    zs::GameObject* o = Rect(parent, name, pos, size);
    auto* img = o->AddComponent<zs::UiImage>();
    img->color = color;
    img->cornerRadius = radius;
    // Set here but not in Image. Button relies on Panel for its background and so gets this flag
    // too.
    img->raycastTarget = true;
    return o;
}

zs::GameObject* Image(zs::GameObject* parent, const std::string& name, const std::string& icon, zs::Vec2 pos,
                      zs::Vec2 size, zs::Color color) {
    zs::GameObject* o = Rect(parent, name, pos, size);
    auto* img = o->AddComponent<zs::UiImage>();
    img->icon = icon;
    img->color = color;
    return o;
}

zs::GameObject* Text(zs::GameObject* parent, const std::string& name, const std::string& text, zs::Vec2 pos,
                     zs::Vec2 size, float fontSize, zs::Color color, zs::TextAlign align) {
    zs::GameObject* o = Rect(parent, name, pos, size);
    auto* t = o->AddComponent<zs::UiText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->align = align;
    return o;
}

zs::GameObject* Button(zs::GameObject* parent, const std::string& name, const std::string& label, zs::Vec2 pos,
                       zs::Vec2 size, zs::Color color, std::function<void()> onClick, float fontSize) {
    // The corner radius follows the height: a button 60 high gets 18.
    zs::GameObject* o = Panel(parent, name, pos, size, color, size.y * 0.3f);
    auto* b = o->AddComponent<zs::UiButton>();
    // An empty function is not registered, so a button can be made first and given its listener
    // later through ButtonOf.
    if (onClick) b->AddListener(std::move(onClick));
    if (!label.empty()) {
        // TextOf finds the label by this child name, so the two must change together.
        zs::GameObject* t = Text(o, "Text", label, {0, 0}, size, fontSize);
        t->GetComponent<zs::UiText>()->outline = true;
    }
    return o;
}

zs::GameObject* TouchArea(zs::GameObject* parent, const std::string& name) {
    zs::GameObject* o = Stretch(parent, name);
    o->AddComponent<zs::UiTouchArea>();
    return o;
}

zs::UiText* TextOf(zs::GameObject* obj) {
    if (!obj) return nullptr;
    // The object's own text wins over a child's, so this works for both a Text object and a
    // Button. The result is null when neither has one.
    if (auto* t = obj->GetComponent<zs::UiText>()) return t;
    if (auto* c = obj->Find("Text")) return c->GetComponent<zs::UiText>();
    return nullptr;
}

zs::UiButton* ButtonOf(zs::GameObject* obj) { return obj ? obj->GetComponent<zs::UiButton>() : nullptr; }

// Does nothing when the object is null or has no text, such as a button made with an empty label.
void SetText(zs::GameObject* obj, const std::string& text) {
    if (auto* t = TextOf(obj)) t->text = text;
}
} // namespace ui
