#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {

// Registers every version-1 menu and service component type.
void RegisterV1MenusComponents(ComponentRegistry& registry);

}  // namespace cordon::game
