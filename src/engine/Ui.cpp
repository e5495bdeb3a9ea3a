#include "engine/Ui.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace zs {
namespace {
const UiCanvas* CanvasOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<UiCanvas>()) return c;
    return nullptr;
}
} // namespace

Vec4 UiRect::CanvasRect() const {
    const GameObject* o = gameObject();
    Vec4 parentRect(0, 0, 480, 800);
    const GameObject* p = o->parent();
    const UiRect* pr = p ? p->GetComponent<UiRect>() : nullptr;
    if (pr) {
        parentRect = pr->CanvasRect();
    } else {
        for (const GameObject* a = o; a; a = a->parent())
            if (auto* c = a->GetComponent<UiCanvas>()) {
                parentRect = Vec4(0, 0, c->referenceSize.x, c->referenceSize.y);
                break;
            }
    }
    if (stretch) return parentRect;
    const Vec2 anchorPt(parentRect.x + parentRect.z * anchor.x, parentRect.y + parentRect.w * anchor.y);
    const Vec2 s = size * Vec2(o->localScale);
    const Vec2 corner = anchorPt + anchoredPosition + Vec2(o->localPosition) - pivot * s;
    return Vec4(corner.x, corner.y, s.x, s.y);
}

float UiRect::EffectiveAlpha() const {
    float a = alpha;
    for (const GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<UiRect>()) a *= r->alpha;
    return a;
}

void UiButton::Click() {
    if (!interactable) return;
    auto listeners = onClick; // a listener may rebind the button
    for (auto& fn : listeners)
        if (fn) fn();
}
std::unique_ptr<Component> UiButton::Clone() const {
    auto c = std::make_unique<UiButton>();
    c->interactable = interactable;
    return c;
}

void UiSlider::SetValue(float v, bool notify) {
    v = std::clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    if (notify && onValueChanged) onValueChanged(value);
}
std::unique_ptr<Component> UiSlider::Clone() const {
    auto c = std::make_unique<UiSlider>();
    c->minValue = minValue;
    c->maxValue = maxValue;
    c->value = value;
    c->wholeNumbers = wholeNumbers;
    c->interactable = interactable;
    return c;
}

void UiToggle::SetIsOn(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    if (notify && onValueChanged) onValueChanged(isOn);
}
std::unique_ptr<Component> UiToggle::Clone() const {
    auto c = std::make_unique<UiToggle>();
    c->isOn = isOn;
    c->interactable = interactable;
    return c;
}

std::unique_ptr<Component> UiTouchArea::Clone() const { return std::make_unique<UiTouchArea>(); }

float UiSystem::CanvasScale(const UiCanvas& c) const {
    return std::min(width_ / c.referenceSize.x, height_ / c.referenceSize.y);
}

Vec2 UiSystem::ScreenToCanvas(const UiCanvas& c, Vec2 screen) const {
    const float s = CanvasScale(c);
    const Vec2 offset((width_ - c.referenceSize.x * s) * 0.5f, (height_ - c.referenceSize.y * s) * 0.5f);
    return (screen - offset) / s;
}

Vec2 UiSystem::CanvasToScreen(const UiCanvas& c, Vec2 canvas) const {
    const float s = CanvasScale(c);
    const Vec2 offset((width_ - c.referenceSize.x * s) * 0.5f, (height_ - c.referenceSize.y * s) * 0.5f);
    return canvas * s + offset;
}

Vec2 UiSystem::ScreenCenter(const GameObject* element) const {
    const UiRect* r = element ? element->GetComponent<UiRect>() : nullptr;
    const UiCanvas* c = CanvasOf(element);
    if (!r || !c) return Vec2(0, 0);
    const Vec4 rc = r->CanvasRect();
    return CanvasToScreen(*c, Vec2(rc.x + rc.z * 0.5f, rc.y + rc.w * 0.5f));
}

