#pragma once
// Reaching a component's handlers by name, through the list its Describe
// gives: the names scene data binds to. Code in modules that must not link
// each other calls a peer this way, by type name and handler name.

#include <functional>
#include <string_view>

#include "platform/core/Reflect.h"

namespace cordon {

class Component;
class World;

struct DescribedHandler {
    std::function<void(const HandlerArg&)> call;  // empty when not listed
    ArgKind kind = ArgKind::None;
};

// The first handler listed under `method`, whatever argument it takes.
DescribedHandler FindHandler(Component& component, std::string_view method);
// The first handler listed under `method` that takes no argument; empty when
// there is none (a handler of that name with an argument does not count).
std::function<void(const HandlerArg&)> FindArglessHandler(Component& component, std::string_view method);

// The first live component named `typeName` on an active object, in scene
// order; null when there is none.
Component* FindComponentByTypeName(World& world, std::string_view typeName);

// Calls the handler without an argument listed under `method`; false, and
// nothing called, when it is not listed.
bool CallHandlerByName(Component& component, std::string_view method);
// The same on FindComponentByTypeName(world, typeName); false when there is
// no such component or it lists no such handler.
bool CallHandlerByName(World& world, std::string_view typeName, std::string_view method);

}  // namespace cordon
