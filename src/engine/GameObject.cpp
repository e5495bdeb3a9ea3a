#include "engine/GameObject.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Simd.h"

namespace zs {
GameObject::GameObject(Engine& engine, std::string n, uint64_t id) : name(std::move(n)), engine_(engine), id_(id) {}

GameObject::~GameObject() = default;

void GameObject::TreeChanged() {
    for (GameObject* o = this; o; o = o->parent_) ++o->treeVersion_;
}

void GameObject::DetachFromParent() {
    if (parent_) {
        parent_->TreeChanged();
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        auto& roots = engine_.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = nullptr;
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    for (GameObject* a = p; a; a = a->parent_) ZS_ASSERT(a != this, "SetParent would make a cycle");
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = p;
    localChanged_ |= 1u; // a point kept through the old parents is stale
    if (p) {
        p->children_.push_back(this);
        p->TreeChanged();
    } else {
        engine_.roots_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
        for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
    }
    UpdateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : engine_.roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return static_cast<int>(it - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& sib = parent_ ? parent_->children_ : engine_.roots_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    if (parent_) parent_->TreeChanged();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

GameObject* GameObject::FindDeep(std::string_view n) const {
    for (auto* c : children_) {
        if (c->name == n) return c;
        if (!c->children_.empty())
            if (auto* hit = c->FindDeep(n)) return hit;
    }
    return nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // Callbacks may add components or children while this runs: walk by index, never by
    // iterators into vectors that can grow.
    const bool now = parentActive && activeSelf_ && !destroyed_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    auto notify = [this](bool active) {
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->enabled_) engine_.OnComponentActive(components_[i].get(), active);
    };
    // Self first when turning on, children first when turning off (as callbacks expect).
    // A subtree whose parent state did not change has nothing to change either: a switched
    // off pool's thousands of idle pieces are not walked when its root is hidden.
    if (!changed) return;
    if (now) notify(true);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
    if (!now) notify(false);
}

void GameObject::RebuildLocal() const {
    // Angles not written since the last rebuild give the same rotation.
    if (localChanged_ & 2u) cachedRotation_ = QuatFromEuler(localEulerAngles);
    Mat4 m = glm::translate(Mat4(1.0f), localPosition.value());
    m = m * glm::mat4_cast(cachedRotation_);
    cachedLocal_ = glm::scale(m, localScale.value());
    localChanged_ = 0;
    rebuiltAt_ = ++engine_.localRebuilds_;
}

Mat4 GameObject::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Mat4 GameObject::WorldToLocal() const {
    // A few bits of the address, mixed (objects lie a fixed stride apart).
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)) * 0x9E3779B97F4A7C15ull;
    Engine::WorldInverse& kept = engine_.worldInverses_[mixed >> (64 - Engine::kWorldInverseBits)];
    if (kept.object == this) {
        const GameObject* o = this;
        while (o && o->LocalHolds() && o->rebuiltAt_ <= kept.at) o = o->parent_;
        if (!o) return kept.inverse;
    }
    kept.inverse = glm::inverse(LocalToWorld());
    kept.object = this;
    kept.at = engine_.localRebuilds_;
    return kept.inverse;
}

// The translation column of LocalToWorld, carried up the parents one column at a time
// (the same sums, in the same order, as the full matrix products). The point carried
// through the lowest levels is kept while those levels hold their values and have not been
// rebuilt since: it is the very vector those sums gave, so carrying it on gives the same bits.
Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    const uint64_t kept = pointAt_;
    const int keptLevels = pointLevels_;
    simd::F4 v;
    if (kept != 0 && keptLevels > 0) {
        const GameObject* o = this;
        int level = 0;
        while (level < keptLevels && o->LocalHolds() && o->rebuiltAt_ <= kept) {
            o = o->parent_;
            ++level;
        }
        if (level == keptLevels) {
            std::memcpy(&v, pointKept_, sizeof v);
            for (; o; o = o->parent_) v = simd::Mul4(o->LocalMatrix(), v);
            return simd::ToVec3(v);
        }
    }
    // Carried in full. What is kept now is the point below the lowest level that changed
    // since the last reading (all of them when none did): the levels that stood still.
    int keep = 0;
    for (const GameObject* o = this; o && o->LocalHolds() && o->rebuiltAt_ <= kept; o = o->parent_) ++keep;
    v = simd::Load(LocalMatrix()[3]);
    int level = 1;
    for (const GameObject* p = parent_; p; p = p->parent_, ++level) {
        if (level == keep) std::memcpy(pointKept_, &v, sizeof v);
        v = simd::Mul4(p->LocalMatrix(), v);
    }
    if (level == keep) std::memcpy(pointKept_, &v, sizeof v);
    pointLevels_ = static_cast<uint8_t>(keep > 255 ? 0 : keep);
    pointAt_ = engine_.localRebuilds_;
    return simd::ToVec3(v);
}

void GameObject::SetPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    localPosition = Vec3(parent_->WorldToLocal() * Vec4(world, 1.0f));
}

Quat GameObject::rotation() const {
    RefreshLocal();
    Quat q = cachedRotation_;
    for (const GameObject* p = parent_; p; p = p->parent_) {
        p->RefreshLocal();
        q = p->cachedRotation_ * q;
    }
    return q;
}

void GameObject::SetRotation(const Quat& world) {
    const Quat parentRot = parent_ ? parent_->rotation() : Quat(1, 0, 0, 0);
    localEulerAngles = EulerFromQuat(glm::inverse(parentRot) * world);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

bool GameObject::BroadcastMessage(std::string_view method) {
    bool any = SendMessage(method);
    for (size_t i = 0; i < children_.size(); ++i) any = children_[i]->BroadcastMessage(method) || any;
    return any;
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_) s *= p->localScale.value();
    return s;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 GameObject::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
Vec3 GameObject::TransformDirection(const Vec3& local) const { return rotation() * local; }

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    TreeChanged();
    engine_.RegisterComponent(raw);
    raw->Awake();
    if (activeInHierarchy_ && raw->enabled_) engine_.OnComponentActive(raw, true);
    engine_.Relist(raw);
    return raw;
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (c->Call(method)) any = true;
    }
    return any;
}

ObjectHandle::ObjectHandle(GameObject* obj) {
    if (obj) {
        id_ = obj->id();
        engine_ = &obj->engine();
    }
}

GameObject* ObjectHandle::Get(Engine& engine) const {
    if (!id_) return nullptr;
    GameObject* o = engine.FindById(id_);
    return (o && !o->destroyed()) ? o : nullptr;
}

GameObject* ObjectHandle::Get() const { return engine_ ? Get(*engine_) : nullptr; }
} // namespace zs
