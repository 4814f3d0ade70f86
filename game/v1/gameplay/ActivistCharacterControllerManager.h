#pragma once
// A version-1 activist's behaviour. Every frame it picks, by priority: dead,
// surrendered (kneeling; carried once cuffed), running to an escape point,
// throwing (or dancing) at the player, idle. Every physics step it moves the
// rigid body along the path the navigation agent plans (the agent only
// plans). The throw animation's event spawns and launches the thrown object.
//
// The player is the vehicle while the officer drives, else the officer. The
// death, surrender and cuffing flags are set by the deterrence, detention and
// death components.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"

namespace cordon {
class Animator;
class AudioSource;
class NavMeshAgent;
class Rigidbody;
}  // namespace cordon

namespace cordon::game {

class VehicleMovementControl;

class ActivistCharacterControllerManager : public Component {
    CORDON_COMPONENT(ActivistCharacterControllerManager)
public:
    enum class activistAnimationsStates {
        Idle = 0,
        Run = 1,
        Throw = 2,
        Dance = 3,
        Praying = 4,
        Praying3 = 5,
        Death = 6
    };

    static constexpr float kCrossFade = 0.1f;

    Handle<VehicleMovementControl> vehicleMovementControl;  // found: on "DriveVehicleCube"
    Handle<Animator> activistAnimator;                      // found: own object
    Handle<Rigidbody> rb;                                   // found: own object
    activistAnimationsStates animationState = activistAnimationsStates::Idle;
    Handle<NavMeshAgent> _pathAgent;  // found: own object
    Handle<GameObject> policeTarget;
    Handle<GameObject> vehicleTarget;  // found: "ActivistVehicleTarget_Object"
    Handle<GameObject> FaceMask;
    bool bFaceMaskActive = false;
    TemplateRef stonePrefab;
    TemplateRef molotovPrefab;
    TemplateRef fireworkPrefab;
    Handle<GameObject> enemyHandRig;
    float throwDetectionRange = 0;
    float throwForce = 0;
    float throwUpForce = 0;
    float fireworkSpeed = 0;
    bool bStoneActive = false;
    bool bMolotovActive = false;
    bool bFireworkActive = false;
    bool bDanceActive = false;
    float escapeDetectionRange = 0;
    std::vector<Handle<GameObject>> escapeTargets;
    int currentEscapeTargetIndex = 0;
    bool bIsRunning = false;
    bool bsurrenderActive = false;
    bool bDeathActive = false;
    Handle<GameObject> playerVehicle;  // found: tag "Player"
    Handle<GameObject> playerPolice;
    Handle<GameObject> currentEscapeTarget;
    Handle<GameObject> detentionTriggerObject;
    Handle<GameObject> deathTriggerObject;
    Handle<GameObject> detentionTarget;
    Handle<AudioSource> CuffetSound;
    bool bDetentionActive = false;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override { AIFunction(); }
    void FixedUpdate() override;

    // Called by the throw animation's event.
    void ThrowObjectAnimEventFunction();

    float GetDistanceToCurrentTarget() const;
    GameObject* GetCurrentTarget() const;
    GameObject* GetCurrentTargetObject() const;
    // The escape point scoring best against the player (see the .cpp).
    GameObject* GetBestEscapeTarget() const;

    static const char* StateName(activistAnimationsStates s);

private:
    void AIFunction();
    void StopActivist();
    void EscapeFunction();
    void TargetPlayerFunction();
    void TargetFunction(const Vector3& point, float factor);
    void ThrowObjectFunction();
    void CrossFadeTo(activistAnimationsStates s);
    void SetBool(const char* name, bool value);
    bool IsDriving() const;
};

}  // namespace cordon::game
