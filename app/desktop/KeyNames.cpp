/*
 * Translates between SDL keycodes and the game's key names in both directions. GameKeyName holds
 * the mapping; KeyForGameName inverts it by running the candidates from NamedKeys through
 * GameKeyName until one matches. A key therefore has to be known to both before it can be found by
 * name.
 */
#include "app/desktop/KeyNames.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"

namespace cordon::app {

namespace {

// Every key the game has a name for; the first of two with one name wins.
std::vector<SDL_Keycode> NamedKeys() {
    std::vector<SDL_Keycode> keys;
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) keys.push_back(k);
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) keys.push_back(k);
    for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) keys.push_back(k);
    // Keypad keys are left out, so a name they share, such as "Return", leads back to the main
    // key.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN, SDLK_TAB,    SDLK_BACKSPACE, SDLK_DELETE,  SDLK_LEFT,
                          SDLK_RIGHT,  SDLK_UP,    SDLK_DOWN,   SDLK_LSHIFT, SDLK_RSHIFT,    SDLK_LCTRL,   SDLK_RCTRL,
                          SDLK_LALT,   SDLK_RALT,  SDLK_HOME,   SDLK_END,    SDLK_PAGEUP,    SDLK_PAGEDOWN})
        keys.push_back(k);
    return keys;
}

}  // namespace

SDL_Keycode KeyForGameName(std::string_view name) {
    const auto canonical = input::CanonicalKeyName(name);
    if (!canonical) return SDLK_UNKNOWN;
    static const std::vector<SDL_Keycode> keys = NamedKeys();
    // canonical holds a value here, so a key without a name (nullopt) cannot match.
    for (SDL_Keycode k : keys)
        if (GameKeyName(k) == canonical) return k;
    return SDLK_UNKNOWN;
}

std::optional<std::string> GameKeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // SDL places keypad 0 after keypad 9, so the range starts at '1' and zero is handled
    // separately; keypad 3 gives '1' + 2, "3".
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    if (key == SDLK_KP_0) return "0";
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    static constexpr std::array<std::pair<SDL_Keycode, const char*>, 21> kNamed{{
        {SDLK_ESCAPE, "Escape"},     {SDLK_SPACE, "Space"},       {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},   {SDLK_TAB, "Tab"},           {SDLK_BACKSPACE, "Backspace"},
        {SDLK_DELETE, "Delete"},     {SDLK_LEFT, "LeftArrow"},    {SDLK_RIGHT, "RightArrow"},
        {SDLK_UP, "UpArrow"},        {SDLK_DOWN, "DownArrow"},    {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RSHIFT, "RightShift"}, {SDLK_LCTRL, "LeftControl"}, {SDLK_RCTRL, "RightControl"},
        {SDLK_LALT, "LeftAlt"},      {SDLK_RALT, "RightAlt"},     {SDLK_HOME, "Home"},
        {SDLK_END, "End"},           {SDLK_PAGEUP, "PageUp"},     {SDLK_PAGEDOWN, "PageDown"},
    }};
    // Table names pass through CanonicalKeyName, as the searched name does. The letters, digits
    // and function keys above skip it, so their spelling must already be canonical to match.
    for (const auto& [code, name] : kNamed)
        if (code == key) return input::CanonicalKeyName(name);
    return std::nullopt;
}

}  // namespace cordon::app
