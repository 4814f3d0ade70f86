/*
 * Moves a vehicle's window and barricade armour while the matching button flags are set. Both
 * components poll GamePlayButtonActionHandler in Update and limit their turns and slides to speed
 * times frame time, so a part may need several frames to reach its end. The first rig recomputes
 * its two plates every frame, taking the current pose as the target when no flag is set. The older
 * rig returns early without a flag; otherwise it turns its pistons, then fits the rod and places
 * the barricade from the result, using the rod length measured in Start.
 */
#include "game/vehicle/ArmorMovement.h"

#include <algorithm>
#include <cmath>

#include "game/mission/GamePlayButtonActionHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon::game {

namespace {
// The smallest Z scale the older rig's rod keeps, so it never folds through itself.
constexpr float kMinRodScale = 0.01f;

// Turns a part's local rotation toward a pitch about local X (yaw and roll 0)
// by at most maxDegrees along the shortest arc.
void TurnTowardsPitch(GameObject* part, Quaternion from, float pitch, float maxDegrees) {
    if (!part) return;
    part->transform().SetLocalRotation(math::RotateTowards(from, math::Euler(pitch, 0, 0), maxDegrees));
}

// Callers evaluate this before TurnTowardsPitch tests the part, so a missing object still needs
// some rotation here.
Quaternion LocalRotation(const Handle<GameObject>& h) {
    const GameObject* o = h.Get();
    return o ? o->transform().localRotation() : math::Identity();
}
}  // namespace

// ---- TTRCV_ArmorMovement

void TTRCV_ArmorMovement::Describe(FieldVisitor& v) {
    v.Field("_windowArmor", _windowArmor);
    v.Field("_windowArmorUp", _windowArmorUp);
    v.Field("_windowArmorDown", _windowArmorDown);
    v.Field("_windowArmorRotateSpeed", _windowArmorRotateSpeed);
    v.Field("_barricadeArmor", _barricadeArmor);
    v.Field("_barricadeArmorUp", _barricadeArmorUp);
    v.Field("_barricadeArmorDown", _barricadeArmorDown);
    v.Field("_barricadeArmorMovementSpeed", _barricadeArmorMovementSpeed);
}

void TTRCV_ArmorMovement::Update() {
    WindowArmorMovementFunction();
    BarricadeArmorMovementFunction();
}

void TTRCV_ArmorMovement::WindowArmorMovementFunction() {
    GameObject* plate = _windowArmor.Get();
    const GamePlayButtonActionHandler* buttons = GamePlayButtonActionHandler::Instance();
    if (!plate || !buttons) return;
    Transform& t = plate->transform();
    const Vector3 euler = t.localEulerAngles();
    const float x = euler.x;
    // Up is tested first, so it wins over down. With neither flag the target is x itself, which
    // makes d 0 and writes the same pitch back.
    const float target = buttons->bWindowArmorUp ? _windowArmorUp : buttons->bWindowArmorDown ? _windowArmorDown : x;
    const float step = _windowArmorRotateSpeed * world().time().deltaTime();
    // The shortest way round: 355 to 10 goes up through 0.
    float d = math::Repeat(target - x, 360);
    // From 10 to 355 Repeat gives 345, which becomes -15, so the plate turns back through 0
    // instead of forward by 345. Exactly 180 stays positive.
    if (d > 180) d -= 360;
    // Inside one step the target is written exactly, which prevents swinging around it. With x
    // 355, target 10 and step 2, d is 15 and pitch becomes 357.
    const float pitch = (d > -step && d < step) ? target : x + (d < 0 ? -step : step);
    t.SetLocalEulerAngles({pitch, euler.y, euler.z});
}

void TTRCV_ArmorMovement::BarricadeArmorMovementFunction() {
    GameObject* plate = _barricadeArmor.Get();
    const GamePlayButtonActionHandler* buttons = GamePlayButtonActionHandler::Instance();
    if (!plate || !buttons) return;
    Transform& t = plate->transform();
    Vector3 p = t.localPosition();
    // Without a flag the target is the current height, so the plate holds still; x and z of p are
    // written back unchanged.
    const float target = buttons->bBarricadeArmorUp     ? _barricadeArmorUp
                         : buttons->bBarricadeArmorDown ? _barricadeArmorDown
                                                        : p.y;
    p.y = math::MoveTowardsFloat(p.y, target, _barricadeArmorMovementSpeed * world().time().deltaTime());
    t.SetLocalPosition(p);
}

