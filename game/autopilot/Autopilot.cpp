#include "game/autopilot/Autopilot.h"

#include <cmath>

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"

namespace cordon::game {

std::optional<std::string> WalkKeyTowardVehicleDoor(const World& world) {
    auto* level = LevelManager::Instance();
    auto* refs = SceneReferences::Instance();
    if (!level || !refs || !refs->PlayerVehicle || !refs->PlayerCharacter) return std::nullopt;
    if (level->VehicleDoorContact()) return std::string();
    Transform* door = refs->PlayerVehicle->transform().Find("DriveVehicle");
    GameObject* cam = world.FindWithTag("MainCamera");
    if (!door || !cam) return std::nullopt;
    const Vector3 to = door->position() - refs->PlayerCharacter->transform().position();
    const Vector3 f = cam->transform().forward(), r = cam->transform().right();
    const float ahead = to.x * f.x + to.z * f.z, side = to.x * r.x + to.z * r.z;
    if (std::abs(ahead) >= std::abs(side)) return std::string(ahead > 0 ? "W" : "S");
    return std::string(side > 0 ? "D" : "A");
}

}  // namespace cordon::game
