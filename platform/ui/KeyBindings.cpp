#include "platform/ui/KeyBindings.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StrictJson.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace cordon::ui {
namespace {

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : " / ") + k;
    return out;
}

// A key name or a list of them, each one the input system knows.
bool ReadKeys(const nlohmann::json& j, const std::string& where, std::vector<std::string>& out,
              std::vector<std::string>& errors) {
    std::vector<nlohmann::json> items;
    if (j.is_string())
        items.push_back(j);
    else if (j.is_array())
        items.assign(j.begin(), j.end());
    if (items.empty()) {
        errors.push_back(where + ": expected a key name or a list of them");
        return false;
    }
    for (const auto& item : items) {
        auto name = item.is_string() ? input::CanonicalKeyName(item.get<std::string>()) : std::nullopt;
        if (!name) {
            errors.push_back(where + ": '" + (item.is_string() ? item.get<std::string>() : item.dump()) +
                             "' is not a key name");
            return false;
        }
        out.push_back(*name);
    }
    return true;
}

// A missing field, a wrong type and an empty text all give the same message, and out then keeps
// its old value.
bool ReadText(const nlohmann::json& j, const char* key, const std::string& where, std::string& out,
              std::vector<std::string>& errors) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
        errors.push_back(where + "." + key + ": expected a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Reports each unknown field rather than stopping at the first. Callers here ignore the result,
// because the added messages already make the load fail.
bool OnlyFields(const nlohmann::json& j, std::initializer_list<const char*> known, const std::string& where,
                std::vector<std::string>& errors) {
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (!strictjson::IsOneOf(key, known)) {
            errors.push_back(where + "." + key + ": unknown field");
            ok = false;
        }
    return ok;
}

// Direction keys by field name, each one required.
void ReadDirections(const nlohmann::json& j, const std::string& where,
                    std::initializer_list<std::pair<const char*, std::vector<std::string>*>> fields,
                    std::vector<std::string>& errors) {
    for (auto [name, keys] : fields) {
        auto it = j.find(name);
        if (it == j.end())
            errors.push_back(where + "." + name + ": missing");
        else
            ReadKeys(*it, where + "." + name, *keys, errors);
    }
}

KeyButtonBinding ReadButton(const nlohmann::json& j, const std::string& where, std::vector<std::string>& errors) {
    OnlyFields(j, {"key", "action", "press"}, where, errors);
    KeyButtonBinding k;
    std::vector<std::string> keys;
    if (auto it = j.find("key"); it == j.end() || !it->is_string())
        errors.push_back(where + ".key: expected a key name");
    else if (ReadKeys(*it, where + ".key", keys, errors))
        k.key = keys.front();
    ReadText(j, "action", where, k.action, errors);
    auto press = j.find("press");
    if (press == j.end() || !press->is_array() || press->empty()) {
        errors.push_back(where + ".press: expected a list of object paths");
        return k;
    }
    for (const auto& p : *press) {
        if (!p.is_string() || p.get<std::string>().empty())
            errors.push_back(where + ".press: expected object paths");
        else
            k.press.push_back(p.get<std::string>());
    }
    return k;
}

KeyJoystickBinding ReadJoystick(const nlohmann::json& j, const std::string& where, std::vector<std::string>& errors) {
    OnlyFields(j, {"path", "action", "up", "down", "left", "right"}, where, errors);
    KeyJoystickBinding k;
    ReadText(j, "path", where, k.path, errors);
    ReadText(j, "action", where, k.action, errors);
    ReadDirections(j, where, {{"up", &k.up}, {"down", &k.down}, {"left", &k.left}, {"right", &k.right}}, errors);
    return k;
}

KeySliderBinding ReadSlider(const nlohmann::json& j, const std::string& where, std::vector<std::string>& errors) {
    OnlyFields(j, {"path", "action", "up", "down", "speed"}, where, errors);
    KeySliderBinding k;
    ReadText(j, "path", where, k.path, errors);
    ReadText(j, "action", where, k.action, errors);
    ReadDirections(j, where, {{"up", &k.up}, {"down", &k.down}}, errors);
    if (auto it = j.find("speed"); it != j.end()) {
        if (!strictjson::ToFloat(*it, k.speed) || k.speed <= 0)
            errors.push_back(where + ".speed: expected a number above 0 (of the range per second)");
    }
    return k;
}

// Climbs from the object through its parents. The root counts as under itself, and a null object
// is under nothing.
bool IsUnder(const GameObject* o, const GameObject* root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

std::vector<HelpLine> KeyBindings::HelpLines() const {
    std::vector<HelpLine> out;
    // "W A S D / UpArrow LeftArrow DownArrow RightArrow": one group per set of alternatives.
    for (const auto& j : joysticks) {
        std::vector<std::string> groups;
        // Round k takes the k-th key of each direction, and the first round that finds none ends
        // the loop. With up bound to W and UpArrow but the others to one key each, the second
        // group is UpArrow alone.
        for (size_t k = 0;; ++k) {
            std::string group;
            for (const auto* keys : {&j.up, &j.left, &j.down, &j.right})
                if (k < keys->size()) group += (group.empty() ? "" : " ") + (*keys)[k];
            if (group.empty()) break;
            groups.push_back(group);
        }
        out.push_back({JoinKeys(groups), j.action});
    }
    for (const auto& b : buttons) out.push_back({b.key, b.action});
    for (const auto& sl : sliders) out.push_back({JoinKeys(sl.up) + " / " + JoinKeys(sl.down), sl.action});
    out.insert(out.end(), help.begin(), help.end());
    return out;
}

bool LoadKeyBindings(const std::filesystem::path& path, KeyBindings& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path.string() + ": cannot open");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseKeyBindings(text, path.string(), out, errors);
}

bool ParseKeyBindings(std::string_view text, const std::string& file, KeyBindings& out,
                      std::vector<std::string>& errors) {
    std::string error;
    auto parsed = strictjson::Parse(text, file, error);
    if (!parsed) {
        errors.push_back(error);
        return false;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        errors.push_back(file + ": expected an object with 'buttons', 'joysticks' and 'help'");
        return false;
    }
    const size_t before = errors.size();
    OnlyFields(root, {"buttons", "joysticks", "sliders", "help"}, file, errors);
    KeyBindings b;
    const auto list = [&](const char* name) {
        auto it = root.find(name);
        if (it == root.end()) return nlohmann::json::array();
        if (!it->is_array()) {
            errors.push_back(file + ": " + name + ": expected an array");
            return nlohmann::json::array();
        }
        return *it;
    };
    const nlohmann::json buttons = list("buttons"), joysticks = list("joysticks"), sliders = list("sliders"),
                         help = list("help");
    // Each entry of a list, as an object, with its place for messages.
    const auto each = [&](const nlohmann::json& items, const char* name, auto&& read) {
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string where = file + ": " + name + "[" + std::to_string(i) + "]";
            if (!items[i].is_object())
                errors.push_back(where + ": expected an object");
            else
                read(items[i], where);
        }
    };
    each(buttons, "buttons", [&](const nlohmann::json& j, const std::string& where) {
        KeyButtonBinding k = ReadButton(j, where, errors);
        for (const auto& other : b.buttons)
            if (!k.key.empty() && other.key == k.key) errors.push_back(where + ".key: '" + k.key + "' is bound twice");
        b.buttons.push_back(std::move(k));
    });
    each(joysticks, "joysticks", [&](const nlohmann::json& j, const std::string& where) {
        b.joysticks.push_back(ReadJoystick(j, where, errors));
    });
    each(sliders, "sliders",
         [&](const nlohmann::json& j, const std::string& where) { b.sliders.push_back(ReadSlider(j, where, errors)); });
    each(help, "help", [&](const nlohmann::json& j, const std::string& where) {
        OnlyFields(j, {"keys", "action"}, where, errors);
        HelpLine h;
        ReadText(j, "keys", where, h.keys, errors);
        ReadText(j, "action", where, h.action, errors);
        b.help.push_back(std::move(h));
    });
    if (errors.size() != before) return false;
    out = std::move(b);
    return true;
}