// ---- TTRCV_Old_ArmorMovement

void TTRCV_Old_ArmorMovement::Describe(FieldVisitor& v) {
    v.Field("WindowArmor", WindowArmor);
    v.Field("WindowArmorUp", WindowArmorUp);
    v.Field("WindowArmorDown", WindowArmorDown);
    v.Field("WindowArmorRotateSpeed", WindowArmorRotateSpeed);
    v.Field("WindowArmorPiston1", WindowArmorPiston1);
    v.Field("Piston1OpenTarget", Piston1OpenTarget);
    v.Field("Piston1ClosedTarget", Piston1ClosedTarget);
    v.Field("Piston1MoveSpeed", Piston1MoveSpeed);
    v.Field("WindowArmorPiston2", WindowArmorPiston2);
    v.Field("WindowArmorPiston2Up", WindowArmorPiston2Up);
    v.Field("WindowArmorPiston2Down", WindowArmorPiston2Down);
    v.Field("Piston2RotateSpeed", Piston2RotateSpeed);
    v.Field("BarricadeArmor", BarricadeArmor);
    v.Field("BarricadeArmorTarget", BarricadeArmorTarget);
    v.Field("BarricadeArmorPiston1", BarricadeArmorPiston1);
    v.Field("BarricadeArmorPiston2", BarricadeArmorPiston2);
    v.Field("BarricaArmorPiston1Up", BarricaArmorPiston1Up);
    v.Field("BarricadeArmorPiston1Down", BarricadeArmorPiston1Down);
    v.Field("BA_Piston1RotateSpeed", BA_Piston1RotateSpeed);
    v.Field("BarricadeArmorPiston3", BarricadeArmorPiston3);
    v.Field("BarricadeArmorPistonRod", BarricadeArmorPistonRod);
    v.Field("PistonRodTipTarget", PistonRodTipTarget);
    v.Field("BarricaArmorPiston3Up", BarricaArmorPiston3Up);
    v.Field("BarricadeArmorPiston3Down", BarricadeArmorPiston3Down);
    v.Field("BA_Piston3RotateSpeed", BA_Piston3RotateSpeed);
    v.Field("rodOriginalLength", rodOriginalLength);
    v.Field("rodScaleMultiplier", rodScaleMultiplier);
}

float TTRCV_Old_ArmorMovement::RodLength() const {
    const GameObject* rod = BarricadeArmorPistonRod.Get();
    const GameObject* tip = PistonRodTipTarget.Get();
    if (!rod || !tip) return 0;
    const Transform& r = rod->transform();
    // The dot product keeps just the part of the offset along the forward axis: a tip 4 ahead and
    // 3 to the side gives 4, not the straight distance 5.
    return math::Dot(r.forward(), tip->transform().position() - r.position());
}

void TTRCV_Old_ArmorMovement::Start() {
    if (!BarricadeArmorPistonRod || !PistonRodTipTarget) return;
    const float length = RodLength();
    // The rod's scale divides by this length; a tip at or behind the rod
    // would make every later scale infinite or negative.
    if (length <= 0) {
        Log::Error(gameObject().Path() +
                   ": TTRCV_Old_ArmorMovement.PistonRodTipTarget: lies at or behind the rod along its forward axis; "
                   "rodOriginalLength keeps " +
                   std::to_string(rodOriginalLength));
        return;
    }
    rodOriginalLength = length;
}

void TTRCV_Old_ArmorMovement::Update() {
    WindowArmorMovementFunction();
    BarricadeArmorMovementFunction();
}

