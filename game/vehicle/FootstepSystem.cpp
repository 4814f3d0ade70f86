/*
 * Plays the left or right footstep clip through one shared audio source when an animation event
 * calls the matching handler; without a source the step is silent.
 */
#include "game/vehicle/FootstepSystem.h"

#include "platform/audio/AudioSource.h"

namespace cordon::game {

void FootstepSystem::Describe(FieldVisitor& v) {
    v.Field("_audioSource", _audioSource);
    v.Field("_leftClip", _leftClip);
    v.Field("_rightClip", _rightClip);
    // The clips' events refer to these strings, so renaming one means changing the clips too.
    v.Method("FootstepLeftAnimEvent", this, &FootstepSystem::FootstepLeftAnimEvent);
    v.Method("FootstepRightAnimEvent", this, &FootstepSystem::FootstepRightAnimEvent);
}

void FootstepSystem::FootstepLeftAnimEvent() {
    if (AudioSource* s = _audioSource.Get()) s->PlayOneShot(_leftClip);
}

void FootstepSystem::FootstepRightAnimEvent() {
    if (AudioSource* s = _audioSource.Get()) s->PlayOneShot(_rightClip);
}

}  // namespace cordon::game
