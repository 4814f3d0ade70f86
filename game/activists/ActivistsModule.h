#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// Every activist and hazard component type: EnemyAI, EnemyMovement,
// Waypoints, ActivistDeterredManagerV2, ActivistDetentionManagerV2,
// PlayerDetentionManagerV2, ActivistDeathManagerV2,
// FireExtinguishingManagerV2 and ActivistBarricadeContactManager.
void RegisterActivistsComponents(ComponentRegistry& registry);
}  // namespace cordon::game
