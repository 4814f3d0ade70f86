#pragma once
// World-facing HUD helpers that follow whichever camera is live.
//
// HudCameraBinder points the waypoint-marker manager at the active camera:
// the first enabled camera on an active object, in scene order. With no such
// camera the last one stays bound.
//
// EnemyBarCameraFollowManager turns an activist's world-space meter bar
// about the vertical axis toward the vehicle's main camera while the officer
// drives, else toward the officer's free-look camera, else back to its own
// starting local rotation.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include "platform/render/Camera.h"

namespace cordon::game {

class HudCameraBinder : public Component {
    CORDON_COMPONENT(HudCameraBinder)
public:
    void Start() override;
    void Update() override;

    Camera* BoundCamera() const { return _activeCamera.Get(); }

private:
    Handle<Camera> _activeCamera;
};

class EnemyBarCameraFollowManager : public Component {
    CORDON_COMPONENT(EnemyBarCameraFollowManager)
public:
    void Describe(FieldVisitor& v) override { v.Field("_rotationSpeed", _rotationSpeed); }
    void Start() override { _initialLocalRotation = transform().localRotation(); }
    void Update() override;

private:
    // The camera the bar faces this frame, or nullptr.
    Transform* CameraToFace() const;

    Quaternion _initialLocalRotation = math::Identity();
    float _rotationSpeed = 0;
};

}  // namespace cordon::game
