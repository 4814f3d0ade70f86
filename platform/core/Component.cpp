/*
 * Keeps a component's enabled and runnable flags and hands delayed calls and routines to its
 * World, which holds the schedule. Changes to either flag reach the World only when the value
 * really differs. Scheduling goes through world(), so the component must already be attached to an
 * object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

namespace detail {
SlotId SlotOf(const GameObject* obj) { return obj->Slot(); }
SlotId SlotOf(const Component* comp) { return comp->Slot(); }
}  // namespace detail

Component::~Component() = default;

void Component::RefreshRunnable() {
    // The object's active state is not read here: enabledCalled_ stands in for it, so this must
    // run again after that flag, started_ or a destroyed flag changes.
    const bool now = started_ && enabledCalled_ && !destroyed_ && !(object_ && object_->IsDestroyed());
    if (now == runnable_) return;
    runnable_ = now;
    // Types without a walked hook are in no phase list.
    if (phases_ != 0 && object_) object_->world().OnRunnableChanged(*this);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before attachment there is no world to tell, and only the flag is kept.
    if (object_) world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delay) {
    // The name is resolved now, not when the delay ends, so a misspelt one is logged at the call
    // and nothing is scheduled.
    auto call = FindArglessHandler(*this, method);
    if (!call) {
        Log::Error("Invoke: " + std::string(TypeName()) + " on '" + gameObject().Path() + "' has no handler '" +
                   std::string(method) + "'");
        return;
    }
    world().ScheduleInvoke(*this, std::string(method), delay, 0, [call] { call(HandlerArg{}); });
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    world().ScheduleInvoke(*this, std::string(name), delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    auto call = FindArglessHandler(*this, method);
    if (!call) {
        Log::Error("InvokeRepeating: " + std::string(TypeName()) + " on '" + gameObject().Path() +
                   "' has no handler '" + std::string(method) + "'");
        return;
    }
    // A rate of 0 or less goes in as 0, the value Invoke passes: a delay of 2 with rate -1
    // schedules the same as Invoke with delay 2.
    world().ScheduleInvoke(*this, std::string(method), delay, repeatRate > 0 ? repeatRate : 0,
                           [call] { call(HandlerArg{}); });
}

void Component::CancelInvoke(std::string_view name) {
    // The overload without a name passes an empty one to the world, so an empty name given here is
    // stopped first.
    if (name.empty()) return;
    world().CancelInvoke(*this, name);
}
void Component::CancelInvoke() { world().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view name) const { return !name.empty() && world().IsInvoking(*this, name); }
bool Component::IsInvoking() const { return world().IsInvoking(*this, {}); }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
    world().StopRoutine(handle.Id());
    // Only the caller's handle is emptied; a copy of it elsewhere keeps its old id.
    handle = RoutineHandle();
}

void Component::StopAllRoutines() { world().StopAllRoutines(*this); }

}  // namespace cordon
