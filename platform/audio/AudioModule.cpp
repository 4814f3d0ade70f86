/*
 * Hands both audio component types to the registry the caller passes in.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioSource.h"

namespace cordon {
void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}
}  // namespace cordon
