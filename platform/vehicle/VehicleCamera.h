#pragma once
// Chase camera: sits behind and above its target and eases after it in
// LateUpdate, looking at a point above the target. Switching the component
// off stops it (the game's "rendering" switch for this view).

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {

class VehicleCamera : public Component {
    CORDON_COMPONENT(VehicleCamera)

public:
    Handle<GameObject> target;
    float distance = 6;
    float height = 2.5f;
    float lookAtHeight = 1;
    float heightDamping = 2;    // per second; 0 snaps
    float rotationDamping = 3;  // per second; 0 snaps

    void Describe(FieldVisitor& v) override;
    void OnEnable() override { snap_ = true; }
    void LateUpdate() override;

    // The next update jumps straight to the new target's view.
    void SetTarget(Transform* t);
    void SetTargetObject(GameObject* o);  // for scene-bound calls
    Transform* Target() const;

private:
    bool snap_ = true;
    float yaw_ = 0;
    float y_ = 0;
};

}  // namespace cordon
