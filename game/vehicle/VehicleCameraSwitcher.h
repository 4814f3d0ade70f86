#pragma once
// Cycles through the vehicle's cameras: only the current one is enabled and
// carries the "MainCamera" tag that the engine's main-camera lookup follows.
// The camera list must hold at least one camera, no empty entry, and
// currentIndex must lie inside it; only UntagAllCameras tolerates less.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game {

class VehicleCameraSwitcher : public Component {
    CORDON_COMPONENT(VehicleCameraSwitcher)
public:
    Handle<GameObject> Vehicle;
    Handle<GameObject> ScreenDrag;
    Handle<cordon::VehicleCamera> VehicleCamera;
    std::vector<Handle<Camera>> cameras;
    int currentIndex = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override { UpdateCameras(); }

    void SwitchCamera();
    void ForceRefresh() { UpdateCameras(); }
    void UpdateCameras();
    void SetActiveCameraTag(Camera* cam);
    void DisableAllCameras();
    void UntagAllCameras();

    Camera* PreviousMainCamera() const { return _previousMainCamera.Get(); }

private:
    Handle<Camera> _previousMainCamera;
};

}  // namespace cordon::game
