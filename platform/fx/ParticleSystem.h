#pragma once
// ParticleSystem: point particles emitted from a cone along the object's
// forward (+Z), simulated in world space once per fixed step (FxSystem), so
// that collisions and their callbacks happen at physics rate. Nothing is drawn
// here: the renderer reads the live particles through GetParticles.
//
// Collision (when collision.enabled): each live particle's path over the step
// is tested against the physics colliders; the first collider hit kills the
// particle. Trigger volumes count as hits unless collision.collidesWithTriggers
// is off (the water jet must reach activists' and fires' trigger volumes).
// Colliders of the system's own object, its children, and of the body the
// system rides on are ignored, so a nozzle inside its vehicle still sprays.
// A hit calls OnParticleCollision(systemObject) on the components of the hit
// collider's object (and of its body's object, when different), and
// OnParticleCollision(hitObject) on the components of the system's object,
// where hitObject is the hit collider's body object if it has a body, else the
// collider's object. Each (system, hit object) pair gets at most one callback
// per fixed step, however many particles hit.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cordon {

class FxSystem;

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    void Describe(FieldVisitor& v);
};

// A cone opening along +Z: particles start on a disc of `radius` and leave it
// tilted outward, by up to `angle` degrees at the rim.
struct ParticleShape {
    bool enabled = true;
    float angle = 25.0f;
    float radius = 1.0f;
    void Describe(FieldVisitor& v);
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    Color color = Color::White();  // multiplies startColor over the whole life
    void Describe(FieldVisitor& v);
};

struct ParticleCollision {
    bool enabled = false;
    bool collidesWithTriggers = true;
    bool sendCollisionMessages = true;
    void Describe(FieldVisitor& v);
};

struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 0;
    Color color = Color::White();
};

class ParticleSystem : public Component {
    CORDON_COMPONENT(ParticleSystem)
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5.0f;  // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times the physics gravity
    int maxParticles = 1000;
    int randomSeed = 0;  // 0: a fixed seed; runs repeat exactly either way

    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleCollision collision;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    // Stops emitting; live particles run out their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Playing: emitting, or waiting for live particles after a non-looping cycle ended.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Time into the current cycle.
    float time() const { return cycleTime_; }
    void SetColorOverLifetime(const Color& c) {
        colorOverLifetime.enabled = true;
        colorOverLifetime.color = c;
    }
    // Live particles with their current colour.
    void GetParticles(std::vector<Particle>& out) const;

    // ---- for FxSystem
    void Emit(int count);
    std::vector<Particle>& Particles() { return particles_; }
    void AdvanceClock(float dt);  // emission and cycle bookkeeping
    float NextRandom();

private:
    std::vector<Particle> particles_;
    FxSystem* system_ = nullptr;
    float cycleTime_ = 0;
    double emitAccumulator_ = 0;
    uint64_t rng_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

void RegisterFxComponents();

}  // namespace cordon
