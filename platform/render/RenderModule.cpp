/*
 * Makes the render component types known to the registry. CameraRig is not listed, being only the
 * base of VirtualCamera and FreeLookCamera; a new component type needs its own line.
 */
#include "platform/render/RenderModule.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraRigs.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace cordon {
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<Camera>();
    registry.Register<CameraBrain>();
    registry.Register<VirtualCamera>();
    registry.Register<OrbitalFollow>();
    registry.Register<FreeLookCamera>();
}
}  // namespace cordon
