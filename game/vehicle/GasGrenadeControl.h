#pragma once
// The gas-grenade launcher of the gas-grenade vehicle, on the object tagged
// "GasGrenadeControl". The scene registry caches it on that vehicle only.

#include "platform/core/Component.h"

namespace cordon::game {

class GasGrenadeControl : public Component {
    CORDON_COMPONENT(GasGrenadeControl)
};

}  // namespace cordon::game
