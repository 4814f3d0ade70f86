/*
 * Describes a light's fields to scene data and holds the quality levels with the index of the
 * current one. shadowsEnabled() indexes the list without a check, so the constructor and both
 * setters keep the list non-empty and the index inside it.
 */
#include "platform/render/Light.h"

#include "platform/core/Log.h"

namespace cordon {

namespace {
// The numbers must match the enumerators of LightType, and those below LightShadows.
const EnumNames kTypeNames{{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}};
const EnumNames kShadowNames{{"None", 0}, {"Hard", 1}, {"Soft", 2}};
}  // namespace

void Light::Describe(FieldVisitor& v) {
    v.Enum("type", type, kTypeNames);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
    v.Enum("shadows", shadows, kShadowNames);
}

QualitySettings::QualitySettings(World&)
    : levels_{{"Very Low", false}, {"Low", false},      {"Medium", true},
              {"High", true},      {"Very High", true}, {"Ultra", true}},
      current_(5) {}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    // Refused before anything is assigned, so the former levels and index stay in use.
    if (levels.empty()) {
        Log::Error("QualitySettings: a project needs at least one quality level");
        return;
    }
    levels_ = std::move(levels);
    // Checked against the new list: with three levels, 2 is kept, while 3 or -1 becomes 0.
    current_ = current >= 0 && current < static_cast<int>(levels_.size()) ? current : 0;
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        Log::Error("QualitySettings: level " + std::to_string(index) + " does not exist (there are " +
                   std::to_string(levels_.size()) + ")");
        return;
    }
    current_ = index;
}

}  // namespace cordon
