#pragma once
#include "platform/core/Registry.h"

namespace cordon {
// Registers Animator for scene data.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace cordon
