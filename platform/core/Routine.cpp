/*
 * Builds the awaitables that routines wait on: each factory fills a wait state, and suspending
 * copies it into the coroutine's promise, where the world reads it to choose when to resume.
 */
#include "platform/core/Routine.h"

namespace cordon {

void RoutineHandle::Stop() { detail::StopRoutineBySlot(id_); }

namespace detail {
void WaitAwaitable::await_suspend(Routine::Coro h) {
    // The state is copied into the promise because the world looks at the promise and not at the
    // awaitable.
    h.promise().wait = state;
    h.promise().wait.fresh = true;
}
}  // namespace detail

namespace {
detail::WaitAwaitable Make(WaitKind kind, double duration = 0) {
    detail::WaitAwaitable a;
    a.state.kind = kind;
    a.state.duration = duration;
    return a;
}
}  // namespace

detail::WaitAwaitable NextFrame() { return Make(WaitKind::Frame); }
detail::WaitAwaitable WaitForEndOfFrame() { return Make(WaitKind::EndOfFrame); }
detail::WaitAwaitable WaitForSeconds(float seconds) { return Make(WaitKind::Seconds, seconds); }
detail::WaitAwaitable WaitForSecondsRealtime(float seconds) { return Make(WaitKind::RealtimeSeconds, seconds); }
detail::WaitAwaitable WaitForFixedUpdate() { return Make(WaitKind::FixedStep); }
detail::WaitAwaitable WaitUntil(std::function<bool()> predicate) {
    auto a = Make(WaitKind::Until);
    a.state.predicate = std::move(predicate);
    return a;
}
detail::WaitAwaitable WaitWhile(std::function<bool()> predicate) {
    // Negates the predicate, so the world needs just the one Until kind for both.
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}
detail::WaitAwaitable WaitForRoutine(RoutineHandle other) {
    auto a = Make(WaitKind::Routine);
    a.state.routine = other.Id();
    return a;
}

}  // namespace cordon
