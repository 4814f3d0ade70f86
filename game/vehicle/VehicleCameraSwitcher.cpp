/*
 * Steps an index through the camera list and makes the enabled flags and the main-camera tag
 * follow it. Start, SwitchCamera and ForceRefresh all end in UpdateCameras, which hands the chosen
 * camera to SetActiveCameraTag; the camera remembered there is the one the next switch untags.
 * DisableAllCameras and UntagAllCameras forget that camera but leave currentIndex alone, so a
 * later ForceRefresh brings back the same view.
 */
#include "game/vehicle/VehicleCameraSwitcher.h"

#include "game/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game {

void VehicleCameraSwitcher::Describe(FieldVisitor& v) {
    v.Required("Vehicle", Vehicle);
    v.Required("ScreenDrag", ScreenDrag);
    v.Required("VehicleCamera", VehicleCamera);
    v.Required("cameras", cameras);
    v.Field("currentIndex", currentIndex);
    v.Method("SwitchCamera", this, &VehicleCameraSwitcher::SwitchCamera);
    v.Method("ForceRefresh", this, &VehicleCameraSwitcher::ForceRefresh);
    v.Method("DisableAllCameras", this, &VehicleCameraSwitcher::DisableAllCameras);
}

void VehicleCameraSwitcher::SwitchCamera() {
    const int count = static_cast<int>(cameras.size());
    if (count == 0) return;
    // Three cameras give 0, 1, 2, 0 and so on.
    currentIndex = (currentIndex + 1) % count;
    // An index of 3 or more matches neither branch and leaves the drag area as the view before it
    // did.
    if (currentIndex == 0 || currentIndex == 2) {
        if (ScreenDrag) ScreenDrag->SetActive(true);
    } else if (currentIndex == 1) {
        if (ScreenDrag) ScreenDrag->SetActive(false);
        if (VehicleCamera) VehicleCamera->SetTargetObject(Vehicle.Get());
    }
    UpdateCameras();
}

void VehicleCameraSwitcher::UpdateCameras() {
    for (size_t i = 0; i < cameras.size(); ++i)
        if (Camera* c = cameras[i].Get()) c->SetEnabled(static_cast<int>(i) == currentIndex);
    if (currentIndex >= 0 && currentIndex < static_cast<int>(cameras.size()))
        SetActiveCameraTag(cameras[static_cast<size_t>(currentIndex)].Get());
}

void VehicleCameraSwitcher::SetActiveCameraTag(Camera* cam) {
    Camera* previous = _previousMainCamera.Get();
    // Refreshing the same view skips the untagging. A null cam takes the tag from the old camera
    // and gives it to none.
    if (previous && previous != cam) previous->gameObject().SetTag(std::string(tags::kUntagged));
    if (cam) {
        cam->gameObject().SetTag(std::string(tags::kMainCamera));
        _previousMainCamera.Reset(cam);
    }
}

void VehicleCameraSwitcher::DisableAllCameras() {
    for (auto& h : cameras)
        if (Camera* c = h.Get()) c->SetEnabled(false);
    if (Camera* previous = _previousMainCamera.Get()) {
        previous->gameObject().SetTag(std::string(tags::kUntagged));
        _previousMainCamera.Reset();
    }
}

// Clears the tag on the whole list, not just on the remembered camera, and leaves the enabled
// flags as they are.
void VehicleCameraSwitcher::UntagAllCameras() {
    if (cameras.empty()) return;
    for (auto& h : cameras)
        if (Camera* c = h.Get()) c->gameObject().SetTag(std::string(tags::kUntagged));
    _previousMainCamera.Reset();
}

}  // namespace cordon::game
