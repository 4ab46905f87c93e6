/*
 * Gives a coroutine handle a single owner and defines the things it can wait for. Each awaitable
 * stores its condition in the promise through SuspendRoutine, and the world's loop reads it there
 * to decide when to resume. Nothing here resumes a routine by itself.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A resumable routine owned by a component: a coroutine that waits with
// co_await NextFrame{}, WaitForSeconds{s} (scaled), WaitForSecondsRealtime{s} or WaitUntil{pred}.
class Routine {
public:
    struct promise_type {
        enum class Wait { Frame, Seconds, RealSeconds, Until };
        Wait wait = Wait::Frame;
        double until = 0.0;
        int64_t suspendedFrame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not start when the routine is called; it runs at the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the finished frame alive so that done() can be asked; whoever holds the handle
        // must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // An exception that leaves a routine ends the program.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    // The caller takes over the duty to destroy the handle; this object's destructor then does
    // nothing.
    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

void SuspendRoutine(Routine::Handle h, Routine::promise_type::Wait wait, double amount);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, Routine::promise_type::Wait::Frame, 0); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, Routine::promise_type::Wait::Seconds, Seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        SuspendRoutine(h, Routine::promise_type::Wait::RealSeconds, Seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> Predicate;
    // Tested at once: if it already holds, the routine goes on without suspending.
    bool await_ready() const { return Predicate(); }
    void await_suspend(Routine::Handle h) const {
        // The world polls the copy in the promise.
        h.promise().predicate = Predicate;
        SuspendRoutine(h, Routine::promise_type::Wait::Until, 0);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
