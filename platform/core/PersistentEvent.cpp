#include "platform/core/PersistentEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cordon::detail {
namespace {

struct Resolved {
    std::function<void(const HandlerArg&)> call;
    ArgKind kind = ArgKind::None;
    std::string error;
};

class HandlerFinder : public FieldVisitor {
public:
    explicit HandlerFinder(const std::string& name) : name_(name) {}
    void Visit(std::string_view, const FieldRef&) override {}
    void VisitMethod(std::string_view name, ArgKind kind,
                     const std::function<void(const HandlerArg&)>& call) override {
        if (!found_ && name == name_) {
            found_ = true;
            result.call = call;
            result.kind = kind;
        }
    }
    Resolved result;

private:
    const std::string& name_;
    bool found_ = false;
};

Resolved Resolve(const PersistentCall& call) {
    Resolved r;
    GameObject* obj = call.target.Get();
    if (!obj) {
        r.error = "target object is missing";
        return r;
    }
    for (const auto& c : obj->Components()) {
        if (c->IsDestroyed() || c->TypeName() != call.component) continue;
        HandlerFinder finder(call.method);
        c->Describe(finder);
        if (!finder.result.call) {
            r.error = "'" + call.component + "' on '" + obj->Path() + "' has no handler '" + call.method + "'";
            return r;
        }
        return finder.result;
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
