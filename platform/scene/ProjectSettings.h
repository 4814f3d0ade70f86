#pragma once
// Project-wide settings from data/project.json: the execution order table,
// tags, the fixed step and its per-frame cap, quality levels, the scene list,
// locales, the layer pairs that physics keeps apart, and free-form blocks (ad unit ids, web links) that later modules
// read. See docs/SCENES.md for the file's format.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/QualityLevel.h"
#include "platform/core/World.h"

namespace cordon {

struct LocaleInfo {
    std::string code;  // identifier code, e.g. "en" or "zh-Hans"
    std::string name;  // the locale's own name as the localization system reports it
};

struct ProjectSettings {
    static constexpr size_t kMinQualityLevels = 5;

    std::unordered_map<std::string, int> executionOrder;  // component type -> order (default 0)
    std::vector<std::string> tags;                        // "Untagged" is always allowed
    float fixedStep = 0.02f;
    int stepCap = 8;
    std::vector<QualityLevel> qualityLevels;
    std::vector<std::string> scenes;  // loadable scene names, data/scenes/<name>.json
    std::vector<LocaleInfo> locales;
    // Pairs of object layers (0..31) whose colliders never meet in physics.
    std::vector<std::pair<int, int>> ignoreLayerCollisions;
    nlohmann::json ads = nlohmann::json::object();
    nlohmann::json links = nlohmann::json::object();

    bool HasScene(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
};

// Every problem is reported as "<file>: <field>: <message>"; `out` is only
// written when there are none.
bool ParseProjectSettings(std::string_view jsonText, const std::string& file, ProjectSettings& out,
                          std::vector<std::string>& errors);
bool LoadProjectSettings(const std::filesystem::path& file, ProjectSettings& out, std::vector<std::string>& errors);

// The world configuration these settings ask for (fixed step, cap, execution order).
WorldConfig MakeWorldConfig(const ProjectSettings& settings);

}  // namespace cordon
