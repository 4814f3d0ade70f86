/*
 * Turns a call stored as names into a callable each time it is needed, keeping no result between
 * uses. Running and checking share one lookup, so both word a missing object, component or handler
 * alike. Running logs that text and drops the call; checking returns it and calls nothing.
 */
#include "platform/core/PersistentEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/Log.h"

namespace cordon::detail {
namespace {

// An empty call means the lookup failed and error says why; kind counts only on success.
struct Resolved {
    std::function<void(const HandlerArg&)> call;
    ArgKind kind = ArgKind::None;
    std::string error;
};

Resolved Resolve(const PersistentCall& call) {
    Resolved r;
    GameObject* obj = call.target.Get();
    if (!obj) {
        r.error = "target object is missing";
        return r;
    }
    for (const auto& c : obj->Components()) {
        // Destroyed components are passed over; the first live match decides, even when it lacks
        // the handler.
        if (c->IsDestroyed() || c->TypeName() != call.component) continue;
        DescribedHandler found = FindHandler(*c, call.method);
        if (!found.call) {
            r.error = "'" + call.component + "' on '" + obj->Path() + "' has no handler '" + call.method + "'";
            return r;
        }
        r.call = std::move(found.call);
        r.kind = found.kind;
        return r;
    }
    r.error = "'" + obj->Path() + "' has no component '" + call.component + "'";
    return r;
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const HandlerArg* dynamicArg) {
    Resolved r = Resolve(call);
    if (!r.call) {
        Log::Error("UI event call " + call.component + "." + call.method + ": " + r.error);
        return;
    }
    r.call(dynamicArg ? *dynamicArg : call.arg);
}

std::string CheckPersistentCall(const PersistentCall& call) {
    Resolved r = Resolve(call);
    if (!r.call) return r.error;
    // A dynamic value is unknown here, so its kind passes; fixed Int data for a Float handler is
    // reported.
    const ArgKind given = call.dynamic ? r.kind : call.arg.kind;
    if (given != r.kind) return "handler '" + call.method + "' takes a different argument than the data gives";
    return {};
}

HandlerArg ToHandlerArg(int v) {
    HandlerArg a;
    a.kind = ArgKind::Int;
    a.i = v;
    return a;
}
HandlerArg ToHandlerArg(float v) {
    HandlerArg a;
    a.kind = ArgKind::Float;
    a.f = v;
    return a;
}
HandlerArg ToHandlerArg(bool v) {
    HandlerArg a;
    a.kind = ArgKind::Bool;
    a.b = v;
    return a;
}
HandlerArg ToHandlerArg(const std::string& v) {
    HandlerArg a;
    a.kind = ArgKind::String;
    a.s = v;
    return a;
}

}  // namespace cordon::detail