void TTRCV_Old_ArmorMovement::WindowArmorMovementFunction() {
    const GamePlayButtonActionHandler* buttons = GamePlayButtonActionHandler::Instance();
    // Returning here leaves the whole window rig, pistons included, at the pose it has reached.
    if (!buttons || !(buttons->bWindowArmorUp || buttons->bWindowArmorDown)) return;
    const bool up = buttons->bWindowArmorUp;
    const float dt = world().time().deltaTime();
    TurnTowardsPitch(WindowArmor.Get(), LocalRotation(WindowArmor), up ? WindowArmorUp : WindowArmorDown,
                     WindowArmorRotateSpeed * dt);
    TurnTowardsPitch(WindowArmorPiston2.Get(), LocalRotation(WindowArmorPiston2),
                     up ? WindowArmorPiston2Up : WindowArmorPiston2Down, Piston2RotateSpeed * dt);
    // Read after the plate has turned, so a target point mounted on the plate gives its position
    // for this frame. Without a target the first piston stays put.
    if (const GameObject* target = (up ? Piston1OpenTarget : Piston1ClosedTarget).Get())
        MoveTowards(target->transform().position());
}

void TTRCV_Old_ArmorMovement::BarricadeArmorMovementFunction() {
    const GamePlayButtonActionHandler* buttons = GamePlayButtonActionHandler::Instance();
    if (!buttons || !(buttons->bBarricadeArmorUp || buttons->bBarricadeArmorDown)) return;
    const bool up = buttons->bBarricadeArmorUp;
    const float dt = world().time().deltaTime();
    // Both rotations are taken before a piston turns. Reading the first piston again after its
    // turn would put the second a step ahead of it.
    const Quaternion r1 = LocalRotation(BarricadeArmorPiston1);
    const Quaternion r3 = LocalRotation(BarricadeArmorPiston3);
    const float pitch1 = up ? BarricaArmorPiston1Up : BarricadeArmorPiston1Down;
    // Both pistons of the pair turn from the first one's rotation, so the
    // second ends up a copy of the first whatever it started at.
    TurnTowardsPitch(BarricadeArmorPiston1.Get(), r1, pitch1, BA_Piston1RotateSpeed * dt);
    TurnTowardsPitch(BarricadeArmorPiston2.Get(), r1, pitch1, BA_Piston1RotateSpeed * dt);
    TurnTowardsPitch(BarricadeArmorPiston3.Get(), r3, up ? BarricaArmorPiston3Up : BarricadeArmorPiston3Down,
                     BA_Piston3RotateSpeed * dt);
    // These two calls come last because they read world positions: a rod, tip or barricade target
    // mounted on the pistons has its new pose only once they have turned.
    UpdatePistonRodScale();
    UpdateBarricadePosition();
}

void TTRCV_Old_ArmorMovement::MoveTowards(Vector3 targetPos) {
    GameObject* piston = WindowArmorPiston1.Get();
    if (!piston) return;
    Transform& t = piston->transform();
    // Works in world space and stops at the target: 0.05 away with a step of 0.2, the piston lands
    // on the point.
    t.SetPosition(math::MoveTowards(t.position(), targetPos, Piston1MoveSpeed * world().time().deltaTime()));
}

void TTRCV_Old_ArmorMovement::UpdatePistonRodScale() {
    GameObject* rod = BarricadeArmorPistonRod.Get();
    if (!rod || !PistonRodTipTarget) return;
    Vector3 scale = rod->transform().localScale();
    // With an original length of 2 and a multiplier of 1, a reach of 3 gives scale 1.5; a tip
    // behind the rod gives a negative value, which is raised to kMinRodScale.
    scale.z = std::max(rodScaleMultiplier * RodLength() / rodOriginalLength, kMinRodScale);
    rod->transform().SetLocalScale(scale);
}

void TTRCV_Old_ArmorMovement::UpdateBarricadePosition() {
    GameObject* plate = BarricadeArmor.Get();
    const GameObject* target = BarricadeArmorTarget.Get();
    // The position is copied without a speed limit, so the plate's pace is that of its target; its
    // rotation is left alone.
    if (plate && target) plate->transform().SetPosition(target->transform().position());
}

}  // namespace cordon::game
