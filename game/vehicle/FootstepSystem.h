#pragma once
// Footstep sounds on the officer's animated body: the walk and run clips call
// the two handlers by name from their animation events. One-shots, so steps
// close together overlap rather than cut each other off.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class AudioSource;
}

namespace cordon::game {

class FootstepSystem : public Component {
    CORDON_COMPONENT(FootstepSystem)
public:
    Handle<AudioSource> _audioSource;
    AssetRef _leftClip;
    AssetRef _rightClip;

    void Describe(FieldVisitor& v) override;

    void FootstepLeftAnimEvent();
    void FootstepRightAnimEvent();
};

}  // namespace cordon::game
