// World transforms as the physics reads them: a 3x3 linear part and a translation carried up
// an object's parents from the object itself (the order every shape's sums are done in).
#pragma once
#include "engine/Simd.h"
#include "engine/physics/Physics.h"

namespace zs {
class GameObject;
namespace phys {
// World transform of an object as a 3x3 linear part (its columns) and a translation, four
// lanes each (the fourth unused), so the sums run four at a time; each lane does the sums
// glm's mat3 does, in its order.
struct Affine {
    simd::F4 c0{1, 0, 0, 0}, c1{0, 1, 0, 0}, c2{0, 0, 1, 0};
    simd::F4 t{0, 0, 0, 0};
    simd::F4 Apply(simd::F4 p) const { return simd::Mul3(c0, c1, c2, p) + t; }
    glm::mat3 m() const { return glm::mat3(simd::ToVec3(c0), simd::ToVec3(c1), simd::ToVec3(c2)); }
};
Affine LocalAffine(const GameObject* o);
Affine WorldAffine(const GameObject* o);
Bounds BoxBounds(const Affine& a, const Vec3& center, const Vec3& size);
// Half extents in the world of a box of `size` under a's linear part.
simd::F4 BoxHalfExtents(const Affine& a, const Vec3& size);
// A sphere's radius in the world: the radius times a's longest axis.
float SphereRadius(const Affine& a, float radius);
void SphereWorld(const Affine& a, const Vec3& center, float radius, Vec3& outCenter, float& outRadius);

// WorldAffine(o) kept between readings. Its linear part is a product of the angles and
// scales up the chain alone, so while the chain holds the same objects with the same angles
// and scales (bit for bit) only the translation is carried up again, with each object's
// kept 3x3 part: a track block slides every step but never turns. The same bits as
// WorldAffine(o).
class LinearMemo {
public:
    // `kept`, when given, says whether the linear part is the one of the last reading (the
    // same objects with the same angles and scales: the same bits).
    Affine World(const GameObject* o, bool* kept = nullptr);

private:
    static constexpr int kLevels = 5; // longer chains are composed in full every time
    struct Level {
        const GameObject* object = nullptr;
        float key[6] = {}; // angles, scale
        simd::F4 c0{}, c1{}, c2{};
    };
    Level levels_[kLevels];
    int depth_ = 0; // levels kept; 0: nothing kept
    simd::F4 m0{}, m1{}, m2{}; // the world linear part they give
};

// The world bounds of a box or sphere collider under its object's world transform (the same
// bits as bounds() when `world` is WorldAffine of the collider's object).
Bounds ColliderBounds(const Collider* c, const Affine& world);
} // namespace phys
} // namespace zs
