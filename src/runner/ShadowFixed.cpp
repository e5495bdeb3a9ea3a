/*
 * Keeps a dark disc on the ground below an object. Each LateUpdate casts a ray straight down and
 * hands the hit, or null, to PlaceOnGround, which creates the disc from the template on first
 * need, then moves or hides it. The disc hangs under a scene container rather than under its
 * owner, so OnDestroy has to remove it explicitly.
 */
#include "runner/ShadowFixed.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace {
bool Shown(const zs::GameObject* root) { return root && root->activeInHierarchy(); }
} // namespace

void ShadowFixed::SetActiveShadow(bool value) {
    if (zs::GameObject* s = shadow()) s->SetActive(value);
}

void ShadowFixed::RemoveShadow() {
    if (zs::GameObject* s = shadow()) engine().Destroy(s);
    shadowShow.Reset();
}

bool ShadowFixed::FindGround(zs::RaycastHit& out) const {
    // Without a separate ray point, the ray starts at the object itself.
    const zs::GameObject* from = pointRaycast ? pointRaycast : gameObject();
    return engine().physics().Raycast(from->position(), zs::Vec3(0.0f, -1.0f, 0.0f), out, kRayLength, colliderAllow);
}

void ShadowFixed::PlaceOnGround(const zs::RaycastHit* ground) {
    zs::GameObject* s = shadow();
    if (!ground) {
        // With no ground in reach the disc is only hidden, and the next hit shows it again.
        if (s) s->SetActive(false);
        return;
    }
    hit = *ground;
    if (!s) {
        if (!fakeShadow) return; // no template: no shadow, nothing else changes
        // The high-score container takes the disc while it is shown; otherwise the main game's
        // does. The choice is made once, at creation.
        zs::GameObject* parent = Shown(Modules::containHighScore) ? Modules::containHighScore : Modules::containMainGame;
        s = engine().Instantiate(fakeShadow, parent);
        shadowShow = s;
    }
    if (!s->activeSelf()) s->SetActive(true);
    // Lifted by kLift so the disc does not lie in the ground's own surface; z is held at 0
    // whatever the hit says.
    s->SetPosition(zs::Vec3(ground->point.x, ground->point.y + kLift, 0.0f));
}

void ShadowFixed::LateUpdate(float) {
    if (!Shown(Modules::containMainGame) && !Shown(Modules::containHighScore)) return;
    if (Modules::statusGame == StatusGame::bonusEffect) {
        SetActiveShadow(false);
        return;
    }
    zs::RaycastHit ground;
    PlaceOnGround(FindGround(ground) ? &ground : nullptr);
}

void ShadowFixed::OnDestroy() { RemoveShadow(); }

zs::GameObject* ShadowFixed::CreateShadowTemplate(zs::Engine& engine, zs::GameObject* parent) {
    zs::GameObject* t = engine.CreateObject("FakeShadow", parent);
    auto* mesh = t->AddComponent<zs::MeshRenderer>();
    mesh->shape = zs::Shape::BlobShadow;
    // A little wider than the hero's body, so the disc shows round its feet from behind.
    mesh->size = zs::Vec3(2.4f, 1.0f, 2.4f);
    // Soft and unlit: a shadow must not brighten under the scene light.
    mesh->color = zs::Color(0.0f, 0.0f, 0.0f, 0.45f);
    mesh->unlit = true;
    // The template stays inactive; PlaceOnGround switches on the copies it makes.
    t->SetActive(false);
    return t;
}

std::unique_ptr<zs::Component> ShadowFixed::Clone() const {
    auto c = std::make_unique<ShadowFixed>();
    c->fakeShadow = fakeShadow;
    c->pointRaycast = pointRaycast;
    c->colliderAllow = colliderAllow;
    return c; // a copy makes its own shadow
}

// Clone copies both pointers unchanged; this passes them through the map of copied objects.
void ShadowFixed::Remap(const zs::ObjectMap& map) {
    fakeShadow = map.Map(fakeShadow);
    pointRaycast = map.Map(pointRaycast);
}
