/*
 * Applies a configured rotation once at start, and toggles the world's time scale on a key press,
 * through two independent components.
 */
#include "game/mission/SceneHelpers.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace cordon::game {

void DirectionalLightTransformManager::Describe(FieldVisitor& v) {
    v.Field("initialXRotation", initialXRotation);
    v.Field("initialYRotation", initialYRotation);
    v.Field("initialZRotation", initialZRotation);
}

void DirectionalLightTransformManager::Start() {
    transform().SetRotation(math::Euler(initialXRotation, initialYRotation, initialZRotation));
}

void TimeScaleControl::Update() {
    if (!world().System<input::InputSystem>().GetKeyDown("1")) return;
    // The flag flips before it is used: from false, one press sets the scale to 0 and the next to
    // 1.
    isPaused = !isPaused;
    world().time().SetTimeScale(isPaused ? 0.0f : 1.0f);
}

}  // namespace cordon::game
