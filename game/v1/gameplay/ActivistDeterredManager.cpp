/*
 * Keeps an activist's deterrence meter and the texts that go with it. Trigger callbacks collect
 * the water and gas areas in contact into two lists, and Update lowers or raises the meter by
 * whether either list has an entry. When the meter reaches 0, the surrender flag on the activist's
 * controller is set; the death and detention flags are read back from there and take over the
 * display. Start must run first, because it supplies the two rates.
 */
#include "game/v1/gameplay/ActivistDeterredManager.h"

#include <algorithm>

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/levelManager.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void ActivistDeterredManager::Describe(FieldVisitor& v) {
    v.Field("activistCharacterControllerManager", activistCharacterControllerManager);
    v.Field("thirdPersonUserControl", thirdPersonUserControl);
    v.Field("ActivistDeterredBar", ActivistDeterredBar);
    v.Field("ActivistDeterredBarAmount_Image", ActivistDeterredBarAmount_Image);
    v.Field("ActivistDeterredPercentileText", ActivistDeterredPercentileText);
    v.Field("ActivistSurrenderWarningText", ActivistSurrenderWarningText);
    v.Field("ActivistDiedWarningText", ActivistDiedWarningText);
    v.Field("bActivistContactControl", bActivistContactControl);
    v.Field("WaterDeterredDuration", WaterDeterredDuration);
    v.Field("GasBombDeterredDuration", GasBombDeterredDuration);
    v.Field("WaterDeterredIncreaseDuration", WaterDeterredIncreaseDuration);
    v.Field("GasBombDeterredIncreaseDuration", GasBombDeterredIncreaseDuration);
    v.Field("ActivistCuffedWarningText", ActivistCuffedWarningText);
    v.Field("ActivistDetainedWarningText", ActivistDetainedWarningText);
    v.Field("CuffetDuration", CuffetDuration);
    v.Field("PlayerPoliceCanvas", PlayerPoliceCanvas);
}

void ActivistDeterredManager::Start() {
    // The lookup comes first because the rates depend on the vehicle control. They are computed
    // once, so changing a duration field later has no effect.
    vehicleMovementControl.Reset(VehicleMovementControl::Find(world()));
    const v1::MeterRates rates =
        v1::MeterRatesFor(vehicleMovementControl.Get(), WaterDeterredDuration, WaterDeterredIncreaseDuration,
                          GasBombDeterredDuration, GasBombDeterredIncreaseDuration);
    DecreaseRate = rates.decrease;
    IncreaseRate = rates.increase;
}

// Stay arrives again at each physics step, so an area is added only if it is not yet listed. A
// single removal on exit is then enough.
void ActivistDeterredManager::OnTriggerStay(Collider& other) {
    if (other.CompareTag(tags::kWaterContact))
        v1::AddOnce(activeWaterAreas, other.gameObject());
    else if (other.CompareTag(tags::kGasGrenadeContact))
        v1::AddOnce(activeGasBombs, other.gameObject());
}

void ActivistDeterredManager::OnTriggerExit(Collider& other) {
    if (other.CompareTag(tags::kWaterContact))
        v1::RemoveObject(activeWaterAreas, other.gameObject());
    else if (other.CompareTag(tags::kGasGrenadeContact))
        v1::RemoveObject(activeGasBombs, other.gameObject());
}

void ActivistDeterredManager::SetCanMove(bool on) {
    if (ThirdPersonUserControl* officer = thirdPersonUserControl.Get()) officer->canMove = on;
}

void ActivistDeterredManager::Update() {
    ActivistCharacterControllerManager* activist = activistCharacterControllerManager.Get();
    // Death is tested before detention, so an activist who dies while cuffed shows the death text
    // and the cuffing countdown stops.
    if (activist && activist->bDeathActive) {
        SetShown(ActivistDeterredBarAmount_Image, false);
        SetShown(ActivistDeterredPercentileText, false);
        SetShown(ActivistSurrenderWarningText, false);
        SetShown(ActivistCuffedWarningText, false);
        SetShown(ActivistDetainedWarningText, false);
        SetShown(ActivistDiedWarningText, true);
    } else if (activist && activist->bDetentionActive) {
        SetShown(ActivistDeterredBarAmount_Image, false);
        SetShown(ActivistDeterredPercentileText, false);
        SetShown(ActivistSurrenderWarningText, false);
        // Example with 0.05 s left and frames of 0.02 s: 0.03, 0.01, then -0.01, which is clamped
        // to 0. The fourth frame finds 0, shows the detained text and gives the officer movement
        // back.
        if (CuffetDuration != 0) {
            CuffetDuration -= world().time().deltaTime();
            SetShown(ActivistCuffedWarningText, true);
            SetShown(PlayerPoliceCanvas, false);
            SetCanMove(false);
        } else {
            SetShown(ActivistCuffedWarningText, false);
            SetShown(ActivistDetainedWarningText, true);
            SetShown(PlayerPoliceCanvas, true);
            // Repeated on each later frame of the detention, so a canMove switched off elsewhere
            // is switched on again.
            SetCanMove(true);
        }
        // The test above compares with exactly 0. Without this clamp the count would step past it
        // to a negative value and the officer would stay locked.
        CuffetDuration = std::max(CuffetDuration, 0.0f);
    } else {
        // Shows the value left by the previous frame; this frame's change appears in the next.
        v1::ShowMeter(world(), ActivistDeterredBarAmount_Image.Get(), ActivistDeterredPercentileText.Get(),
                      ActivistMaxDeterred);
        // Only asks whether there is contact: three gas clouds lower the meter no faster than one
        // stream of water.
        if (!activeWaterAreas.empty() || !activeGasBombs.empty())
            Lower();
        else
            Raise();
    }

    // Runs in every branch and after the meter step, so a contact dropped here has still counted
    // for this frame.
    v1::PruneContacts(activeWaterAreas, activeGasBombs);
}

void ActivistDeterredManager::Lower() {
    ActivistMaxDeterred = v1::LowerMeter(world(), ActivistMaxDeterred, DecreaseRate);
    ActivistCharacterControllerManager* activist = activistCharacterControllerManager.Get();
    // Contact goes on calling this after the meter is empty. The surrender flag lets the part
    // below run once, so the level manager counts each activist a single time. Without a
    // controller the meter still falls, but nobody surrenders.
    if (ActivistMaxDeterred != 0 || !activist || activist->bsurrenderActive) return;
    if (levelManager* lm = levelManager::Instance()) ++lm->currentActivist;
    SetShown(ActivistDeterredPercentileText, false);
    SetShown(ActivistSurrenderWarningText, true);
    activist->bsurrenderActive = true;
}

void ActivistDeterredManager::Raise() {
    ActivistMaxDeterred = v1::RaiseMeter(world(), ActivistMaxDeterred, IncreaseRate);
}

// Runs after the frame's updates, so the bar is turned from the pose the activist has already
// taken in this frame, including when it is being carried.
void ActivistDeterredManager::LateUpdate() {
    if (GameObject* bar = ActivistDeterredBar.Get())
        v1::FaceAwayFromViewer(bar->transform(), vehicleMovementControl.Get());
}

}  // namespace cordon::game
