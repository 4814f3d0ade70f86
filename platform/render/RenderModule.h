#pragma once
#include "platform/core/Registry.h"

namespace cordon {
// Registers MeshRenderer, Light, Camera, CameraBrain and the camera rigs for scene data.
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace cordon