// A missing file means no key bindings and is not an error. A file that fails to load has its
// messages logged, and the system keeps the bindings it had.
void InstallKeyBindings(World& world, const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return;
    KeyBindings bindings;
    std::vector<std::string> errors;
    if (!LoadKeyBindings(file, bindings, errors)) {
        for (const auto& e : errors) Log::Error(e);
        return;
    }
    world.System<KeyBindingSystem>().SetBindings(std::move(bindings));
}

void KeyBindingSystem::SetBindings(KeyBindings bindings) {
    // Must come before the lists are replaced: held_ remembers which pointers are down, and once
    // it is rebuilt nothing would send their release.
    for (size_t i = 0; i < held_.size(); ++i) ReleaseButton(i);
    bindings_ = std::move(bindings);
    // One entry for each button, as BeginFrame indexes held_ by the button's position in the list.
    held_.assign(bindings_.buttons.size(), {});
    deflected_.assign(bindings_.joysticks.size(), false);
}

// Tries the paths in order and presses the first object that is active, on a shown canvas and hit
// at its centre. This lets one key serve buttons of different screens. If none qualifies, nothing
// is held, and the key has to go down again for another try.
void KeyBindingSystem::PressButton(size_t index) {
    auto& ui = world_.System<UiSystem>();
    for (const std::string& path : bindings_.buttons[index].press) {
        GameObject* obj = world_.FindByPathIncludingInactive(path);
        if (!obj || !obj->activeInHierarchy()) continue;
        if (Canvas* c = obj->GetComponentInParent<Canvas>(); !c || !c->IsShown()) continue;
        auto* rect = obj->GetComponent<RectTransform>();
        if (!rect) continue;
        const Vector2 at = rect->ScreenRect().center();
        // Asks what a pointer would hit at that spot, so a button covered by another raycast
        // target cannot be pressed by key. The hit may be a child, such as an image inside the
        // button.
        Graphic* hit = ui.Raycast(at);
        if (!hit || !IsUnder(&hit->gameObject(), obj)) continue;
        // Each binding has its own pointer number, so several keys can hold buttons at once.
        // Binding 2 uses kKeyPointerBase + 2, and ReleaseButton must compute the same number.
        ui.PointerDown(kKeyPointerBase + static_cast<int>(index), at);
        // The position is kept so that the release is sent where the press was, even if the button
        // has moved or gone since.
        held_[index] = {true, at};
        return;
    }
}

