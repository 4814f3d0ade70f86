#pragma once
// An activist's deterrence meter (100 down to 0) and its world-space bar.
// Water from the cannon or a gas cloud lowers the meter at one rate however
// many touch; without contact it recovers. At 0 the activist surrenders
// (final: a meter at 0 never recovers) and the mission's surrender count
// rises once. Once the activist is cuffed, this component also runs the
// cuffing time, during which the officer cannot move, and switches the bar's
// labels through surrendered, cuffed, detained and died.
//
// The meter changes in physics steps; the bar follows in the next frame.
// The rates are fixed before the first frame by the vehicle kind.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include "game/activists/HazardSupport.h"

namespace cordon::game {

class EnemyAI;

class ActivistDeterredManagerV2 : public Component {
    CORDON_COMPONENT(ActivistDeterredManagerV2)
public:
    static constexpr float INV_100 = 0.01f;

    Handle<EnemyAI> _enemyAI;
    Handle<GameObject> _bar;  // must start hidden: only a change of the wish acts
    Handle<ui::Image> _waterTriggerImage, _gasTriggerImage;
    Handle<ui::Image> _valueImage;
    Handle<ui::Text> _valueText;
    Handle<ui::Text> _activistSurrenderWarningText, _activistDiedWarningText;
    float _activistMaxDeterred = 100;  // the meter itself
    float _lastActivistDeterred = -1;  // -1 forces the next refresh
    bool _uiActive = false;
    bool _uiDirty = false;
    bool _surrenderUIShown = false, _detentionUISet = false, _deathUISet = false;
    bool _surrenderStateChanged = false, _deathStateChanged = false;
    bool _detentionFinished = false;
    bool _inNozzleRange = false;
    float _decreaseRate = 0;
    float _waterDeterredDuration = 0, _gasBombDeterredDuration = 0;
    hazards::ContactSet _activeWaterAreas, _activeGasBombs;
    float _increaseRate = 0;
    float _waterDeterredIncreaseDuration = 0, _gasBombDeterredIncreaseDuration = 0;
    Handle<ui::Text> _activistCuffedWarningText, _activistDetainedWarningText;
    float _cuffetDuration = 0;  // counted down in place

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool DetentionEnded() const { return _detentionEnded; }

private:
    void UpdateBar();
    void UpdateIcons();
    void UpdateCuffing();
    void RefreshMeter();

    bool _detentionEnded = false;  // the officer has been let go
};

}  // namespace cordon::game
