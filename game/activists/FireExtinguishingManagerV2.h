#pragma once
// A fire's health meter (100 down to 0) and its world-space bar. Water from
// the cannon or a gas cloud lowers it at one rate; without contact the fire
// grows back toward 100. At 0 the fire object is destroyed (final) and the
// mission's fire count rises once; this component stays in the scene.
//
// The rates are fixed before the first frame by the vehicle kind. The meter
// changes in physics steps; the bar shows it every frame; stale water
// contacts are dropped after every frame's updates.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include "game/activists/HazardSupport.h"

namespace cordon::game {

class FireExtinguishingManagerV2 : public Component {
    CORDON_COMPONENT(FireExtinguishingManagerV2)
public:
    static constexpr float INV_100 = 0.01f;

    Handle<GameObject> _bar;  // must start hidden: only a change of the wish acts
    Handle<ui::Image> _waterTriggerImage, _gasTriggerImage;
    Handle<ui::Image> _valueImage;
    Handle<ui::Text> _valueText;
    float _lastFireHealth = -1;
    bool _uiActive = false;
    bool _inNozzleRange = false;
    // The flames; not this component's own object, which outlives them.
    Handle<GameObject> _fire;
    float _fireMaxHealth = 100;  // the meter itself
    float _decreaseRate = 0;
    float _waterExtinguishingDuration = 0, _gasBombExtinguishingDuration = 0;
    hazards::ContactSet _activeWaterAreas, _activeGasBombs;
    bool _fireDestroyed = false;
    float _increaseRate = 0;
    float _waterExtinguishingIncreaseDuration = 0, _gasBombExtinguishingIncreaseDuration = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

// A marked zone: counts the barricade colliders inside it into the mission's
// shared barricade count, and takes one off again when it leaves.
class ActivistBarricadeContactManager : public Component {
    CORDON_COMPONENT(ActivistBarricadeContactManager)
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace cordon::game
