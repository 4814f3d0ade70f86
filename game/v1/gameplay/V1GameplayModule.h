#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// Every component of the version-1 gameplay scripts.
void RegisterV1GameplayComponents(ComponentRegistry& registry);
}  // namespace cordon::game
