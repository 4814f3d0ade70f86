#pragma once
// The version-1 activist's detention and death, and the thrown objects:
//  - ActivistDetentionManager (the cuffing trigger, active only while the
//    activist kneels uncuffed): the officer touching it cuffs and carries it;
//  - PlayerDetentionManager (the hand-in point): an activist brought there
//    while one is carried counts as handed in and is removed;
//  - ActivistDeathManager: a kill volume kills the activist, and 7.4 s later
//    the mission fails;
//  - ActivistContactOutlineManager and Outline: the highlight while the
//    nozzle's aim volume touches the activist;
//  - FireworkCollision and stoneManager on the thrown-object templates;
//  - denemeWater: a test component that pushes bodies hit by water particles.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace cordon {
class AudioSource;
}

namespace cordon::game {

class ActivistCharacterControllerManager;

class ActivistDetentionManager : public Component {
    CORDON_COMPONENT(ActivistDetentionManager)
public:
    Handle<ActivistCharacterControllerManager> activistCharacterControllerManager;

    void Describe(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
};

class PlayerDetentionManager : public Component {
    CORDON_COMPONENT(PlayerDetentionManager)
public:
    void OnTriggerEnter(Collider& other) override;
};

class ActivistDeathManager : public Component {
    CORDON_COMPONENT(ActivistDeathManager)
public:
    static constexpr float kFailDelaySeconds = 7.4f;

    Handle<ActivistCharacterControllerManager> activistCharacterControllerManager;
    Handle<AudioSource> deathSound;

    void Describe(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;

    Routine activistDeathSoundVolumeOffTimeFunction();
};

// The highlight drawn around a character; the component's enabled switch
// turns it on and off.
class Outline : public Component {
    CORDON_COMPONENT(Outline)
public:
    Color OutlineColor{1, 1, 1, 1};
    float OutlineWidth = 2;

    void Describe(FieldVisitor& v) override;
};

class ActivistContactOutlineManager : public Component {
    CORDON_COMPONENT(ActivistContactOutlineManager)
public:
    Handle<Outline> outline;

    void Describe(FieldVisitor& v) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class FireworkCollision : public Component {
    CORDON_COMPONENT(FireworkCollision)
public:
    static constexpr float kEffectLifeSeconds = 2.5f;

    TemplateRef explosionEffect;

    void Describe(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool exploded_ = false;
};

class stoneManager : public Component {
    CORDON_COMPONENT(stoneManager)
public:
    Handle<AudioSource> stoneSound;  // on this object, fetched before the first frame

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

class denemeWater : public Component {
    CORDON_COMPONENT(denemeWater)
public:
    void OnParticleCollision(GameObject& other) override;
};

}  // namespace cordon::game
