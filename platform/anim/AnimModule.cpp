/*
 * Hands the Animator type to the component registry the caller passes.
 */
#include "platform/anim/AnimModule.h"

#include "platform/anim/Animator.h"

namespace cordon {
void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }
}  // namespace cordon
