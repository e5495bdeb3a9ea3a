/*
 * Lays out UI rectangles, finds the element under a screen point and turns pointer events into
 * calls on widgets. Placement is worked out from the object tree on each request, so a moved or
 * scaled panel takes effect at once. Hit tests, slider drags and element centres all compare that
 * placement with a pointer converted between screen pixels and canvas units. A press stores the id
 * of the object it landed on, and later moves and the release act on that object until the release
 * clears it.
 */
#include "engine/Ui.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace zs {
namespace {
// The search starts at the object itself; a null object gives null.
const UiCanvas* CanvasOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<UiCanvas>()) return c;
    return nullptr;
}
} // namespace

namespace {
// Where a rect sits: its layout rectangle in its parent's units (scale not applied), and
// the map from its own units to the canvas (every scale above and its own, each about
// its rect's pivot), so a scaled panel scales what is inside it too.
struct RectPlacement {
    Vec4 layout;       // x, y of the lower-left corner, width, height
    Vec2 scale{1, 1};  // canvas = local * scale + offset
    Vec2 offset{0, 0};
};

// Objects without a UiRect are passed over, so a grouping object between two rects adds neither
// its position nor its scale to the layout.
const UiRect* ParentRect(const GameObject* o) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<UiRect>()) return r;
    return nullptr;
}

// Recurses up to the outermost rect, then works back down. Nothing is cached, so the cost grows
// with the depth of the rect.
RectPlacement Place(const UiRect& r) {
    const GameObject* o = r.gameObject();
    RectPlacement parent;
    if (const UiRect* pr = ParentRect(o)) {
        parent = Place(*pr);
    } else {
        // Used as it stands only when no canvas is found at or above the object.
        parent.layout = Vec4(0, 0, 480, 800);
        for (const GameObject* a = o; a; a = a->parent())
            if (auto* c = a->GetComponent<UiCanvas>()) {
                parent.layout = Vec4(0, 0, c->referenceSize.x, c->referenceSize.y);
                break;
            }
    }
    RectPlacement me;
    Vec2 pivotPos;
    if (r.stretch) {
        me.layout = parent.layout;
        // A stretched rect ignores anchor, anchoredPosition and the object's local position, but
        // its pivot still matters as the centre of its scaling.
        pivotPos = Vec2(me.layout.x + me.layout.z * r.pivot.x, me.layout.y + me.layout.w * r.pivot.y);
    } else {
        const Vec2 anchorPt(parent.layout.x + parent.layout.z * r.anchor.x,
                            parent.layout.y + parent.layout.w * r.anchor.y);
        // In a 480x800 parent, anchor (0.5, 0.5) is the point (240, 400); anchoredPosition (0,
        // 100) puts the pivot at (240, 500), and a 100x100 rect with a centred pivot gets its
        // corner at (190, 450). The object's local position comes on top, so moving the object
        // shifts its rect.
        pivotPos = anchorPt + r.anchoredPosition + Vec2(o->localPosition.value());
        const Vec2 corner = pivotPos - r.pivot * r.size;
        me.layout = Vec4(corner.x, corner.y, r.size.x, r.size.y);
    }
    // Own scale about the pivot, then the parent's map.
    const Vec2 s(o->localScale.value());
    me.scale = parent.scale * s;
    // Keeps the pivot in place while scaling. With pivot x 240, scale 0.5 and an unscaled parent
    // the offset is 120, so edges 190 and 290 land on 215 and 265, still centred on 240.
    me.offset = parent.offset + parent.scale * (pivotPos - pivotPos * s);
    return me;
}
} // namespace

