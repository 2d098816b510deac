// Timed sequences: C++20 coroutines that wait in scaled game time. A behaviour starts one with
// StartSequence(Wait_Something()); `co_await Seconds(1.2f)` inside it waits 1.2 s of game time.
// The world owns the coroutine frame; when the owner goes inactive or is destroyed the frame is
// destroyed with it, so a sequence never resumes after its owner.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/object.h"

namespace bl {

class Sequence {
  public:
    struct promise_type {
        std::uint32_t job = 0;  // the world's record for this coroutine, set when started

        // A behaviour may start the same sequence on every shot or hit; its frame reuses a
        // block an earlier run gave back.
        static void* operator new(std::size_t bytes) { return detail::takeStorage(bytes); }
        static void operator delete(void* at, std::size_t bytes) noexcept {
            detail::giveStorage(at, bytes);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
void suspendSequenceFor(std::uint32_t job, float seconds);
void suspendSequenceFrame(std::uint32_t job);
}  // namespace detail

// Kept trivially destructible: g++ 12 destroys non-trivial temporaries in a co_await twice.
struct Seconds {
    // Spelled out for compilers without C++20's parenthesised aggregate initialisation (the
    // browser build's clang 14).
    constexpr explicit Seconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        detail::suspendSequenceFor(h.promise().job, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        detail::suspendSequenceFrame(h.promise().job);
    }
    void await_resume() const noexcept {}
};

}  // namespace bl
