/*
 * Turns trigger and collision contacts into flags, counts and sounds. Cuffing sets the level
 * manager's bhasDetainedPerson, and the hand-in requires that flag and clears it, so one activist
 * at most is carried at a time. Cuffing and death only raise flags on the activist's controller,
 * which changes its pose and movement in its own update.
 */
#include "game/v1/gameplay/ActivistDetention.h"

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::game {

void ActivistDetentionManager::Describe(FieldVisitor& v) {
    v.Field("activistCharacterControllerManager", activistCharacterControllerManager);
}

void ActivistDetentionManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kOfficer)) return;
    levelManager* lm = levelManager::Instance();
    ActivistCharacterControllerManager* activist = activistCharacterControllerManager.Get();
    // Checked before anything changes, so a refused cuffing leaves no flag set and plays no sound.
    if (!lm || lm->bhasDetainedPerson || !activist) return;
    activist->bDetentionActive = true;
    Play(activist->CuffetSound);
    lm->bhasDetainedPerson = true;
}

void PlayerDetentionManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kActivist)) return;
    levelManager* lm = levelManager::Instance();
    if (!lm || !lm->bhasDetainedPerson) return;
    // Cleared at once, so a second contact from the same activist stops at the test above and is
    // not counted twice.
    lm->bhasDetainedPerson = false;
    ++lm->currentActivistDetention;
    world().Destroy(&other.gameObject());
}

void ActivistDeathManager::Describe(FieldVisitor& v) {
    v.Field("activistCharacterControllerManager", activistCharacterControllerManager);
    v.Field("deathSound", deathSound);
}

void ActivistDeathManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kActivistDeath)) return;
    Log::Info("İsyancı Öldü!!!");
    if (ActivistCharacterControllerManager* activist = activistCharacterControllerManager.Get())
        activist->bDeathActive = true;
    Play(deathSound);
    if (levelManager* lm = levelManager::Instance(); lm && !lm->activistSounds.empty()) Play(lm->activistSounds[0]);
    // The kill volume kills no further activist.
    other.gameObject().SetActive(false);
    // The routine belongs to this component, while the object switched off above is the kill
    // volume, so the wait is not tied to that volume.
    StartRoutine(activistDeathSoundVolumeOffTimeFunction());
}

Routine ActivistDeathManager::activistDeathSoundVolumeOffTimeFunction() {
    co_await WaitForSeconds(kFailDelaySeconds);
    // Fetched again after the wait, since the level manager may have gone in the meantime.
    if (levelManager* lm = levelManager::Instance()) {
        lm->activistDeath_bool = true;
        Play(lm->levelLoseSoundEffect);
    }
}

void Outline::Describe(FieldVisitor& v) {
    v.Field("OutlineColor", OutlineColor);
    v.Field("OutlineWidth", OutlineWidth);
}

void ActivistContactOutlineManager::Describe(FieldVisitor& v) { v.Field("outline", outline); }

// Repeats for as long as contact lasts. If two aim volumes overlap the activist and one leaves,
// the exit turns the outline off and the next stay from the other turns it on again.
void ActivistContactOutlineManager::OnTriggerStay(Collider& other) {
    if (!other.CompareTag(tags::kWaterContactOutline)) return;
    if (Outline* o = outline.Get()) o->SetEnabled(true);
}

void ActivistContactOutlineManager::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(tags::kWaterContactOutline)) return;
    if (Outline* o = outline.Get()) o->SetEnabled(false);
}

void FireworkCollision::Describe(FieldVisitor& v) { v.Field("explosionEffect", explosionEffect); }

void FireworkCollision::OnCollisionEnter(const Collision&) {
    // The destroy waits for the frame's end; one step may report more contacts.
    if (exploded_) return;
    exploded_ = true;
    world().Destroy(&gameObject());
    // Tested after the destroy, so a firework without an effect still disappears. The effect is an
    // object of its own, outlives the firework and gets its own timed removal.
    if (explosionEffect.Empty()) return;
    if (GameObject* effect = world().Instantiate(explosionEffect, transform().position(), math::Identity()))
        v1::V1DelayedDestroy::Schedule(*effect, kEffectLifeSeconds);
}

void stoneManager::Start() { stoneSound.Reset(GetComponent<AudioSource>()); }

void stoneManager::OnCollisionEnter(const Collision&) {
    // A bouncing or rolling stone reports many contacts; a sound already playing is left to finish
    // and not restarted.
    if (AudioSource* s = stoneSound.Get(); s && !s->isPlaying()) s->Play();
}

void denemeWater::OnParticleCollision(GameObject& other) {
    if (Rigidbody* body = other.GetComponent<Rigidbody>()) body->AddExplosionForce(10, transform().position(), 1, 0);
}

}  // namespace cordon::game
