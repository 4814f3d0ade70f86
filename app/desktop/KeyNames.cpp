/*
 * Tries runs of consecutive SDL key codes first, then searches a short table, and gives nothing
 * when neither matches. Left and right modifiers keep separate names, while the keypad's digits
 * and Enter share those of the main keys.
 */
#include "app/desktop/KeyNames.h"

#include <array>
#include <utility>

#include "platform/input/InputEvent.h"

namespace cordon::app {

std::optional<std::string> GameKeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // SDL numbers the keypad digits 1 to 9 and then 0, so zero falls outside this run and needs
    // its own test.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    if (key == SDLK_KP_0) return "0";
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    static constexpr std::array<std::pair<SDL_Keycode, const char*>, 21> kNamed{{
        {SDLK_ESCAPE, "Escape"},      {SDLK_SPACE, "Space"},         {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},    {SDLK_TAB, "Tab"},             {SDLK_BACKSPACE, "Backspace"},
        {SDLK_DELETE, "Delete"},      {SDLK_LEFT, "LeftArrow"},      {SDLK_RIGHT, "RightArrow"},
        {SDLK_UP, "UpArrow"},         {SDLK_DOWN, "DownArrow"},      {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RSHIFT, "RightShift"},  {SDLK_LCTRL, "LeftControl"},   {SDLK_RCTRL, "RightControl"},
        {SDLK_LALT, "LeftAlt"},       {SDLK_RALT, "RightAlt"},       {SDLK_HOME, "Home"},
        {SDLK_END, "End"},            {SDLK_PAGEUP, "PageUp"},      {SDLK_PAGEDOWN, "PageDown"},
    }};
    // Just the table's names go through CanonicalKeyName; the runs above return theirs as built.
    for (const auto& [code, name] : kNamed)
        if (code == key) return input::CanonicalKeyName(name);
    return std::nullopt;
}

}  // namespace cordon::app
