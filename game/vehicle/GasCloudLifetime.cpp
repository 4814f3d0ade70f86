/*
 * Schedules the end of a gas cloud once, in Start: one delayed call cuts the emission, and another
 * destroys the object.
 */
#include "game/vehicle/GasCloudLifetime.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"

namespace cordon::game {

void GasCloudLifetime::Describe(FieldVisitor& v) {
    v.Field("_cloudParticles", _cloudParticles);
    v.Field("_emissionSeconds", _emissionSeconds);
    v.Field("_lifeSeconds", _lifeSeconds);
    v.Method("StopCloudEmission", this, &GasCloudLifetime::StopCloudEmission);
    v.Method("DestroyCloud", this, &GasCloudLifetime::DestroyCloud);
}

void GasCloudLifetime::Start() {
    // A negative time would destroy the cloud before its first contact counted.
    const float emission = std::max(_emissionSeconds, 0.0f);
    // The name has to match the one given in Describe.
    Invoke("StopCloudEmission", emission);
    // Never set earlier than the emission stop: 8 s of emission with a life of 5 s destroys at 8.
    Invoke("DestroyCloud", std::max(_lifeSeconds, emission));
}

void GasCloudLifetime::StopCloudEmission() {
    if (ParticleSystem* ps = _cloudParticles.Get()) ps->emission.rateOverTime = 0;
}

void GasCloudLifetime::DestroyCloud() { world().Destroy(&gameObject()); }

}  // namespace cordon::game
