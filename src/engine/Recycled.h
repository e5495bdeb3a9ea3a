// Storage for the objects and components the game makes and destroys all run long (a
// power-up's model and timer panel, a coin's pull toward the magnet): a block freed by one
// is handed to the next of its size instead of going back to the heap. Every object is
// still built by its own constructor, so a recycled one starts exactly as a fresh one; only
// the memory under it is reused. Blocks come from the ordinary heap the first time.
#pragma once
#include <cstddef>

namespace zs {
struct Recycled {
    static void* Take(std::size_t size);
    static void Give(void* p, std::size_t size) noexcept;
    // Blocks waiting for reuse, of every size (for tests and the bench).
    static std::size_t Waiting();
};
} // namespace zs
