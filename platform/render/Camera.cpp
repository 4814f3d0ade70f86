#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cordon {

void Camera::Describe(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("depth", depth);
}

void Camera::Awake() { world().System<RenderSystem>().TrackCamera(*this); }

// A camera that is active and enabled has woken, so the registered ones are
// all there is to look at.
Camera* Camera::Main(World& world) {
    for (Camera* c : world.System<RenderSystem>().Cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.System<RenderSystem>().Cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

float Camera::aspect() const {
    const auto& r = world().System<RenderSystem>();
    return r.screenHeight > 0 ? static_cast<float>(r.screenWidth) / static_cast<float>(r.screenHeight) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const auto& r = world().System<RenderSystem>();
    return ProjectToScreen(transform().position(), transform().rotation(), fieldOfView,
                           static_cast<float>(r.screenWidth), static_cast<float>(r.screenHeight), p);
}

Vector3 ProjectToScreen(const Vector3& eye, const Quaternion& rot, float fov, float width, float height,
                        const Vector3& point) {
    const Vector3 local = math::Rotate(math::Inverse(rot), point - eye);
    const float z = local.z;
    const float tanHalf = std::tan(fov * 0.5f * math::kDeg2Rad);
    if (std::fabs(z) < 1e-6f || tanHalf <= 0 || height <= 0) return {width * 0.5f, height * 0.5f, z};
    const float aspect = width / height;
    // Behind the camera the division flips the point through the centre, as
    // a real projection does; callers check z.
    const float nx = local.x / (z * tanHalf * aspect);
    const float ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f * width, (ny + 1) * 0.5f * height, z};
}

}  // namespace cordon
