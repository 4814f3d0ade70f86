/*
 * Turns an activist's state flags into one pose per frame and applies it to the figure, shoulders
 * and cuffs only when it differs from the last. The states are ranked, so overlapping flags still
 * give a single pose.
 */
#include "game/look/ActivistFigureLook.h"

#include "game/activists/EnemyAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace cordon::game {
namespace {

// A part that is unset or gone is skipped, and the others are still posed.
void Turn(const Handle<GameObject>& part, const Quaternion& pose) {
    if (GameObject* o = part.Get()) o->transform().SetLocalRotation(pose);
}

// The arms' poses, worked out once: every figure is posed every frame.
struct ArmPoses {
    Quaternion left, right;
};
const ArmPoses kSurrendered{math::Euler(0, 0, -170), math::Euler(0, 0, 170)};
const ArmPoses kCuffed{math::Euler(25, 0, -8), math::Euler(25, 0, 8)};
const ArmPoses kThrowing{math::Euler(0, 0, 0), math::Euler(-150, 0, 0)};
const ArmPoses kStanding{math::Euler(0, 0, -6), math::Euler(0, 0, 6)};
const Quaternion kLying = math::Euler(-90, 0, 0);

}  // namespace

void ActivistFigureLook::Describe(FieldVisitor& v) {
    v.Field("activist", activist);
    v.Field("figure", figure);
    v.Field("leftShoulder", leftShoulder);
    v.Field("rightShoulder", rightShoulder);
    v.Field("cuffs", cuffs);
}

void ActivistFigureLook::LateUpdate() {
    const EnemyAI* ai = activist.Get();
    if (!ai) return;
    // Each flag excludes those ranked above it: an activist who is both surrendered and detained
    // counts as cuffed only.
    const bool dead = ai->DeathActive;
    const bool cuffed = !dead && ai->DetentionActive;
    const bool surrendered = !dead && !cuffed && ai->SurrenderActive;
    const bool throwing =
        !dead && !cuffed && !surrendered && ai->_animationState == EnemyAI::_activistAnimationState::Throw;
    // At most one bit is set, giving 0, 1, 2, 4 or 8. None equals the initial -1, so the first
    // frame with an activist always applies its pose.
    const int pose = dead | cuffed << 1 | surrendered << 2 | throwing << 3;
    if (pose == posed_) return;
    posed_ = pose;
    // Lying on its back, feet where it stood.
    if (GameObject* f = figure.Get()) {
        f->transform().SetLocalRotation(dead ? kLying : Quaternion(1, 0, 0, 0));
        f->transform().SetLocalPosition(dead ? Vector3(0, 0.2f, 0) : Vector3(0, 0, 0));
    }
    // A dead figure falls through to the standing arms, which lie along the body once the whole
    // figure is turned.
    const ArmPoses& arms = surrendered ? kSurrendered : cuffed ? kCuffed : throwing ? kThrowing : kStanding;
    Turn(leftShoulder, arms.left);
    Turn(rightShoulder, arms.right);
    if (GameObject* c = cuffs.Get())
        if (c->activeSelf() != cuffed) c->SetActive(cuffed);
}

void RegisterLookComponents(ComponentRegistry& r) { r.Register<ActivistFigureLook>(); }

}  // namespace cordon::game
