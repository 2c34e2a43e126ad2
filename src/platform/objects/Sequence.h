#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace hp {

// co_await hp::wait(s): resume after s seconds of scaled game time.
struct Wait {
    float seconds;
};
inline Wait wait(float seconds) {
    return Wait{seconds};
}

// Coroutine frames of sequences, recycled: a creature that turns every few seconds starts
// a sequence each turn, and steady play allocates nothing.
void* allocateSequenceFrame(std::size_t size);
void freeSequenceFrame(void* frame, std::size_t size) noexcept;

// A timed sequence: a coroutine of a behaviour, started with Behaviour::startSequence.
// The engine owns it from then on; it ends with its behaviour or when the behaviour's
// object is deactivated, and is never resumed after that.
class Sequence {
  public:
    struct promise_type {
        float pendingWait = 0;

        static void* operator new(std::size_t size) { return allocateSequenceFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            freeSequenceFrame(frame, size);
        }

        Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        auto await_transform(Wait w) {
            struct Awaiter {
                promise_type* promise;
                float seconds;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) noexcept {
                    promise->pendingWait = seconds;
                }
                void await_resume() const noexcept {}
            };
            return Awaiter{this, w.seconds};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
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

} // namespace hp
