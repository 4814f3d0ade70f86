#include "game/look/ActivistFigureLook.h"

#include "game/activists/EnemyAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace cordon::game {
namespace {

void Turn(const Handle<GameObject>& part, float xDegrees, float zDegrees = 0) {
    if (GameObject* o = part.Get()) o->transform().SetLocalRotation(math::Euler(xDegrees, 0, zDegrees));
}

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
    const bool dead = ai->DeathActive;
    const bool cuffed = !dead && ai->DetentionActive;
    const bool surrendered = !dead && !cuffed && ai->SurrenderActive;
    const bool throwing =
        !dead && !cuffed && !surrendered && ai->_animationState == EnemyAI::_activistAnimationState::Throw;
    // Lying on its back, feet where it stood.
    if (GameObject* f = figure.Get()) {
        f->transform().SetLocalRotation(dead ? math::Euler(-90, 0, 0) : Quaternion(1, 0, 0, 0));
        f->transform().SetLocalPosition(dead ? Vector3(0, 0.2f, 0) : Vector3(0, 0, 0));
    }
    if (surrendered) {
        Turn(leftShoulder, 0, -170);
        Turn(rightShoulder, 0, 170);
    } else if (cuffed) {
        Turn(leftShoulder, 25, -8);
        Turn(rightShoulder, 25, 8);
    } else if (throwing) {
        Turn(leftShoulder, 0);
        Turn(rightShoulder, -150);
    } else {
        Turn(leftShoulder, 0, -6);
        Turn(rightShoulder, 0, 6);
    }
    if (GameObject* c = cuffs.Get())
        if (c->activeSelf() != cuffed) c->SetActive(cuffed);
}

void RegisterLookComponents(ComponentRegistry& r) { r.Register<ActivistFigureLook>(); }

}  // namespace cordon::game
