/*
 * Fires grenades from a limited magazine and runs the life of what is fired. A button click only
 * flips Shot_bool; the next Update acts on it through GasGrenadeShotFunction, which launches the
 * capsule, takes one from the magazine and locks the button until a delayed call opens it again.
 * With an empty magazine Update keeps the button off and handles the reload panel, until
 * GasGrenadeLoadShowAD refills. From its launch on the capsule is independent of the launcher: its
 * first collision replaces it with a cloud, which schedules its own end.
 */
#include "game/v1/gameplay/GasGrenadeShotManager.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// The diagnostics were written with a broken encoding: each "ü", "ı" and "ş"
// became a replacement character, and the texts are kept byte for byte.
constexpr std::string_view kNoAmmoLog = "M\xEF\xBF\xBDhimmat Kalmad\xEF\xBF\xBD!";
constexpr std::string_view kShotLog = "At\xEF\xBF\xBD\xEF\xBF\xBD Yapabildim";

using v1panel::SetInteractable;
}  // namespace

void GasGrenadeShotManager::Describe(FieldVisitor& v) {
    v.Field("GasGrenade", GasGrenade);
    v.Field("ShotPoint", ShotPoint);
    v.Field("ShotButton", ShotButton);
    v.Field("GasGrenadeMax", GasGrenadeMax);
    v.Field("GasGrenadeCurrent", GasGrenadeCurrent);
    v.Field("GasGrenadeAmountDivision", GasGrenadeAmountDivision);
    v.Field("GasGrenadeBar_Amount_Image", GasGrenadeBar_Amount_Image);
    v.Field("GasGrenadeCurrent_Text", GasGrenadeCurrent_Text);
    v.Field("GasGrenadeLoadNoStation_Panel", GasGrenadeLoadNoStation_Panel);
    v.Field("ShotSpeed", ShotSpeed);

    v.Method("ShotButtonClick", this, &GasGrenadeShotManager::ShotButtonClick);
    v.Method("GasGrenadeLoadShowAD", this, &GasGrenadeShotManager::GasGrenadeLoadShowAD);
    // GasGrenadeShotFunction passes this same string to Invoke, so the two must be renamed
    // together.
    v.Method("ShotButtonInterectableOpen", this, &GasGrenadeShotManager::ShotButtonInterectableOpen);
}

void GasGrenadeShotManager::Start() {
    ShotAudioSource.Reset(GetComponent<AudioSource>());
    SetShown(GasGrenadeLoadNoStation_Panel, false);
    FillAmount();
}

void GasGrenadeShotManager::Update() {
    // After the last grenade the count goes from 1 to 0 here and the method returns, so the empty
    // magazine is first dealt with in the next frame.
    if (Shot_bool && GasGrenadeCurrent >= 1) {
        GasGrenadeShotFunction();
        SetShown(GasGrenadeLoadNoStation_Panel, false);
        LoadPanelActive_bool = false;
        return;
    }
    if (GasGrenadeCurrent >= 1) return;
    Log::Info(kNoAmmoLog);
    SetInteractable(ShotButton, false);
    const levelManager* lm = levelManager::Instance();
    if (lm && lm->missionCompleted_bool && lm->missionFailed_bool) return;
    SetShown(GasGrenadeLoadNoStation_Panel, true);
    LoadPanelActive_bool = true;
}

void GasGrenadeShotManager::GasGrenadeLoadShowAD() {
    // Must come first: FillAmount and ShotButtonInterectableOpen both read the new count, and with
    // the old 0 the button would stay off.
    GasGrenadeCurrent = GasGrenadeMax;
    SetShown(GasGrenadeLoadNoStation_Panel, false);
    LoadPanelActive_bool = false;
    FillAmount();
    ShotButtonInterectableOpen();
}

