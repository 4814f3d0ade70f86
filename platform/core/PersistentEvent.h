#pragma once
// UI events with two kinds of listeners, kept apart:
//  - persistent calls from scene data (target object, component type, method
//    name, optional argument), run first, in data order;
//  - listeners added by code, run after them, in the order added.
// RemoveAllListeners clears only the code-added ones, so scene wiring survives.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"

namespace cordon {

struct PersistentCall {
    Handle<GameObject> target;
    std::string component;  // type name of the component on `target`
    std::string method;     // a handler that component's Describe lists
    HandlerArg arg;         // ArgKind::None for a method without argument
    // Pass the event's own value (a slider's float...) instead of `arg`.
    bool dynamic = false;
};

namespace detail {
// Finds the handler on the target and calls it. Logs an error naming the
// object, component and method when any of them is gone.
void InvokePersistentCall(const PersistentCall& call, const HandlerArg* dynamicArg);
// For loaders: an empty string when the call resolves, else what is missing.
std::string CheckPersistentCall(const PersistentCall& call);
HandlerArg ToHandlerArg(int v);
HandlerArg ToHandlerArg(float v);
HandlerArg ToHandlerArg(bool v);
HandlerArg ToHandlerArg(const std::string& v);
}  // namespace detail

template <class... Args>
class PersistentEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    std::vector<PersistentCall> persistent;

    typename Event<Args...>::Token AddListener(std::function<void(Args...)> fn) { return runtime_.Add(std::move(fn)); }
    void RemoveListener(typename Event<Args...>::Token t) { runtime_.Remove(t); }
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t RuntimeListenerCount() const { return runtime_.Count(); }

    void Invoke(Args... args) const {
        const auto calls = persistent;  // a handler may rewire the event
        for (const auto& c : calls) {
            if constexpr (sizeof...(Args) == 1) {
                if (c.dynamic) {
                    const HandlerArg a = detail::ToHandlerArg(args...);
                    detail::InvokePersistentCall(c, &a);
                    continue;
                }
            }
            detail::InvokePersistentCall(c, nullptr);
        }
        runtime_.Raise(args...);
    }

private:
    Event<Args...> runtime_;
};

}  // namespace cordon
