#pragma once
// Light, and the quality levels that decide whether shadows are drawn.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/QualityLevel.h"
#include "platform/core/World.h"

namespace cordon {

// The numbers are the ones scene data and saved settings use.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    CORDON_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;

    void Describe(FieldVisitor& v) override;
};

// The quality levels of the project and the one in use. Until project
// settings feed it, it has six levels, "Very Low" to "Ultra", without shadows
// on the two lowest.
class QualitySettings : public WorldSystem {
public:
    explicit QualitySettings(World&);

    void SetLevels(std::vector<QualityLevel> levels, int current);
    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    int GetQualityLevel() const { return current_; }
    // An index outside the levels logs an error and changes nothing.
    void SetQualityLevel(int index);
    bool shadowsEnabled() const { return levels_[static_cast<size_t>(current_)].shadows; }

private:
    std::vector<QualityLevel> levels_;
    int current_ = 0;
};

}  // namespace cordon
