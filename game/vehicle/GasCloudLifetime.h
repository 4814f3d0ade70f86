#pragma once
// How long a gas grenade's cloud hangs in the street. On the grenade's root:
// the cloud keeps its full strength for _emissionSeconds, then stops emitting
// and thins out while its last particles die, and at _lifeSeconds the grenade
// and its cloud are destroyed. Every gas contact set (activists, fires, the
// officer) drops a destroyed cloud at its next step, so nothing is left
// touching a cloud that is gone. Times are game time, so a paused mission
// keeps its clouds.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class ParticleSystem;
}

namespace cordon::game {

class GasCloudLifetime : public Component {
    CORDON_COMPONENT(GasCloudLifetime)
public:
    Handle<ParticleSystem> _cloudParticles;  // optional: the cloud's look
    float _emissionSeconds = 8;
    float _lifeSeconds = 11;  // at least _emissionSeconds

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void StopCloudEmission();
    void DestroyCloud();
};

}  // namespace cordon::game
