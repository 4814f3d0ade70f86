#pragma once
// Routines: C++20 coroutines that a component starts and the world resumes.
//
//   Routine Blink() {
//       while (true) {
//           light->SetEnabled(!light->enabled());
//           co_await WaitForSeconds(0.5f);
//       }
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// The first step runs inside StartRoutine. A routine stops when it returns,
// when stopped by handle or StopAllRoutines, or when its object is deactivated
// or destroyed; disabling only the component does not stop it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Handle.h"

namespace cordon {

class World;

enum class WaitKind { None, Frame, EndOfFrame, Seconds, RealtimeSeconds, FixedStep, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double duration = 0;
    double start = 0;    // scaled or unscaled time when the wait began
    uint64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    SlotId routine;      // for WaitKind::Routine
    bool fresh = false;  // set on suspend; the world stamps start and frame
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Coro = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Coro h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Coro Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    Coro h_;
};

// Names a started routine. Reads as not running once it finished or stopped,
// even after its world is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(SlotId id) : id_(id) {}
    bool IsRunning() const { return detail::RoutineSlots().Get(id_) != nullptr; }
    explicit operator bool() const { return IsRunning(); }
    SlotId Id() const { return id_; }
    void Stop();

private:
    SlotId id_;
};

namespace detail {

// Stops the routine in whichever world runs it (no-op when it is not running).
void StopRoutineBySlot(SlotId id);

// Base awaitable: fills the wait state of the suspended routine; the world
// reads it to decide when to resume.
struct WaitAwaitable {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro h);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes in the next frame's routine phase (never in the same frame).
detail::WaitAwaitable NextFrame();
// Resumes after this frame has been rendered.
detail::WaitAwaitable WaitForEndOfFrame();
// Scaled game time: stands still at time scale 0. Resumes on the first frame
// at which the elapsed time reached `seconds`; a wait of 0 still yields a frame.
detail::WaitAwaitable WaitForSeconds(float seconds);
// Unscaled time: goes on at time scale 0.
detail::WaitAwaitable WaitForSecondsRealtime(float seconds);
// Resumes after the next fixed step's physics and trigger callbacks.
detail::WaitAwaitable WaitForFixedUpdate();
// Checked once per frame in the routine phase, first in the next frame.
detail::WaitAwaitable WaitUntil(std::function<bool()> predicate);
detail::WaitAwaitable WaitWhile(std::function<bool()> predicate);
// Resumes once the other routine has finished or stopped.
detail::WaitAwaitable WaitForRoutine(RoutineHandle other);

// Anything with an IsDone() (scene loads, SDK operations) can be awaited.
template <class Op>
detail::WaitAwaitable WaitForOperation(std::shared_ptr<Op> op) {
    return WaitUntil([op] { return op->IsDone(); });
}

}  // namespace cordon
