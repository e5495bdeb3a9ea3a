// An object's local position, Euler angles and scale, as fields that note every write: a
// write through any of them (the whole vector, one axis, an index, compound assignment)
// that changes its bits marks that vector as changed, so what is derived from them (the
// local matrix, a world point carried up a parent chain) is checked with one flag rather
// than by comparing the nine values bit for bit. A write of the same bits marks nothing
// (-0 and +0 differ; a NaN equals itself). The three vectors lie end to end, 12 bytes each
// (readers copy or compare them as one run of words).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/Math.h"

namespace zs {
struct LocalFields;

// One of the three vectors; N is its place among them. Reads give the plain vector (a
// `const Vec3&`); writes go through members that mark the owner. Not copyable as itself
// (a copy would mark memory that is not an object's): `Vec3 v = o->localPosition`.
template <int N>
class LocalVec3 {
public:
    // One axis: reads as a float, and every write marks the vector's owner.
    template <int I>
    class Axis {
    public:
        Axis(const Axis&) = delete;
        operator float() const { return v_[I]; } // NOLINT: reads as the float it is
        Axis& operator=(const Axis& a) { return Set(a.v_[I]); }
        Axis& operator=(float f) { return Set(f); }
        Axis& operator+=(float f) { return Set(v_[I] + f); }
        Axis& operator-=(float f) { return Set(v_[I] - f); }
        Axis& operator*=(float f) { return Set(v_[I] * f); }
        Axis& operator/=(float f) { return Set(v_[I] / f); }

    private:
        Axis& Set(float f) {
            if (std::memcmp(&v_[I], &f, sizeof f) != 0) {
                v_[I] = f;
                reinterpret_cast<LocalVec3*>(this)->Touch();
            }
            return *this;
        }
        float v_[3];
    };
    // An axis picked by index at run time (`v[i] = ...`).
    class IndexRef {
    public:
        operator float() const { return v_.value_[i_]; } // NOLINT
        IndexRef& operator=(float f) { return Set(f); }
        IndexRef& operator=(const IndexRef& r) { return Set(static_cast<float>(r)); }
        IndexRef& operator+=(float f) { return Set(v_.value_[i_] + f); }
        IndexRef& operator-=(float f) { return Set(v_.value_[i_] - f); }
        IndexRef& operator*=(float f) { return Set(v_.value_[i_] * f); }
        IndexRef& operator/=(float f) { return Set(v_.value_[i_] / f); }

    private:
        friend class LocalVec3;
        IndexRef(LocalVec3& v, int i) : v_(v), i_(i) {}
        IndexRef& Set(float f) {
            float& at = v_.value_[i_];
            if (std::memcmp(&at, &f, sizeof f) != 0) {
                at = f;
                v_.Touch();
            }
            return *this;
        }
        LocalVec3& v_;
        int i_;
    };

    explicit LocalVec3(const Vec3& v) : value_(v) {}
    LocalVec3(const LocalVec3&) = delete;
    LocalVec3& operator=(const LocalVec3& o) { return Set(o.value_); }
    LocalVec3& operator=(const Vec3& v) { return Set(v); }
    LocalVec3& operator+=(const Vec3& v) { return Set(value_ + v); }
    LocalVec3& operator-=(const Vec3& v) { return Set(value_ - v); }
    LocalVec3& operator*=(const Vec3& v) { return Set(value_ * v); }
    LocalVec3& operator*=(float f) { return Set(value_ * f); }
    LocalVec3& operator/=(float f) { return Set(value_ / f); }

    operator const Vec3&() const { return value_; } // NOLINT: reads as the vector it is
    // The plain vector, for templates that do not look through conversions (glm's functions).
    const Vec3& value() const { return value_; }
    float operator[](int i) const { return value_[i]; }
    IndexRef operator[](int i) { return IndexRef(*this, i); }

    // Arithmetic reads as the plain vector's.
    friend Vec3 operator+(const LocalVec3& a, const Vec3& b) { return a.value_ + b; }
    friend Vec3 operator-(const LocalVec3& a, const Vec3& b) { return a.value_ - b; }
    friend Vec3 operator*(const LocalVec3& a, const Vec3& b) { return a.value_ * b; }
    friend Vec3 operator+(const Vec3& a, const LocalVec3& b) { return a + b.value_; }
    friend Vec3 operator-(const Vec3& a, const LocalVec3& b) { return a - b.value_; }
    friend Vec3 operator*(const Vec3& a, const LocalVec3& b) { return a * b.value_; }
    friend Vec3 operator*(const LocalVec3& a, float f) { return a.value_ * f; }
    friend Vec3 operator*(float f, const LocalVec3& a) { return f * a.value_; }
    friend Vec3 operator/(const LocalVec3& a, float f) { return a.value_ / f; }
    friend Vec3 operator-(const LocalVec3& a) { return -a.value_; }
    template <int M>
    friend Vec3 operator+(const LocalVec3& a, const LocalVec3<M>& b) { return a.value_ + b.value(); }
    template <int M>
    friend Vec3 operator-(const LocalVec3& a, const LocalVec3<M>& b) { return a.value_ - b.value(); }
    friend bool operator==(const LocalVec3& a, const Vec3& b) { return a.value_ == b; }
    friend bool operator!=(const LocalVec3& a, const Vec3& b) { return a.value_ != b; }

    union {
        Vec3 value_;
        Axis<0> x;
        Axis<1> y;
        Axis<2> z;
    };

private:
    LocalVec3& Set(const Vec3& v) {
        if (std::memcmp(&value_, &v, sizeof v) != 0) {
            value_ = v;
            Touch();
        }
        return *this;
    }
    inline void Touch();
};

// The fields themselves, with the mark they share. GameObject derives from this.
struct LocalFields {
    LocalFields() : localPosition(Vec3(0.0f)), localEulerAngles(Vec3(0.0f)), localScale(Vec3(1.0f)) {}
    LocalFields(const LocalFields&) = delete;
    LocalFields& operator=(const LocalFields&) = delete;

    // Bit N is set by a write that changes vector N below (position, angles, scale);
    // cleared when what derives from them is rebuilt. All set at first: nothing is built yet.
    static constexpr uint8_t kAllChanged = 7;
    mutable uint8_t localChanged_ = kAllChanged;
    LocalVec3<0> localPosition;
    LocalVec3<1> localEulerAngles;
    LocalVec3<2> localScale;
};

template <int N>
inline void LocalVec3<N>::Touch() {
    static_assert(sizeof(LocalVec3) == sizeof(Vec3) && alignof(LocalVec3) == alignof(Vec3));
    constexpr std::size_t at = N == 0 ? offsetof(LocalFields, localPosition)
                               : N == 1 ? offsetof(LocalFields, localEulerAngles)
                                        : offsetof(LocalFields, localScale);
    reinterpret_cast<LocalFields*>(reinterpret_cast<char*>(this) - at)->localChanged_ |= uint8_t{1u << N};
}
} // namespace zs
