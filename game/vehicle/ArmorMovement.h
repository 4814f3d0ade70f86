#pragma once
// The movable armour of vehicles with armour mechanics: a window plate that
// pitches up and down and a barricade plate that rises and lowers. While one
// of GamePlayButtonActionHandler's four hold flags is set, its plate moves
// toward the matching end at a set speed and stays where it is once the flag
// clears; raising wins when both of a pair are held. Both rigs run every
// frame, aboard or not: the flags only change while the buttons are shown.
//
// TTRCV_ArmorMovement moves the two plates directly. TTRCV_Old_ArmorMovement
// drives an older rig whose pistons, extending rod and barricade follow the
// plates, and only while a button is held.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon::game {

class TTRCV_ArmorMovement : public Component {
    CORDON_COMPONENT(TTRCV_ArmorMovement)
public:
    Handle<GameObject> _windowArmor;
    // Local pitch in degrees; keep within +-90, where pitch reads back as written.
    float _windowArmorUp = 0;
    float _windowArmorDown = 0;
    float _windowArmorRotateSpeed = 0;  // degrees per second
    Handle<GameObject> _barricadeArmor;
    float _barricadeArmorUp = 0;  // local height
    float _barricadeArmorDown = 0;
    float _barricadeArmorMovementSpeed = 0;  // height units per second

    void Describe(FieldVisitor& v) override;
    void Update() override;

    void WindowArmorMovementFunction();
    void BarricadeArmorMovementFunction();
};

class TTRCV_Old_ArmorMovement : public Component {
    CORDON_COMPONENT(TTRCV_Old_ArmorMovement)
public:
    Handle<GameObject> WindowArmor;
    float WindowArmorUp = 0, WindowArmorDown = 0;
    float WindowArmorRotateSpeed = 0;
    Handle<GameObject> WindowArmorPiston1;  // slides between two world points
    Handle<GameObject> Piston1OpenTarget, Piston1ClosedTarget;
    float Piston1MoveSpeed = 0;
    Handle<GameObject> WindowArmorPiston2;  // swings with the plate
    float WindowArmorPiston2Up = 0, WindowArmorPiston2Down = 0;
    float Piston2RotateSpeed = 0;
    Handle<GameObject> BarricadeArmor;  // takes BarricadeArmorTarget's position
    Handle<GameObject> BarricadeArmorTarget;
    Handle<GameObject> BarricadeArmorPiston1, BarricadeArmorPiston2;  // the second copies the first
    float BarricaArmorPiston1Up = 0, BarricadeArmorPiston1Down = 0;
    float BA_Piston1RotateSpeed = 0;
    Handle<GameObject> BarricadeArmorPiston3;
    Handle<GameObject> BarricadeArmorPistonRod;  // stretched along its forward axis
    Handle<GameObject> PistonRodTipTarget;
    float BarricaArmorPiston3Up = 0, BarricadeArmorPiston3Down = 0;
    float BA_Piston3RotateSpeed = 0;
    float rodOriginalLength = 1;  // measured before the first frame
    float rodScaleMultiplier = 1;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void WindowArmorMovementFunction();
    void BarricadeArmorMovementFunction();
    void MoveTowards(Vector3 targetPos);
    void UpdatePistonRodScale();
    void UpdateBarricadePosition();

private:
    // The rod's reach to the tip target along the rod's own forward axis;
    // negative when the target lies behind it.
    float RodLength() const;
};

}  // namespace cordon::game
