// Behaviour attached to a GameObject. Game components derive from Component and
// override the callbacks they need. Named operations (timed calls, clip events,
// messages) reach a component through Call(name): no reflection, just a switch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Recycled.h"

namespace zs {
class GameObject;
class Engine;
class Collider;
struct Collision;
struct Routine;
class ObjectMap;

using RoutineId = uint64_t;

class Component {
public:
    virtual ~Component() = default;
    // Storage handed on from destroyed ones of the same size (engine/Recycled.h).
    static void* operator new(std::size_t size) { return Recycled::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycled::Give(p, size); }

    GameObject* gameObject() const { return owner_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    // Destroyed, or on an object that is: gone at the end of the frame, called no more.
    bool destroyed() const;
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Life cycle. Awake runs once when the component is added (or copied); Start once
    // before its first Update; OnEnable / OnDisable follow the object's activity.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The do-nothing defaults mark the component, so the engine stops visiting it for that
    // step (a mesh or a collider is then never walked over again).
    virtual void Update(float /*dt*/) { lacks_ |= kLacksUpdate; }
    virtual void FixedUpdate(float /*dt*/) { lacks_ |= kLacksFixed; }
    virtual void LateUpdate(float /*dt*/) { lacks_ |= kLacksLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications, in the fixed step.
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Named operations: return true when `method` names one of this component's.
    virtual bool Call(std::string_view /*method*/) { return false; }

    // Copying templates: a component that can be copied returns a copy of itself;
    // Remap then redirects its references into the copied hierarchy.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual void Remap(const ObjectMap& /*map*/) {}

    // Timed calls by name, in game time. Invoke(name, delay) runs Call(name);
    // the overload with a function runs that function under the name.
    void Invoke(std::string_view method, float delay);
    void Invoke(std::string_view method, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view method, float first, float every);
    void InvokeRepeating(std::string_view method, float first, float every, std::function<void()> fn);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Step-wise routines owned by this component.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    // Bits per step (fixed, update, late): which do-nothing default ran, and which of the
    // engine's runnable lists hold the component.
    static constexpr uint8_t kLacksFixed = 1, kLacksUpdate = 2, kLacksLate = 4;
    GameObject* owner_ = nullptr;
    uint64_t order_ = 0; // registration order, the order the steps visit components in
    uint8_t lacks_ = 0;
    uint8_t listed_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
};

// Helper for components whose copy constructor is a correct copy.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// dynamic_cast<T*>(c) for a component, remembered per most-derived type: for one type the
// answer never changes (a T at a fixed offset from the component, or none), so a lookup by
// type replaces walking the class tree, which compares type names on every miss. A T itself
// needs no table; other types are remembered, a few per T and thread (the oldest goes when
// more come). A final T is a component of that very type or none: one comparison.
template <typename T>
T* ComponentCast(Component* c) {
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) {
        if (type == &typeid(T)) return static_cast<T*>(c);
        if constexpr (std::is_final_v<std::remove_cv_t<T>>) return nullptr;
    }
    constexpr size_t kTypes = 16;
    struct Memo {
        const std::type_info* type[kTypes];
        std::ptrdiff_t offset[kTypes];
        size_t next;
    };
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    static thread_local Memo memo;
    size_t i = 0;
    while (i < kTypes && memo.type[i] != type) ++i;
    if (i == kTypes) {
        T* t = dynamic_cast<T*>(c);
        i = memo.next;
        memo.next = (memo.next + 1) % kTypes;
        memo.type[i] = type;
        memo.offset[i] = t ? static_cast<const char*>(static_cast<const void*>(t)) - reinterpret_cast<const char*>(c) : kNotA;
    }
    if (memo.offset[i] == kNotA) return nullptr;
    return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + memo.offset[i]));
}

// An object's children and components live in recycled room (engine/Recycled.h).
using ChildList = std::vector<GameObject*, RecycledAllocator<GameObject*>>;
using ComponentList = std::vector<std::unique_ptr<Component>, RecycledAllocator<std::unique_ptr<Component>>>;
} // namespace zs
