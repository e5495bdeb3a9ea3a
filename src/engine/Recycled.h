// Storage for the objects and components the game makes and destroys all run long (a
// power-up's model and timer panel, a coin's pull toward the magnet): a block freed by one
// is handed to the next of its size instead of going back to the heap. Every object is
// still built by its own constructor, so a recycled one starts exactly as a fresh one; only
// the memory under it is reused. Blocks come from the ordinary heap the first time.
#pragma once
#include <cstddef>
#include <vector>

namespace zs {
struct Recycled {
    static void* Take(std::size_t size);
    static void Give(void* p, std::size_t size) noexcept;
    // At least `count` blocks of `size` waiting, taken from the heap now (at load) rather
    // than in the frame that first needs them.
    static void Warm(std::size_t size, std::size_t count);
    // Blocks waiting for reuse, of every size (for tests and the bench).
    static std::size_t Waiting();
};

// An allocator over the same lists, for the containers inside objects that come and go
// (an object's children and components, the engine's table of objects): a copy made after
// one was destroyed reuses its room, so copying a template touches the heap only the first
// time a size is needed.
template <typename T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() noexcept = default;
    template <typename U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {} // NOLINT: rebinding is implicit
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the lists hand out blocks of the default alignment");
    T* allocate(std::size_t n) { return static_cast<T*>(Recycled::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Recycled::Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};
template <typename T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;
} // namespace zs
