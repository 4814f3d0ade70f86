#pragma once
// The values a level file gives its mission, checked before its scene is
// written: each field has the kind the base scene gives it, counts and money
// are whole numbers of at least 0, and each target is met by what is placed.

#include <string>
#include <vector>

#include "platform/core/StrictJson.h"

namespace cordon::game {

// Empty when `value` may take the place of `base`, else what was expected
// ("a whole number", "a string", ...).
std::string ExpectedKind(const strictjson::OrderedJson& base, const strictjson::OrderedJson& value);

// The made scene's mission targets and money against what it places; each
// error starts with `label` and names the field.
void CheckMissionValues(const strictjson::OrderedJson& scene, const std::string& label,
                        std::vector<std::string>& errors);

}  // namespace cordon::game
