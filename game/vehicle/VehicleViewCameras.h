#pragma once
// The two halves of the view while the officer drives.
//
// MainCameraHandover sits on the scene's own camera (the one the officer's
// free-look rig places): while the officer is aboard it gives up the
// "MainCamera" tag, so the main-camera lookup (and so the window, the
// officer's camera-relative input and the HUD markers) follows the vehicle
// camera that the camera switcher tags; when he gets out it takes the tag
// back, since getting out untags every vehicle camera.
//
// TurretCameraOrbit sits on the water cannon's aiming camera and swings it
// about the turret by the drag area's movement (a touch drag, or the mouse
// dragged across the same area on the desktop). The turret turns to face
// away from this camera, so dragging aims the jet.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::game {

class FixedTouchField;

class MainCameraHandover : public Component {
    CORDON_COMPONENT(MainCameraHandover)
public:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleEnterVehicle(bool aboard);
    bool _subscribed = false;
};

class TurretCameraOrbit : public Component {
    CORDON_COMPONENT(TurretCameraOrbit)
public:
    Handle<GameObject> Pivot;           // the turret
    Handle<FixedTouchField> DragField;  // the vehicle's drag area
    float DegreesPerPixel = 0.25f;
    float LookHeight = 0;  // metres above the pivot the camera looks at

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    float Yaw() const { return _yaw; }

private:
    void Place();

    Vector3 _offset{0, 0, 0};  // from the pivot, in the vehicle's frame, at yaw 0
    float _yaw = 0;            // degrees about the vehicle's up, clockwise seen from above
    bool _ready = false;
};

}  // namespace cordon::game
