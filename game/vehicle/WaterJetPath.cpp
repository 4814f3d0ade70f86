/*
 * Samples the closed-form path of one particle, start + velocity·s + fall·s²/2, from the emitter
 * to the end of its flight. The end time is worked out first and then divided evenly, so the
 * landing point is exact whatever the sample count, and WaterJetLanding can ask for a single step
 * and take the last point.
 */
#include "game/vehicle/WaterJetPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace cordon::game {

std::vector<Vector3> WaterJetPath(const ParticleSystem& jet, float groundY, int samples) {
    const Transform& t = jet.transform();
    const Vector3 start = t.position();
    const Vector3 velocity = t.forward() * jet.startSpeed;
    Vector3 gravity{0, -9.81f, 0};
    if (const PhysicsWorld* physics = jet.world().FindSystem<PhysicsWorld>()) gravity = physics->gravity();
    const Vector3 fall = gravity * jet.gravityModifier;
    const auto at = [&](float s) { return start + velocity * s + fall * (0.5f * s * s); };

    // The time it comes down to the ground: the later root of
    // y0 + vy s + fy s^2 / 2 = groundY, when it falls at all.
    float end = std::max(jet.startLifetime, 0.0f);
    const float a = 0.5f * fall.y, b = velocity.y, c = start.y - groundY;
    // Both roots are real here, as a < 0 and c > 0. Dividing by the negative 2a makes this the
    // later root: 2 m up with no vertical speed under -9.81 gives -6.264 / -9.81, about 0.64 s.
    if (c > 0 && a < 0) {
        const float root = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
        end = std::min(end, root);
    } else if (c > 0 && a == 0 && b < 0) {
        end = std::min(end, -c / b);
    }
    // Keeps the division by samples below defined.
    samples = std::max(samples, 1);
    std::vector<Vector3> path;
    path.reserve(static_cast<size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) path.push_back(at(end * static_cast<float>(i) / static_cast<float>(samples)));
    return path;
}

Vector3 WaterJetLanding(const ParticleSystem& jet, float groundY) { return WaterJetPath(jet, groundY, 1).back(); }

}  // namespace cordon::game
