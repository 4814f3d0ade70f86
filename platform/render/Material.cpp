/*
 * Keeps colours, floats and keywords in ordered containers whose transparent comparison accepts a
 * string_view, so lookups build no string. Getters use find and never insert, so reading a
 * property leaves the material unchanged.
 */
#include "platform/render/Material.h"

namespace cordon {

void Material::SetColor(std::string_view property, const Color& c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    // A stored clear colour looks the same as a missing one here; HasColor tells them apart.
    return it == colors_.end() ? Color::Clear() : it->second;
}

bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

void Material::SetFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), v);
    else
        it->second = v;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Checking first avoids building a string for a keyword already in the set.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    // An absent keyword is simply ignored.
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

}  // namespace cordon
