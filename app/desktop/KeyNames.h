#pragma once
// SDL key codes to the key names the input system reads ("A", "1", "Space",
// "LeftArrow"...). Keys the game has no name for give nothing, so that they
// never reach the input system's unknown-key warning.

#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

namespace cordon::app {

std::optional<std::string> GameKeyName(SDL_Keycode key);
// The key the game calls `name` ("Return", "W", "UpArrow", "Esc"...), or
// SDLK_UNKNOWN.
SDL_Keycode KeyForGameName(std::string_view name);

}  // namespace cordon::app
