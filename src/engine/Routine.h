// Step-wise routines on C++20 coroutines. A routine is a member function returning
// Routine that co_awaits one of the waits below; the Engine resumes it on the main thread.
//   Routine PageX::Show() { co_await WaitSeconds(0.5f); ...; co_await WaitUntil([&]{ return ready; }); }
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/Recycled.h"

namespace zs {
struct WebRequest;

enum class WaitKind { None, NextFrame, NextFixedStep, GameSeconds, RealSeconds, Until, Web, Routine };

struct Routine {
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;           // game or real time at which the wait ends
        float seconds = 0.0f;         // asked length, turned into `until` by the scheduler
        std::function<bool()> condition;
        std::shared_ptr<WebRequest> request;
        uint64_t routine = 0;         // awaited routine id

        // Frames come and go with every wait a page or a fetch starts: their memory is
        // handed from one to the next of its size, so a routine costs the heap nothing once
        // one of its size has run.
        static void* operator new(std::size_t size) { return Recycled::Take(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Recycled::Give(p, size); }

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }
    Handle handle = nullptr;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace detail

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
};
struct NextFixedStep : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFixedStep; }
};
struct WaitSeconds : detail::WaitBase {
    float s;
    explicit WaitSeconds(float seconds) : s(seconds) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::GameSeconds;
        h.promise().seconds = s;
    }
};
struct WaitRealSeconds : detail::WaitBase {
    float s;
    explicit WaitRealSeconds(float seconds) : s(seconds) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().seconds = s;
    }
};
struct WaitUntil : detail::WaitBase {
    std::function<bool()> cond;
    explicit WaitUntil(std::function<bool()> c) : cond(std::move(c)) {}
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = std::move(cond);
    }
};
struct WaitWeb : detail::WaitBase {
    std::shared_ptr<WebRequest> req;
    explicit WaitWeb(std::shared_ptr<WebRequest> r) : req(std::move(r)) {}
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Web;
        h.promise().request = std::move(req);
    }
};
struct WaitRoutine : detail::WaitBase {
    uint64_t id;
    explicit WaitRoutine(uint64_t routineId) : id(routineId) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Routine;
        h.promise().routine = id;
    }
};
} // namespace zs
