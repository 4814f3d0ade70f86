#pragma once
// ActivistFigureLook: an activist's figure shows what the activist is doing.
// It reads the activist's state every frame after the updates and poses the
// figure's parts: both arms up while surrendered, behind the back with the
// cuffs showing once cuffed, the throwing arm raised while throwing, and the
// whole figure lying on its back once dead. Free and unhurt it stands with
// its arms down. The parts are objects of the figure in the template.

#include "platform/core/Component.h"

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {

class EnemyAI;

class ActivistFigureLook : public Component {
    CORDON_COMPONENT(ActivistFigureLook)
public:
    Handle<EnemyAI> activist;
    Handle<GameObject> figure;        // turned to lie down on death
    Handle<GameObject> leftShoulder;  // arms hang from these; 0 degrees is down
    Handle<GameObject> rightShoulder;
    Handle<GameObject> cuffs;  // shown once cuffed

    void Describe(FieldVisitor& v) override;
    void LateUpdate() override;

private:
    // The pose last applied (-1: none yet). Nothing else poses the figure,
    // so a frame in the same pose has nothing to do.
    int posed_ = -1;
};

void RegisterLookComponents(ComponentRegistry& r);

}  // namespace cordon::game
