#pragma once
// Two small helpers of the mission scenes.

#include "platform/core/Component.h"

namespace cordon::game {

// Turns the scene's directional light to its configured Euler angles
// (degrees) before the first frame.
class DirectionalLightTransformManager : public Component {
    CORDON_COMPONENT(DirectionalLightTransformManager)
public:
    float initialXRotation = 0;
    float initialYRotation = 0;
    float initialZRotation = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
};

// A debugging key: 1 stops and restarts game time. It touches nothing else,
// so it can restart time behind an open pause panel.
class TimeScaleControl : public Component {
    CORDON_COMPONENT(TimeScaleControl)
public:
    bool isPaused = false;

    void Describe(FieldVisitor& v) override { v.Field("isPaused", isPaused); }
    void Update() override;
};

}  // namespace cordon::game
