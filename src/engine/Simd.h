// Four floats in one register, for the transform sums the engine does most often. Each lane
// does exactly the scalar sums glm does (the same products, added in the same order), so the
// results are the same bits, four at a time. GCC and Clang vector extensions (no fused
// multiply-add: the build targets plain x86-64 / the platform's baseline).
#pragma once
#include <cstring>

#include "engine/Math.h"

namespace zs::simd {
using F4 = float __attribute__((vector_size(16)));

inline F4 Load(const Vec3& v) { return F4{v.x, v.y, v.z, 0.0f}; }
inline F4 Load(const Vec4& v) {
    F4 r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}
inline Vec3 ToVec3(F4 v) { return Vec3(v[0], v[1], v[2]); }

// glm's 3x3 matrix (columns c0, c1, c2) times a vector: c0 * v.x + c1 * v.y + c2 * v.z.
inline F4 Mul3(F4 c0, F4 c1, F4 c2, F4 v) { return c0 * v[0] + c1 * v[1] + c2 * v[2]; }
// glm's 4x4 matrix times a vector.
inline F4 Mul4(const Mat4& a, F4 v) {
    return Load(a[0]) * v[0] + Load(a[1]) * v[1] + Load(a[2]) * v[2] + Load(a[3]) * v[3];
}

// Whether the 24 bytes at a and b are the same bits: a 16-byte half and a last 8, no branch.
inline bool Same24(const void* a, const void* b) {
    using Half = unsigned long long __attribute__((vector_size(16)));
    Half x, y;
    unsigned long long u, w;
    std::memcpy(&x, a, 16);
    std::memcpy(&y, b, 16);
    std::memcpy(&u, static_cast<const char*>(a) + 16, 8);
    std::memcpy(&w, static_cast<const char*>(b) + 16, 8);
    const Half d = x ^ y;
    return (d[0] | d[1] | (u ^ w)) == 0;
}
} // namespace zs::simd