namespace {
struct Hit {
    GameObject* obj = nullptr;
};

// Later in the tree draws on top: the last hit in depth-first order wins.
void Collect(GameObject* o, const UiCanvas& canvas, const UiSystem& ui, Vec2 screen, GameObject*& best) {
    if (!o->activeInHierarchy()) return;
    if (auto* r = o->GetComponent<UiRect>()) {
        const bool target = o->GetComponent<UiButton>() || o->GetComponent<UiSlider>() ||
                            o->GetComponent<UiToggle>() || o->GetComponent<UiTouchArea>() ||
                            (o->GetComponent<UiImage>() && o->GetComponent<UiImage>()->raycastTarget);
        if (target) {
            const Vec2 p = ui.ScreenToCanvas(canvas, screen);
            const Vec4 rc = r->CanvasRect();
            if (p.x >= rc.x && p.x <= rc.x + rc.z && p.y >= rc.y && p.y <= rc.y + rc.w) best = o;
        }
    }
    for (auto* ch : o->children()) Collect(ch, canvas, ui, screen, best);
}
} // namespace

GameObject* UiSystem::HitTest(Vec2 screen, const std::vector<GameObject*>& roots) const {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (size_t i = 0; i < roots.size(); ++i)
        if (auto* c = roots[i]->GetComponent<UiCanvas>(); c && roots[i]->activeInHierarchy())
            canvases.emplace_back(c->sortOrder, roots[i]);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [order, root] : canvases) {
        (void)order;
        GameObject* best = nullptr;
        Collect(root, *root->GetComponent<UiCanvas>(), *this, screen, best);
        if (best) return best;
    }
    return nullptr;
}

void UiSystem::Dispatch(const InputEvent& e, const std::vector<GameObject*>& roots) {
    Engine& engine = Engine::Get();
    const Vec2 p(e.x, e.y);
    switch (e.type) {
    case InputEvent::Type::Resize: SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y)); break;
    case InputEvent::Type::PointerDown: {
        GameObject* hit = HitTest(p, roots);
        pressedObject_ = touchObject_ = 0;
        if (!hit) break;
        if (auto* b = hit->GetComponent<UiButton>()) {
            if (b->interactable) {
                b->pressed = true;
                pressedObject_ = hit->id();
            }
        } else if (auto* t = hit->GetComponent<UiTouchArea>()) {
            t->held = true;
            touchObject_ = hit->id();
            if (t->onDown) t->onDown(p);
        } else if (auto* s = hit->GetComponent<UiSlider>()) {
            pressedObject_ = hit->id();
            if (s->interactable) {
                const Vec4 rc = hit->GetComponent<UiRect>()->CanvasRect();
                const UiCanvas* c = CanvasOf(hit);
                const Vec2 cp = ScreenToCanvas(*c, p);
                s->SetValue(s->minValue + (s->maxValue - s->minValue) * std::clamp((cp.x - rc.x) / rc.z, 0.0f, 1.0f));
            }
        } else if (auto* tg = hit->GetComponent<UiToggle>()) {
            pressedObject_ = hit->id();
            (void)tg;
        }
        break;
    }
    case InputEvent::Type::PointerMove: {
        if (GameObject* t = engine.FindById(touchObject_)) {
            auto* area = t->GetComponent<UiTouchArea>();
            if (area && area->onDrag && t->activeInHierarchy()) area->onDrag(p);
        }
        if (GameObject* s = engine.FindById(pressedObject_)) {
            auto* sl = s->GetComponent<UiSlider>();
            if (sl && sl->interactable && s->activeInHierarchy()) {
                const Vec4 rc = s->GetComponent<UiRect>()->CanvasRect();
                const Vec2 cp = ScreenToCanvas(*CanvasOf(s), p);
                sl->SetValue(sl->minValue + (sl->maxValue - sl->minValue) * std::clamp((cp.x - rc.x) / rc.z, 0.0f, 1.0f));
            }
        }
        break;
    }
    case InputEvent::Type::PointerUp: {
        if (GameObject* t = engine.FindById(touchObject_)) {
            auto* area = t->GetComponent<UiTouchArea>();
            if (area) {
                area->held = false;
                if (area->onUp) area->onUp(p);
            }
        }
        if (GameObject* o = engine.FindById(pressedObject_)) {
            GameObject* hit = HitTest(p, roots);
            if (auto* b = o->GetComponent<UiButton>()) {
                b->pressed = false;
                if (hit == o && o->activeInHierarchy()) b->Click();
            } else if (auto* tg = o->GetComponent<UiToggle>()) {
                if (hit == o && tg->interactable) tg->SetIsOn(!tg->isOn);
            }
        }
        pressedObject_ = touchObject_ = 0;
        break;
    }
    default: break;
    }
}
} // namespace zs
