#include "game/activists/ActivistTriggers.h"

#include "game/Tags.h"
#include "game/activists/ActivistDeterredManagerV2.h"
#include "game/activists/EnemyAI.h"
#include "game/mission/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace cordon::game {

void ActivistDetentionManagerV2::Describe(FieldVisitor& v) { v.Field("_enemyAI", _enemyAI); }

void ActivistDetentionManagerV2::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kOfficer)) return;
    LevelManager* level = LevelManager::Instance();
    EnemyAI* ai = _enemyAI.Get();
    if (!level || !ai || level->HasDetainedPerson()) return;
    // Only a surrendered activist that is alive can be cuffed, whatever the
    // state of the trigger object.
    if (!ai->SurrenderActive || ai->DeathActive) return;
    ai->DetentionActive = true;
    if (AudioSource* sound = ai->CuffetSound.Get()) sound->Play();
    level->SetHasDetainedPerson(true);
}

void PlayerDetentionManagerV2::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.CompareTag(tags::kActivist)) return;
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->HasDetainedPerson()) return;
    // Only the carried activist is handed in, once its cuffing has ended: a
    // free one that runs into the point while the officer carries someone is
    // neither counted nor removed, and one cuffed right at the point waits
    // until the officer has finished.
    const EnemyAI* ai = entering.GetComponent<EnemyAI>();
    if (!ai || !ai->DetentionActive) return;
    const auto* meter = entering.GetComponentInChildren<ActivistDeterredManagerV2>();
    if (meter && !meter->DetentionEnded()) return;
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
    if (!volume.CompareTag(tags::kActivistDeath)) return;
    if (EnemyAI* ai = _enemyAI.Get()) {
        ai->DeathActive = true;
        // A dead activist can no longer be cuffed.
        if (GameObject* cuff = ai->_detentionTrigger.Get()) cuff->SetActive(false);
    }
    if (AudioSource* s = _deathSound.Get()) s->Play();
    if (AudioSource* s = _yuhSlogan.Get()) s->Play();
    volume.SetActive(false);
}

}  // namespace cordon::game