Vec4 UiRect::CanvasRect() const {
    const RectPlacement p = Place(*this);
    const Vec2 a = Vec2(p.layout.x, p.layout.y) * p.scale + p.offset;
    const Vec2 b = Vec2(p.layout.x + p.layout.z, p.layout.y + p.layout.w) * p.scale + p.offset;
    // A negative scale swaps the corners; sorting them keeps width and height from going negative.
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Vec4(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

float UiRect::EffectiveAlpha() const {
    float a = alpha;
    for (const GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<UiRect>()) a *= r->alpha;
    return a;
}

void UiButton::Click() {
    if (!interactable) return;
    if (clicking_) { // a listener clicking its own button: run a copy of what is bound now
        std::vector<std::function<void()>> listeners;
        // During a click the bound listeners sit in running_ and onClick_ holds only those added
        // since. Once cleared, the old ones no longer count for a nested click.
        if (!cleared_) listeners.assign(running_.begin(), running_.end());
        listeners.insert(listeners.end(), onClick_.begin(), onClick_.end());
        for (auto& fn : listeners)
            if (fn) fn();
        return;
    }
    // The bound listeners are swapped aside while they run, so one may clear or rebind the
    // button without destroying a function under way, and no copy of the list is made.
    running_.swap(onClick_);
    clicking_ = true;
    // RemoveAllListeners also sets this outside a click, so it is reset here to report only a
    // clear made by the listeners about to run.
    cleared_ = false;
    for (std::size_t i = 0; i < running_.size(); ++i)
        if (running_[i]) running_[i]();
    clicking_ = false;
    if (!cleared_) { // kept: the old listeners go back first, then any added during the click
        // If A and B ran and C was added meanwhile, the next click runs A, B, C. After a clear,
        // onClick_ already holds just C and is left alone.
        for (auto& fn : onClick_) running_.push_back(std::move(fn));
        onClick_.swap(running_);
    }
    running_.clear();
}
std::unique_ptr<Component> UiButton::Clone() const {
    auto c = std::make_unique<UiButton>();
    c->interactable = interactable;
    return c;
}

void UiSlider::SetValue(float v, bool notify) {
    v = std::clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    // An unchanged value is not reported: a whole-number slider dragged from 3.2 to 3.4 stays at 3
    // and stays silent.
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
    // Setting the state it already has calls no listener.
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

// The copy starts blank: neither the handlers nor the held state are carried over.
std::unique_ptr<Component> UiTouchArea::Clone() const { return std::make_unique<UiTouchArea>(); }

float UiSystem::CanvasScale(const UiCanvas& c) const {
    // The smaller ratio makes the whole reference area fit. A 480x800 canvas on a 540x960 screen
    // gets min(1.125, 1.2) = 1.125.
    return std::min(width_ / c.referenceSize.x, height_ / c.referenceSize.y);
}

Vec2 UiSystem::ScreenToCanvas(const UiCanvas& c, Vec2 screen) const {
    const float s = CanvasScale(c);
    // Centres the canvas in the space left over: at scale 1.125 a height of 800 covers 900 of 960
    // pixels, so the offset is 30 and canvas y 0 lies at pixel 30. Points in the margins map
    // outside the reference area.
    const Vec2 offset((width_ - c.referenceSize.x * s) * 0.5f, (height_ - c.referenceSize.y * s) * 0.5f);
    return (screen - offset) / s;
}

Vec2 UiSystem::CanvasToScreen(const UiCanvas& c, Vec2 canvas) const {
    const float s = CanvasScale(c);
    // Must stay the same offset as in ScreenToCanvas, or the two stop being inverses.
    const Vec2 offset((width_ - c.referenceSize.x * s) * 0.5f, (height_ - c.referenceSize.y * s) * 0.5f);
    return canvas * s + offset;
}

Vec2 UiSystem::ScreenCenter(const GameObject* element) const {
    const UiRect* r = element ? element->GetComponent<UiRect>() : nullptr;
    const UiCanvas* c = CanvasOf(element);
    // A null element, one without a rect and one outside a canvas all give (0, 0).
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
    // An inactive object hides its whole subtree from the pointer.
    if (!o->activeInHierarchy()) return;
    if (auto* r = o->GetComponent<UiRect>()) {
        // The interactable flag is not looked at, so a disabled button still catches the pointer
        // and shields what lies below it.
        const bool target = o->GetComponent<UiButton>() || o->GetComponent<UiSlider>() ||
                            o->GetComponent<UiToggle>() || o->GetComponent<UiTouchArea>() ||
                            (o->GetComponent<UiImage>() && o->GetComponent<UiImage>()->raycastTarget);
        if (target) {
            const Vec2 p = ui.ScreenToCanvas(canvas, screen);
            const Vec4 rc = r->CanvasRect();
            if (p.x >= rc.x && p.x <= rc.x + rc.z && p.y >= rc.y && p.y <= rc.y + rc.w) best = o;
        }
    }
    // Children are tried even when the parent was missed, since a child may reach outside its
    // parent's rect.
    for (auto* ch : o->children()) Collect(ch, canvas, ui, screen, best);
}
} // namespace

GameObject* UiSystem::HitTest(Vec2 screen, const ChildList& roots) const {
    // Highest sort order first, ties in root order; the list is a reused member, sorted by
    // insertion (a stable sort would take a scratch buffer from the heap every time).
    auto& canvases = hitCanvases_;
    canvases.clear();
    for (size_t i = 0; i < roots.size(); ++i)
        if (auto* c = roots[i]->GetComponent<UiCanvas>(); c && roots[i]->activeInHierarchy()) {
            // Moves forward past lower orders only: roots with orders 0, 5, 5 end up as 5, 5, 0,
            // the two fives in root order.
            auto at = canvases.end();
            while (at != canvases.begin() && (at - 1)->first < c->sortOrder) --at;
            canvases.insert(at, {c->sortOrder, roots[i]});
        }
    for (auto& [order, root] : canvases) {
        (void)order;
        GameObject* best = nullptr;
        Collect(root, *root->GetComponent<UiCanvas>(), *this, screen, best);
        // The first canvas with a hit ends the search, whatever lies in the canvases below.
        if (best) return best;
    }
    return nullptr;
}

// A slider follows the pointer along its width.
void UiSystem::SlideTo(UiSlider& slider, const GameObject& obj, Vec2 screen) const {
    const UiRect* r = obj.GetComponent<UiRect>();
    const UiCanvas* c = CanvasOf(&obj);
    if (!r || !c) return;
    const Vec4 rc = r->CanvasRect();
    // Guards the division by the width below.
    if (rc.z <= 0.0f) return;
    const Vec2 cp = ScreenToCanvas(*c, screen);
    // With a range of 0 to 10 and a rect at x 100, 200 wide, a pointer at canvas x 150 gives 0.25
    // and so 2.5. The clamp holds the value at an end when the pointer runs past it.
    slider.SetValue(slider.minValue + (slider.maxValue - slider.minValue) * std::clamp((cp.x - rc.x) / rc.z, 0.0f, 1.0f));
}

void UiSystem::Dispatch(const InputEvent& e, const ChildList& roots) {
    Engine& engine = engine_ ? *engine_ : Engine::Get();
    const Vec2 p(e.x, e.y);
    switch (e.type) {
    case InputEvent::Type::Resize: SetScreenSize(ClampScreenSize(e.x), ClampScreenSize(e.y)); break;
    case InputEvent::Type::PointerDown: {
        GameObject* hit = HitTest(p, roots);
        // 0 means nothing is held. One press sets at most one of the two ids.
        pressedObject_ = touchObject_ = 0;
        if (!hit) break;
        // An object with several of these components acts as the first kind matched here. A plain
        // raycast image matches none and simply swallows the press.
        if (auto* b = hit->GetComponent<UiButton>()) {
            if (b->interactable) {
                b->pressed = true;
                // An id is kept instead of a pointer, because the object may be gone by the next
                // event; each later event looks it up again and copes with null.
                pressedObject_ = hit->id();
            }
        } else if (auto* t = hit->GetComponent<UiTouchArea>()) {
            t->held = true;
            touchObject_ = hit->id();
            if (t->onDown) t->onDown(p);
        } else if (auto* s = hit->GetComponent<UiSlider>()) {
            pressedObject_ = hit->id();
            if (s->interactable) {
                SlideTo(*s, *hit, p);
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
            // Checked again on each move, so a slider disabled or hidden during the drag stops
            // following.
            if (sl && sl->interactable && s->activeInHierarchy()) {
                SlideTo(*sl, *s, p);
            }
        }
        break;
    }
    case InputEvent::Type::PointerUp: {
        if (GameObject* t = engine.FindById(touchObject_)) {
            auto* area = t->GetComponent<UiTouchArea>();
            if (area) {
                // Released even when the area has become inactive, unlike drags, and wherever the
                // pointer is.
                area->held = false;
                if (area->onUp) area->onUp(p);
            }
        }
        if (GameObject* o = engine.FindById(pressedObject_)) {
            GameObject* hit = HitTest(p, roots);
            if (auto* b = o->GetComponent<UiButton>()) {
                b->pressed = false;
                // Sliding off before letting go cancels the click. Click itself checks
                // interactable, so a button disabled while held does nothing.
                if (hit == o && o->activeInHierarchy()) b->Click();
            } else if (auto* sl = o->GetComponent<UiSlider>()) {
                if (sl->onRelease) sl->onRelease();
            } else if (auto* tg = o->GetComponent<UiToggle>()) {
                // A toggle flips on release over itself, not on the press.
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
