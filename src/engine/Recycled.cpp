/*
 * Keeps freed blocks in one list per 16-byte size class and hands out the last one freed first.
 * Sizes above 2048 bytes bypass the lists. Blocks carry no size, so Give must be passed a size of
 * the same class as Take was.
 */
#include "engine/Recycled.h"

#include <mutex>
#include <new>

namespace zs {
namespace {
constexpr std::size_t kStep = 16, kLargest = 2048, kClasses = kLargest / kStep;
// The link lies in the free block's own bytes, overwriting what the object left there.
struct FreeBlock {
    FreeBlock* next;
};
struct Lists {
    std::mutex lock; // objects are made on the game's thread; the lock keeps a stray one safe
    FreeBlock* head[kClasses + 1] = {};
    std::size_t waiting = 0;
};
Lists& Pool() {
    static Lists* lists = new Lists; // outlives every static that frees an object late
    return *lists;
}
// Rounds up: 17 bytes give class 2, and 2049 give 129, past kClasses.
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
} // namespace

void* Recycled::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c > kClasses) return ::operator new(size);
    Lists& l = Pool();
    {
        std::lock_guard<std::mutex> g(l.lock);
        if (FreeBlock* b = l.head[c]) {
            l.head[c] = b->next;
            --l.waiting;
            return b;
        }
    }
    // Allocates the whole class, so a block first taken for 20 bytes has 32 and can later serve
    // any size in its class.
    return ::operator new(c * kStep);
}

void Recycled::Give(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c > kClasses) {
        ::operator delete(p);
        return;
    }
    Lists& l = Pool();
    std::lock_guard<std::mutex> g(l.lock);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.waiting;
}

void Recycled::Warm(std::size_t size, std::size_t count) {
    const std::size_t c = ClassOf(size);
    if (c > kClasses || c == 0) return;
    Lists& l = Pool();
    std::lock_guard<std::mutex> g(l.lock);
    std::size_t have = 0;
    // Blocks already waiting count toward the request.
    for (FreeBlock* b = l.head[c]; b && have < count; b = b->next) ++have;
    for (; have < count; ++have) {
        auto* b = static_cast<FreeBlock*>(::operator new(c * kStep));
        b->next = l.head[c];
        l.head[c] = b;
        ++l.waiting;
    }
}

std::size_t Recycled::Waiting() {
    Lists& l = Pool();
    std::lock_guard<std::mutex> g(l.lock);
    return l.waiting;
}
} // namespace zs
