#pragma once
// Materials as inspectable state: named colours and floats, and shader
// keywords. Any property name is accepted (there are no shaders headless);
// the main colour is the "_Color" property.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace cordon {

class Material {
public:
    explicit Material(std::string name = "Default-Material") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetColor(std::string_view property, const Color& c);
    // Clear (0, 0, 0, 0) for a colour never set, except "_Color", which starts white.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_{{"_Color", Color::White()}};
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace cordon