// The bar divides by GasGrenadeAmountDivision, the text shows GasGrenadeMax, so the two agree only
// when these fields match. With 3 of 5 left and a division of 5 the bar is at 0.6; with a division
// of 10 it would be at 0.3 beside the same "3/5".
void GasGrenadeShotManager::FillAmount() {
    if (ui::Image* bar = GasGrenadeBar_Amount_Image.Get())
        bar->SetFillAmount(static_cast<float>(GasGrenadeCurrent) / GasGrenadeAmountDivision);
    if (ui::Text* t = GasGrenadeCurrent_Text.Get())
        t->text = std::to_string(GasGrenadeCurrent) + "/" + std::to_string(GasGrenadeMax);
}

void GasGrenadeShotManager::ShotButtonInterectableOpen() {
    // The delayed call after the last shot also arrives here; the count is then 0 and the button
    // stays off.
    if (GasGrenadeCurrent >= 1) SetInteractable(ShotButton, true);
}

void GasGrenadeShotManager::GasGrenadeShotFunction() {
    Log::Info(kShotLog);
    GameObject* muzzle = ShotPoint.Get();
    if (muzzle) {
        const Transform& at = muzzle->transform();
        if (GameObject* grenade = world().Instantiate(GasGrenade, at.position(), at.rotation())) {
            if (Rigidbody* body = grenade->GetComponent<Rigidbody>()) {
                // An impulse is divided by the body's mass, so ShotSpeed equals the launch speed
                // only for a mass of 1: a value of 20 on a mass of 2 starts at 10.
                body->AddForce(at.forward() * ShotSpeed, ForceMode::Impulse);
                body->drag = 1;
            } else {
                Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() + "': GasGrenade: template '" +
                           GasGrenade.name + "' has no Rigidbody");
            }
        }
    } else {
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() + "': ShotPoint is not set");
    }
    // Uses up the request. Left set, it would make Update fire again every frame until the
    // magazine was empty.
    Shot_bool = false;
    SetInteractable(ShotButton, false);
    --GasGrenadeCurrent;
    if (AudioSource* s = ShotAudioSource.Get()) s->Play();
    FillAmount();
    Invoke("ShotButtonInterectableOpen", kButtonLockSeconds);
}

void GasGrenadeCapsuleCollision::Describe(FieldVisitor& v) { v.Field("GasGrenadeEffect", GasGrenadeEffect); }

void GasGrenadeCapsuleCollision::OnCollisionEnter(const Collision&) {
    // Destroy is deferred to the end of the frame; later contacts of the same
    // step must not burst a second cloud.
    if (burst_) return;
    burst_ = true;
    world().Destroy(&gameObject());
    // The capsule still exists until the end of the frame, so its position can be read after
    // Destroy. The identity rotation keeps the cloud upright however the capsule was tumbling;
    // without an effect template the capsule just disappears.
    if (!GasGrenadeEffect.Empty()) world().Instantiate(GasGrenadeEffect, transform().position(), math::Identity());
}

void GasGrenadeComponents::Describe(FieldVisitor& v) {
    v.Field("ParticleSystem_Object", ParticleSystem_Object);
    v.Field("GasGrenadeParticleSystem", GasGrenadeParticleSystem);
    v.Method("GasGrenadeEmissionDeactive", this, &GasGrenadeComponents::GasGrenadeEmissionDeactive);
    v.Method("GasGrenadeDestroy", this, &GasGrenadeComponents::GasGrenadeDestroy);
}

void GasGrenadeComponents::Start() {
    if (ParticleSystem* ps = GasGrenadeParticleSystem.Get()) ps->emission.rateOverTime = kEmissionRate;
    // Both delays count from Start, not from each other: emission stops at 10 s and removal
    // follows 2 s later, time in which particles already released can still be seen.
    Invoke("GasGrenadeEmissionDeactive", kEmissionSeconds);
    Invoke("GasGrenadeDestroy", kLifeSeconds);
}

void GasGrenadeComponents::GasGrenadeEmissionDeactive() {
    if (ParticleSystem* ps = GasGrenadeParticleSystem.Get()) ps->emission.rateOverTime = 0;
}

void GasGrenadeComponents::GasGrenadeDestroy() {
    // Removes the object named in the field, which need not be the one carrying this component.
    if (GameObject* root = ParticleSystem_Object.Get()) world().Destroy(root);
}

}  // namespace cordon::game
