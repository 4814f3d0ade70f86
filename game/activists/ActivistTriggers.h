#pragma once
// The three trigger components that finish an activist's story.
//
// ActivistDetentionManagerV2 sits on the activist's detention trigger, which
// EnemyAI switches on only once the activist has surrendered (so the scene
// must start it switched off): the officer walking in while he carries
// nobody cuffs the activist. PlayerDetentionManagerV2 sits on the map's
// hand-in point: the carried activist arriving there is counted and removed.
// ActivistDeathManagerV2 sits on the activist's death trigger: a kill volume
// touching it kills the activist and is switched off, so each kills once.
//
// The officer carries at most one activist (LevelManager::HasDetainedPerson).

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class AudioSource;
}

namespace cordon::game {

class EnemyAI;

class ActivistDetentionManagerV2 : public Component {
    CORDON_COMPONENT(ActivistDetentionManagerV2)
public:
    Handle<EnemyAI> _enemyAI;

    void Describe(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
};

class PlayerDetentionManagerV2 : public Component {
    CORDON_COMPONENT(PlayerDetentionManagerV2)
public:
    void OnTriggerEnter(Collider& other) override;
};

class ActivistDeathManagerV2 : public Component {
    CORDON_COMPONENT(ActivistDeathManagerV2)
public:
    Handle<EnemyAI> _enemyAI;
    Handle<AudioSource> _deathSound;
    Handle<AudioSource> _yuhSlogan;

    void Describe(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace cordon::game
