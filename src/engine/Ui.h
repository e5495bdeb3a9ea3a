// The UI model: rectangles laid out in a reference resolution, texts, images, buttons,
// sliders, toggles and full-screen touch areas. No drawing here: the renderer walks the
// canvases; the UiSystem turns pointer events into presses, clicks and drags.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class Engine;
struct InputEvent;

// Root of a UI tree. Reference resolution of the layouts; the canvas is scaled to the
// screen keeping its aspect (matched on width or height, whichever is tighter).
class UiCanvas final : public Cloneable<UiCanvas> {
public:
    Vec2 referenceSize{480, 800};
    int sortOrder = 0; // higher draws on top and gets the pointer first
};

// Placement: position of the pivot relative to the anchor point inside the parent rect.
class UiRect : public Cloneable<UiRect> {
public:
    Vec2 anchor{0.5f, 0.5f};   // point of the parent rect, 0..1
    Vec2 pivot{0.5f, 0.5f};    // point of this rect that sits at anchoredPosition
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
    bool stretch = false;      // fill the parent rect (size ignored)
    float alpha = 1.0f;        // multiplies into every child (fades)
    // Rectangle in canvas reference units: x, y of the lower-left corner, width, height.
    Vec4 CanvasRect() const;
    float EffectiveAlpha() const;
};

enum class FontSlot { A, B };
enum class TextAlign { Left, Center, Right };

class UiText final : public Cloneable<UiText> {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 28;
    FontSlot font = FontSlot::A;
    // A named face that overrides the slot (a row showing another language in its own
    // script); "" = the renderer's face for `font` in the current language.
    std::string fontName;
    bool outline = false;
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Center;
    bool rich = false; // <color=#rrggbb>..</color> markup
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class UiImage : public Cloneable<UiImage> {
public:
    std::string icon;          // procedural icon name ("coin", "key", ...); "" = plain panel
    Color color = Color::White();
    float fillAmount = 1.0f;
    FillMethod fill = FillMethod::None;
    float cornerRadius = 0.0f; // rounded panels and buttons
    bool raycastTarget = false; // blocks pointer events to what is below
};

class UiButton final : public Cloneable<UiButton> {
public:
    bool interactable = true;
    bool pressed = false; // drawn pressed while held
    void AddListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    void RemoveAllListeners() {
        onClick_.clear();
        cleared_ = true;
    }
    // What a release inside the button does: every listener bound when the click began runs
    // once, even if one of them rebinds the button; listeners added meanwhile run from the next.
    void Click();
    std::unique_ptr<Component> Clone() const override; // listeners are not copied

private:
    // In recycled room: a button made again in the middle of a run (the run's buy buttons)
    // binds its listener in the room a destroyed one left.
    RecycledVector<std::function<void()>> onClick_;
    RecycledVector<std::function<void()>> running_; // the listeners of the click under way
    bool clicking_ = false, cleared_ = false;
};

class UiSlider : public Cloneable<UiSlider> {
public:
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    std::function<void()> onRelease; // the pointer let go of it (a drag's end)
    void SetValue(float v, bool notify = true);
    std::unique_ptr<Component> Clone() const override;
};

class UiToggle : public Cloneable<UiToggle> {
public:
    bool isOn = false;
    bool interactable = true;
    std::function<void(bool)> onValueChanged;
    void SetIsOn(bool on, bool notify = true);
    std::unique_ptr<Component> Clone() const override;
};

// Full-screen (or any rect) press / drag / release area: the swipe surface of a run.
class UiTouchArea : public Cloneable<UiTouchArea> {
public:
    std::function<void(Vec2 screen)> onDown, onDrag, onUp;
    bool held = false;
    std::unique_ptr<Component> Clone() const override;
};

class UiSystem {
public:
    explicit UiSystem(Engine* engine = nullptr) : engine_(engine) {}
    // Screen pixels (y up) to the canvas's reference units, and back.
    Vec2 ScreenToCanvas(const UiCanvas& c, Vec2 screen) const;
    Vec2 CanvasToScreen(const UiCanvas& c, Vec2 canvas) const;
    float CanvasScale(const UiCanvas& c) const;
    // Centre of an element on the screen (what a bot taps).
    Vec2 ScreenCenter(const GameObject* element) const;
    void SetScreenSize(int w, int h) { width_ = w; height_ = h; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Called by the Engine for every input event of the frame, in order.
    void Dispatch(const InputEvent& e, const ChildList& roots);
    // Top-most interactable element under a screen point, or null.
    GameObject* HitTest(Vec2 screen, const ChildList& roots) const;

private:
    void SlideTo(UiSlider& slider, const GameObject& obj, Vec2 screen) const;
    Engine* engine_;
    int width_ = 540, height_ = 960;
    uint64_t pressedObject_ = 0;
    uint64_t touchObject_ = 0;
    mutable std::vector<std::pair<int, GameObject*>> hitCanvases_; // HitTest's scratch list
};
} // namespace zs
