/*
 * Creates the particles of one system and keeps its emission clock; nothing here moves, ages or
 * collides them. Enabling registers the component with FxSystem and seeds the random state, and
 * Play starts a cycle. Each AdvanceClock call then turns elapsed time into a whole number of
 * particles, which Emit appends to the live list in world space. Disabling empties that list and
 * ends the registration.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"

namespace cordon {

void ParticleEmission::Describe(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
}

void ParticleShape::Describe(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("angle", angle);
    v.Field("radius", radius);
}

void ParticleColorOverLifetime::Describe(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("color", color);
}

void ParticleCollision::Describe(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("collidesWithTriggers", collidesWithTriggers);
    v.Field("sendCollisionMessages", sendCollisionMessages);
}

ParticleSystem::ParticleSystem() = default;

// Only a system destroyed while still registered has work here, since OnDisable leaves system_
// null.
ParticleSystem::~ParticleSystem() {
    if (system_) system_->Unregister(this);
}

void ParticleSystem::Describe(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("maxParticles", maxParticles);
    v.Field("randomSeed", randomSeed);
    v.Field("emission", emission);
    v.Field("shape", shape);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("collision", collision);
    v.Method("Play", this, &ParticleSystem::Play);
    v.Method("Clear", this, &ParticleSystem::Clear);
}

void ParticleSystem::OnEnable() {
    system_ = &world().System<FxSystem>();
    system_->Register(this);
    // The xorshift state must not be zero, because zero only ever yields zero. Going through
    // uint32_t keeps a negative seed from sign-extending: -1 becomes 4294967295. Enabling again
    // restarts the same sequence.
    rng_ = randomSeed ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) : 0x9E37'79B9'7F4A'7C15ull;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

void ParticleSystem::Play() {
    // A call during emission does not restart the cycle. Once a non-looping cycle has ended, it
    // starts a new one beside the particles still alive.
    if (emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitAccumulator_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    if (colorOverLifetime.enabled) {
        const Color& m = colorOverLifetime.color;
        // Only the copy is tinted, so repeated calls do not compound the multiplication.
        for (Particle& p : out) p.color = {p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a};
    }
}

float ParticleSystem::NextRandom() {
    // xorshift64*: cheap, and the same sequence on every run.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits of the product fit a float exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<float>((rng_ * 0x2545'F491'4F6C'DD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 1000 and 990 live, a request for 30 yields 10; the other 20 are dropped,
    // not postponed.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();
    const float maxAngle = std::clamp(shape.enabled ? shape.angle : 0.0f, 0.0f, 90.0f) * math::kDeg2Rad;
    const float radius = shape.enabled ? std::max(shape.radius, 0.0f) : 0.0f;
    for (int i = 0; i < count; ++i) {
        const float phi = NextRandom() * 6.2831853f;
        const float u = std::sqrt(NextRandom());  // uniform over the disc
        // Rim particles tilt the most; with no disc the tilt is random.
        const float tilt = maxAngle * (radius > 0 ? u : std::sqrt(NextRandom()));
        const Vector3 localPos{u * radius * std::cos(phi), u * radius * std::sin(phi), 0};
        const Vector3 localDir{std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
        Particle p;
        // The object's scale stretches the start disc but leaves the speed alone.
        p.position = origin + math::Rotate(rot, localPos * scale);
        p.velocity = math::Rotate(rot, localDir) * startSpeed;
        p.lifetime = startLifetime;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::AdvanceClock(float dt) {
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    cycleTime_ += dt;
    if (emission.enabled && emission.rateOverTime > 0) {
        emitAccumulator_ += static_cast<double>(emission.rateOverTime) * dt;
        // Fractions carry over between steps. At 10 per second and dt 0.02f, five steps sum to
        // just under 1; the 1e-6 lets that count as one particle, and the clamp below removes the
        // tiny negative rest.
        const double whole = std::floor(emitAccumulator_ + 1e-6);
        emitAccumulator_ -= whole;
        if (emitAccumulator_ < 0) emitAccumulator_ = 0;
        Emit(static_cast<int>(whole));
    }
    if (cycleTime_ >= duration) {
        // Wrapping keeps the overshoot: 5.01 s into a 5 s cycle continues at 0.01. A zero duration
        // must not reach fmod, which would return NaN.
        if (loop && duration > 0)
            cycleTime_ = std::fmod(cycleTime_, duration);
        else
            emitting_ = false;
    }
}

void RegisterFxComponents() { ComponentRegistry::Global().Register<ParticleSystem>(); }

}  // namespace cordon
