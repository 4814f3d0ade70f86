#include "game/activists/ActivistTriggers.h"

#include "game/activists/EnemyAI.h"
#include "game/mission/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace cordon::game {

void ActivistDetentionManagerV2::Describe(FieldVisitor& v) { v.Field("_enemyAI", _enemyAI); }

void ActivistDetentionManagerV2::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("RPMalePlayer")) return;
    LevelManager* level = LevelManager::Instance();
    EnemyAI* ai = _enemyAI.Get();
    if (!level || !ai || level->HasDetainedPerson()) return;
    ai->DetentionActive = true;
    if (AudioSource* sound = ai->CuffetSound.Get()) sound->Play();
    level->SetHasDetainedPerson(true);
}

void PlayerDetentionManagerV2::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.CompareTag("Activist")) return;
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->HasDetainedPerson()) return;
    // Only the carried activist is handed in: a free one that runs into the
    // point while the officer carries someone is neither counted nor removed.
    const EnemyAI* ai = entering.GetComponent<EnemyAI>();
    if (!ai || !ai->DetentionActive) return;
    level->SetHasDetainedPerson(false);
    level->SetCurrentActivistDetention(level->CurrentActivistDetention() + 1);
    world().Destroy(&entering);
}

void ActivistDeathManagerV2::Describe(FieldVisitor& v) {
    v.Field("_enemyAI", _enemyAI);
    v.Field("_deathSound", _deathSound);
    v.Field("_yuhSlogan", _yuhSlogan);
}

void ActivistDeathManagerV2::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    if (!volume.CompareTag("rcv_ActivistDeath")) return;
    if (EnemyAI* ai = _enemyAI.Get()) ai->DeathActive = true;
    if (AudioSource* s = _deathSound.Get()) s->Play();
    if (AudioSource* s = _yuhSlogan.Get()) s->Play();
    volume.SetActive(false);
}

}  // namespace cordon::game
