/*
 * Turns scene positions into the key or drag a player would use, keeping no state between calls:
 * each function looks up SceneReferences again and works from the current transforms, so callers
 * are expected to ask repeatedly as things move. Directions are judged on the horizontal plane,
 * ignoring height. Missing objects give an empty result, a null pointer or zero speed.
 */
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/activists/EnemyAI.h"
#include "game/vehicle/VehicleViewCameras.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"

namespace cordon::game {

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

std::optional<std::string> WalkKeyTowardVehicleDoor(World& world) {
    auto* level = LevelManager::Instance();
    auto* refs = SceneReferences::Instance();
    if (!level || !refs || !refs->PlayerVehicle) return std::nullopt;
    // An empty string means arrived, which callers must tell apart from nullopt, meaning no answer
    // is possible.
    if (level->VehicleDoorContact()) return std::string();
    Transform* door = refs->PlayerVehicle->transform().Find("DriveVehicle");
    if (!door) return std::nullopt;
    return WalkKeyToward(world, door->position());
}

// Projects the offset onto the camera's forward and right axes and picks the larger part, ties
// going to forward or back. With 5 behind and 3 to the right the answer is S. There is no arrival
// distance, so the caller decides when to stop.
std::optional<std::string> WalkKeyToward(World& world, const Vector3& target) {
    auto* refs = SceneReferences::Instance();
    Camera* cam = Camera::Main(world);
    if (!refs || !refs->PlayerCharacter || !cam) return std::nullopt;
    const Vector3 to = target - refs->PlayerCharacter->transform().position();
    const Vector3 f = cam->transform().forward(), r = cam->transform().right();
    const float ahead = to.x * f.x + to.z * f.z, side = to.x * r.x + to.z * r.z;
    if (std::abs(ahead) >= std::abs(side)) return std::string(ahead > 0 ? "W" : "S");
    return std::string(side > 0 ? "D" : "A");
}

float VehicleSpeed(World&) {
    auto* refs = SceneReferences::Instance();
    auto* car = refs && refs->PlayerVehicle ? refs->PlayerVehicle->GetComponent<CarController>() : nullptr;
    return car ? car->speed() : 0;
}

std::vector<std::string> DriveKeysToward(World& world, const Vector3& target, float stopWithin, float topSpeedKmh) {
    auto* refs = SceneReferences::Instance();
    if (!refs || !refs->PlayerVehicle) return {};
    const Transform& t = refs->PlayerVehicle->transform();
    const Vector3 to = Flat(target - t.position());
    const float dist = math::Magnitude(to);
    Vector3 fwd = Flat(t.forward());
    // The lower bound avoids a division by zero when the vehicle points straight up or down.
    fwd = fwd / std::max(math::Magnitude(fwd), 1e-4f);
    const float side = math::Dot(math::Cross(fwd, to), Vector3{0, 1, 0});  // > 0: to the right
    const bool behind = math::Dot(fwd, to) < 0;
    // This is the sine of the heading error, so the 0.05 limits below leave a dead band of about 3
    // degrees each way.
    const float sideNorm = dist > 1e-3f ? side / dist : 0;
    const float speed = VehicleSpeed(world);
    std::vector<std::string> keys;
    const bool go = dist > stopWithin;
    // A target straight behind also has a sine near 0 and would pass for aligned; the behind test
    // forces a turn, to the right when side is exactly 0.
    if (go && (sideNorm < -0.05f || (behind && side < 0))) keys.push_back("LeftArrow");
    if (go && (sideNorm > 0.05f || (behind && side >= 0))) keys.push_back("RightArrow");
    if (go && speed < topSpeedKmh) keys.push_back("UpArrow");
    // Inside the stopping distance at a speed of 1 or less, no key is returned at all.
    if (!go && speed > 1) keys.push_back("DownArrow");
    return keys;
}

GameObject* NearestActivist(World& world, const Vector3& from, bool surrendered) {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (EnemyAI* ai : world.FindObjectsOfType<EnemyAI>()) {
        if (ai->DeathActive || ai->DetentionActive || ai->SurrenderActive != surrendered) continue;
        const float d = math::Magnitude(Flat(ai->transform().position() - from));
        // The null test lets the first match in, since bestDistance starts at 0; on equal
        // distances the earlier one stays.
        if (!best || d < bestDistance) {
            best = &ai->gameObject();
            bestDistance = d;
        }
    }
    return best;
}

std::optional<float> TurretDragToward(World&, const Vector3& target) {
    auto* refs = SceneReferences::Instance();
    if (!refs || !refs->PlayerVehicle) return std::nullopt;
    auto* orbit = refs->PlayerVehicle->GetComponentInChildren<TurretCameraOrbit>();
    GameObject* pivot = orbit ? orbit->Pivot.Get() : nullptr;
    if (!pivot || orbit->DegreesPerPixel <= 0) return std::nullopt;
    const Vector3 to = Flat(target - pivot->transform().position());
    const float want = std::atan2(to.x, to.z) * 57.29578f;
    // Wraps the difference to the shorter way round: a wanted 10 with a yaw of 350 gives 200 - 180
    // = 20 degrees, not -340. The added 540 keeps the fmod argument from going negative for yaws
    // of 0 to 360.
    const float turn = std::fmod(want - pivot->transform().eulerAngles().y + 540.0f, 360.0f) - 180.0f;
    return turn / orbit->DegreesPerPixel;
}

}  // namespace cordon::game