void KeyBindingSystem::ReleaseButton(size_t index) {
    if (index >= held_.size() || !held_[index].down) return;
    // Marked as up before the event goes out, so a handler that leads back here does not send a
    // second release.
    held_[index].down = false;
    world_.System<UiSystem>().PointerUp(kKeyPointerBase + static_cast<int>(index), held_[index].at);
}

void KeyBindingSystem::BeginFrame(World& world) {
    const auto& input = world.System<input::InputSystem>();
    for (size_t i = 0; i < bindings_.buttons.size(); ++i) {
        const std::string& key = bindings_.buttons[i].key;
        // Press is handled before release, so a key reported as gone down but no longer held gives
        // both in this one pass. The held_ test prevents a second press of a pointer that is
        // already down.
        if (input.GetKeyDown(key) && !held_[i].down) PressButton(i);
        if (held_[i].down && !input.GetKey(key)) ReleaseButton(i);
    }
    const auto any = [&](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return input.GetKey(k); });
    };
    for (size_t i = 0; i < bindings_.joysticks.size(); ++i) {
        const auto& b = bindings_.joysticks[i];
        GameObject* obj = world.FindByPathIncludingInactive(b.path);
        Joystick* stick = obj ? obj->GetComponent<Joystick>() : nullptr;
        if (!stick || !stick->isActiveAndEnabled()) {
            deflected_[i] = false;
            continue;
        }
        // Opposite keys cancel out: left and right together give 0, as does neither.
        Vector2 d{(any(b.right) ? 1.0f : 0.0f) - (any(b.left) ? 1.0f : 0.0f),
                  (any(b.up) ? 1.0f : 0.0f) - (any(b.down) ? 1.0f : 0.0f)};
        if (d.x == 0 && d.y == 0) {
            // Only a deflection of ours is taken back: a finger on the stick keeps it.
            if (deflected_[i]) stick->ResetInput();
            deflected_[i] = false;
            continue;
        }
        // Scales to length 1, so a diagonal is no stronger than a straight push: right and up give
        // (1, 1), of length about 1.414, and become about (0.707, 0.707). The zero case has
        // already left the loop, so the division is defined.
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        stick->SetInput({d.x / length, d.y / length});
        // Remembered so that the first frame without a direction resets the stick once, and later
        // idle frames leave it alone.
        deflected_[i] = true;
    }
    const float dt = world.time().unscaledDeltaTime();
    for (const auto& b : bindings_.sliders) {
        const float dir = (any(b.up) ? 1.0f : 0.0f) - (any(b.down) ? 1.0f : 0.0f);
        // With no key held, or both directions held, the slider is left untouched and its path is
        // not looked up.
        if (dir == 0) continue;
        GameObject* obj = world.FindByPathIncludingInactive(b.path);
        Slider* slider = obj ? obj->GetComponent<Slider>() : nullptr;
        if (!slider || !slider->IsInteractable()) continue;
        if (Canvas* c = obj->GetComponentInParent<Canvas>(); !c || !c->IsShown()) continue;
        // The step is a share of the slider's range, whatever its limits: at speed 0.5 and a frame
        // of 0.02 seconds, holding up adds 0.01, so the full range takes two seconds.
        slider->SetNormalizedValue(slider->normalizedValue() + dir * b.speed * dt);
    }
}

}  // namespace cordon::ui
