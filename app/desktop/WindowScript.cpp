/*
 * Reads a timed JSON script into SDL events and screenshot names, and later feeds them out by the
 * clock. Parsing checks each entry, collects the errors of the whole script and sorts the good
 * entries by time. Feed depends on that order: it walks forward with one index and stops at the
 * first entry not yet due. Events it pushes are handled when the SDL queue is next drained, so it
 * has to run before the frame's polling to take effect in that frame.
 */
#include "app/desktop/WindowScript.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/desktop/KeyNames.h"
#include "platform/core/StrictJson.h"
#include "platform/scene/JsonValues.h"

namespace cordon::app {
namespace {

bool ReadNumber(const nlohmann::json& entry, const char* field, const std::string& where, double& out,
                std::vector<std::string>& errors) {
    auto it = entry.find(field);
    if (it == entry.end() || !strictjson::ToDouble(*it, out)) {
        errors.push_back(where + ": field '" + field + "': missing or not a number");
        return false;
    }
    return true;
}

// An empty text counts as missing. For a screenshot this matters, since Feed tells captures from
// events by a file name that is not empty.
bool ReadString(const nlohmann::json& entry, const char* field, const std::string& where, std::string& out,
                std::vector<std::string>& errors) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        errors.push_back(where + ": field '" + field + "': missing or not a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadMouse(const nlohmann::json& entry, const std::string& type, const std::string& where, SDL_Event& ev,
               std::vector<std::string>& errors) {
    double x = 0, y = 0;
    // The single | evaluates both sides, so an entry lacking both x and y reports two errors at
    // once; || would stop after the first.
    if (!ReadNumber(entry, "x", where, x, errors) | !ReadNumber(entry, "y", where, y, errors)) return false;
    if (type == "mouse_move") {
        ev.type = SDL_MOUSEMOTION;
        // Fractions are cut off, not rounded: 640.9 becomes 640.
        ev.motion.x = static_cast<Sint32>(x);
        ev.motion.y = static_cast<Sint32>(y);
        return true;
    }
    std::string button = "left";
    // Leaving the button out means left, but a button that is present and not a text is an error
    // and does not fall back to left.
    if (entry.contains("button") && !ReadString(entry, "button", where, button, errors)) return false;
    const Uint8 code = button == "left"     ? SDL_BUTTON_LEFT
                       : button == "right"  ? SDL_BUTTON_RIGHT
                       : button == "middle" ? SDL_BUTTON_MIDDLE
                                            : 0;
    if (!code) {
        errors.push_back(where + ": field 'button': '" + button + "' is not left, right or middle");
        return false;
    }
    ev.type = type == "mouse_down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = code;
    ev.button.state = type == "mouse_down" ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<Sint32>(x);
    ev.button.y = static_cast<Sint32>(y);
    return true;
}

bool ReadEntry(const nlohmann::json& entry, const std::string& where, WindowScriptEntry& out,
               std::vector<std::string>& errors) {
    if (!entry.is_object()) {
        errors.push_back(where + ": not an object");
        return false;
    }
    if (!ReadNumber(entry, "time", where, out.time, errors)) return false;
    if (out.time < 0) {
        errors.push_back(where + ": field 'time': below 0");
        return false;
    }
    std::string type;
    if (!ReadString(entry, "type", where, type, errors)) return false;
    // The event stays untouched here; the file name alone marks the entry as a capture.
    if (type == "screenshot") return ReadString(entry, "file", where, out.screenshot, errors);
    if (type == "mouse_down" || type == "mouse_up" || type == "mouse_move")
        return ReadMouse(entry, type, where, out.event, errors);
    if (type == "key_down" || type == "key_up") {
        std::string key;
        if (!ReadString(entry, "key", where, key, errors)) return false;
        // The game's names are tried first, so a name known to both means the game's key.
        SDL_Keycode code = KeyForGameName(key);
        if (code == SDLK_UNKNOWN) code = SDL_GetKeyFromName(key.c_str());
        if (code == SDLK_UNKNOWN) {
            errors.push_back(where + ": field 'key': '" + key + "' is no key name");
            return false;
        }
        out.event.type = type == "key_down" ? SDL_KEYDOWN : SDL_KEYUP;
        out.event.key.state = type == "key_down" ? SDL_PRESSED : SDL_RELEASED;
        out.event.key.keysym.sym = code;
        // The scancode is looked up from the key code in the current keyboard layout. WindowInput
        // reads only the key code.
        out.event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        return true;
    }
    errors.push_back(where + ": field 'type': '" + type +
                     "' is not mouse_down, mouse_up, mouse_move, key_down, key_up or screenshot");
    return false;
}

}  // namespace

bool ParseWindowScript(const std::string& text, const std::string& file, std::vector<WindowScriptEntry>& out,
                       std::vector<std::string>& errors) {
    std::string parseError;
    auto parsed = strictjson::Parse(text, file, parseError);
    if (!parsed) {
        errors.push_back(parseError);
        return false;
    }
    if (!parsed->is_array()) {
        errors.push_back(file + ": the script must be an array of events");
        return false;
    }
    // The caller may pass in a list that already holds errors, so success means that none were
    // added, not that the list is empty.
    const size_t before = errors.size();
    for (size_t i = 0; i < parsed->size(); ++i) {
        WindowScriptEntry e;
        // A bad entry does not stop the loop. The good ones are still appended, so after a false
        // return `out` can hold part of the script.
        if (ReadEntry((*parsed)[i], file + ": entry " + std::to_string(i), e, errors)) out.push_back(std::move(e));
    }
    // The sort is stable: a mouse_down and a mouse_up both at 1.0 keep their order in the file.
    // Entries already in `out` are sorted in as well.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return errors.size() == before;
}

bool LoadWindowScript(const std::filesystem::path& file, std::vector<WindowScriptEntry>& out,
                      std::vector<std::string>& errors) {
    std::string text, error;
    if (!scenedata::ReadTextFile(file, text, error)) {
        errors.push_back(error);
        return false;
    }
    return ParseWindowScript(text, file.string(), out, errors);
}

std::vector<std::string> WindowScript::Feed(double until) {
    std::vector<std::string> captures;
    // The small tolerance absorbs rounding in the clock: an entry at 1.1 is due at 1.0999995 and
    // does not slip a frame. next_ only moves forward, so each entry is handed out once.
    for (; next_ < entries_.size() && entries_[next_].time <= until + 1e-6; ++next_) {
        WindowScriptEntry& e = entries_[next_];
        if (!e.screenshot.empty()) {
            // Events due in the same call are pushed even if they come after the capture in the
            // script.
            captures.push_back(e.screenshot);
            continue;
        }
        // Stamped when pushed, as the script's own time is on the game's clock and not SDL's.
        e.event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e.event);
    }
    return captures;
}

}  // namespace cordon::app
