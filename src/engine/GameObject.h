// Scene objects: a name, ordered children, a local transform (position, Euler degrees,
// scale), an active flag, a layer and components. Objects are owned by the Engine;
// parents hold plain pointers. Destroy is deferred to the end of the step.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/LocalFields.h"
#include "engine/Math.h"

namespace zs {
class Engine;

// Old object → copy, filled while a template is copied; components remap through it.
// Sorted pairs in room the engine keeps, so copying a template builds no map nodes.
class ObjectMap {
public:
    GameObject* Map(GameObject* original) const {
        if (!original) return nullptr;
        GameObject* copy = Find(objects_, static_cast<const GameObject*>(original));
        return copy ? copy : original;
    }
    template <typename T>
    T* MapComponent(T* original) const {
        if (!original) return nullptr;
        Component* copy = Find(components_, static_cast<const Component*>(original));
        return copy ? static_cast<T*>(copy) : original;
    }

    // --- filled by the engine: Add every pair, then Sort before the first lookup.
    void Clear() {
        objects_.clear();
        components_.clear();
    }
    void Add(const GameObject* original, GameObject* copy) { objects_.emplace_back(original, copy); }
    void Add(const Component* original, Component* copy) { components_.emplace_back(original, copy); }
    void Sort() {
        std::sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
        std::sort(components_.begin(), components_.end(),
                  [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    }

private:
    template <typename K, typename V>
    static V* Find(const std::vector<std::pair<const K*, V*>>& pairs, const K* key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const auto& p, const K* k) { return std::less<>()(p.first, k); });
        return (it != pairs.end() && it->first == key) ? it->second : nullptr;
    }
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

class GameObject : public LocalFields {
public:
    GameObject(Engine& engine, std::string name, uint64_t id);
    ~GameObject();
    // Storage handed on from destroyed ones of the same size (engine/Recycled.h).
    static void* operator new(std::size_t size) { return Recycled::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycled::Give(p, size); }
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    uint64_t id() const { return id_; }

    std::string name;
    std::string tag;
    int layer = 0;

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // Room for n children without growing (a pooled effect parked under it then costs nothing).
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local
    // values are kept.
    void SetParent(GameObject* p, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Direct child by name, or a path of names joined by '/'.
    GameObject* Find(const std::string& path) const;
    // Depth-first search of the descendants in child order: each child is checked by name,
    // then, if it has children, searched in turn before its next sibling is looked at (so a
    // grandchild under an earlier child wins over a later direct child).
    GameObject* FindDeep(std::string_view name) const; // a view: looking up a literal builds no text

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }

    // --- transform: localPosition, localEulerAngles, localScale (LocalFields) are the
    // stored values; every write to them marks what derives from them as stale.

    // Cached: rebuilt only when the local position, angles or scale have changed.
    const Mat4& LocalMatrix() const {
        RefreshLocal();
        return cachedLocal_;
    }
    // QuatFromEuler(localEulerAngles), cached the same way.
    const Quat& LocalRotation() const {
        RefreshLocal();
        return cachedRotation_;
    }
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 forward() const { return TransformDirection(Vec3(0, 0, 1)); }
    // Whether the local position, angles and scale are, bit for bit, the nine words of
    // `key` (in that order). The three vectors lie end to end (members of 12 bytes and
    // 4-byte alignment declared one after the other): two halves of 16 bytes and a last
    // word, with no branch between them.
    bool LocalIs(const uint32_t* key) const {
        static_assert(sizeof(Vec3) == 12 && alignof(Vec3) == 4);
        using Half = unsigned long long __attribute__((vector_size(16)));
        const char* v = reinterpret_cast<const char*>(&localPosition);
        Half a, b, k, l;
        std::memcpy(&a, v, 16);
        std::memcpy(&b, v + 16, 16);
        std::memcpy(&k, key, 16);
        std::memcpy(&l, key + 4, 16);
        uint32_t c;
        std::memcpy(&c, v + 32, 4);
        const Half d = (a ^ k) | (b ^ l);
        return (d[0] | d[1] | (c ^ key[8])) == 0;
    }

    // --- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const ComponentList& components() const { return components_; }
    Component* AttachComponent(std::unique_ptr<Component> c);

    // Calls Call(method) on every component of this object; true when one took it.
    bool SendMessage(std::string_view method);
    // Same on this object and every descendant, active or not, depth-first.
    bool BroadcastMessage(std::string_view method);
    // Every component of type T on this object, in the order they were added.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Walks up the parents; null when none carries a T.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // True when `ancestor` is this object or one of its parents.
    bool IsChildOf(const GameObject* ancestor) const;
    // Changes whenever an object joins or leaves this subtree, moves within it, or gains or
    // loses a component: what was gathered from the subtree is still right while it holds.
    uint64_t treeVersion() const { return treeVersion_; }

private:
    friend class Engine;
    void UpdateActiveInHierarchy(bool parentActive);
    void DetachFromParent();
    void TreeChanged(); // bumps treeVersion_ here and in every ancestor

    // The local matrix and rotation, rebuilt only after a write has changed a local value
    // (LocalFields marks it), so unmoved objects skip the trigonometry.
    void RefreshLocal() const {
        if (!LocalHolds()) RebuildLocal();
    }
    bool LocalHolds() const { return localChanged_ == 0; }
    void RebuildLocal() const;
    // When the local matrix was last rebuilt, on the engine's count of rebuilds (a write of
    // a local value or a new parent forces one): a level of the parent chain that is unmarked
    // and was not rebuilt since a reading is the one that reading used.
    mutable uint64_t rebuiltAt_ = 0;
    // position() keeps the point carried through the lowest `pointLevels_` levels of the
    // chain (this object, its parent, ...), those that stood still the last time a level
    // changed: a coin on a sliding block carries only the block's matrix and those above it.
    mutable uint64_t pointAt_ = 0; // the rebuild count when the point was kept; 0: none
    mutable float pointKept_[4] = {};
    mutable uint8_t pointLevels_ = 0;
    mutable Quat cachedRotation_{1, 0, 0, 0};
    mutable Mat4 cachedLocal_{1.0f};

    Engine& engine_;
    uint64_t id_;
    GameObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    uint64_t treeVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

// A reference that knows when its object is gone.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(GameObject* obj); // NOLINT: implicit on purpose
    GameObject* Get(Engine& engine) const;
    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { id_ = 0; engine_ = nullptr; }

private:
    uint64_t id_ = 0;
    Engine* engine_ = nullptr;
};
} // namespace zs
