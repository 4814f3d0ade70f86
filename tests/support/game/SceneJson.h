#pragma once
// Builders for scene JSON written in tests, in the form the scene loader
// reads: objects with their components, children, tag and active flag.
//
//   LoadSceneText(json{{"objects", {Node("Canvas", {Comp("Canvas")}, {Node("Label", {Comp("Text")})})}}}.dump());

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace cordon::test {

// An object; "children" is written only when there are some.
inline nlohmann::json Node(std::string name, nlohmann::json components = nlohmann::json::array(),
                           nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json o = {{"name", std::move(name)}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

// A component; "fields" is written only when there are some.
inline nlohmann::json Comp(std::string type, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json c = {{"type", std::move(type)}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

inline nlohmann::json Tagged(nlohmann::json o, std::string tag) {
    o["tag"] = std::move(tag);
    return o;
}

inline nlohmann::json Inactive(nlohmann::json o) {
    o["active"] = false;
    return o;
}

// An object with one audio source that waits to be played.
inline nlohmann::json Sound(std::string name, std::string clip = "beep") {
    return Node(std::move(name),
                nlohmann::json::array({Comp("AudioSource", {{"clip", std::move(clip)}, {"playOnAwake", false}})}));
}

}  // namespace cordon::test
