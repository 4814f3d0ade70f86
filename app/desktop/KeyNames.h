#pragma once
// SDL key codes to the key names the input system reads ("A", "1", "Space",
// "LeftArrow"...). Keys the game has no name for give nothing, so that they
// never reach the input system's unknown-key warning.

#include <optional>
#include <string>

#include <SDL.h>

namespace cordon::app {

std::optional<std::string> GameKeyName(SDL_Keycode key);

}  // namespace cordon::app
