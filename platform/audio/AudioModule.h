#pragma once
#include "platform/core/Registry.h"

namespace cordon {
// Registers AudioSource and AudioListener for scene data.
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace cordon
