/*
 * Resolves handler names by running a component's Describe with a visitor that ignores fields and
 * copies out one matching callable. The by-name calls build on that search, and the World form
 * first picks a component by type name. Nothing is cached, so each lookup walks the description
 * again.
 */
#include "platform/core/Handlers.h"

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

// Keeps the first listed handler of that name, of that argument kind when
// one is asked for.
class HandlerFinder final : public FieldVisitor {
public:
    HandlerFinder(std::string_view name, std::optional<ArgKind> kind) : name_(name), kind_(kind) {}
    void Visit(std::string_view, const FieldRef&) override {}
    void VisitMethod(std::string_view name, ArgKind kind, const std::function<void(const HandlerArg&)>& call) override {
        // A filled call marks the search as done, since Describe still lists the remaining
        // handlers. With Set(float) listed before Set(), no kind filter keeps the float one, while
        // ArgKind::None skips it and keeps the second.
        if (result.call || name != name_ || (kind_ && kind != *kind_)) return;
        result.call = call;
        result.kind = kind;
    }
    DescribedHandler result;

private:
    std::string_view name_;
    // nullopt accepts every kind; ArgKind::None is a real filter, for handlers without an
    // argument.
    std::optional<ArgKind> kind_;
};

DescribedHandler Find(Component& component, std::string_view method, std::optional<ArgKind> kind) {
    HandlerFinder finder(method, kind);
    component.Describe(finder);
    return std::move(finder.result);
}

}  // namespace

DescribedHandler FindHandler(Component& component, std::string_view method) {
    return Find(component, method, std::nullopt);
}

// Callables made by FieldVisitor::Method hold a raw component pointer, so use the result only
// while the component lives.
std::function<void(const HandlerArg&)> FindArglessHandler(Component& component, std::string_view method) {
    return Find(component, method, ArgKind::None).call;
}

Component* FindComponentByTypeName(World& world, std::string_view typeName) {
    for (const auto& obj : world.Objects()) {
        if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->Components())
            if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

bool CallHandlerByName(Component& component, std::string_view method) {
    const auto call = FindArglessHandler(component, method);
    if (!call) return false;
    call(HandlerArg{});
    return true;
}

bool CallHandlerByName(World& world, std::string_view typeName, std::string_view method) {
    Component* component = FindComponentByTypeName(world, typeName);
    // Only the first matching component is tried: if it lacks the handler, later ones of that type
    // are not searched.
    return component && CallHandlerByName(*component, method);
}

}  // namespace cordon
