/*
 * Adds the activist and hazard component types to whichever registry the caller passes in; it
 * creates no component itself.
 */
#include "game/activists/ActivistsModule.h"

#include "game/activists/ActivistDeterredManagerV2.h"
#include "game/activists/ActivistTriggers.h"
#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/activists/FireExtinguishingManagerV2.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// Waypoints and ActivistBarricadeContactManager come in through headers named after other
// components, as neither has an include of its own name.
void RegisterActivistsComponents(ComponentRegistry& r) {
    r.Register<EnemyAI>();
    r.Register<EnemyMovement>();
    r.Register<Waypoints>();
    r.Register<ActivistDeterredManagerV2>();
    r.Register<ActivistDetentionManagerV2>();
    r.Register<PlayerDetentionManagerV2>();
    r.Register<ActivistDeathManagerV2>();
    r.Register<FireExtinguishingManagerV2>();
    r.Register<ActivistBarricadeContactManager>();
}

}  // namespace cordon::game
