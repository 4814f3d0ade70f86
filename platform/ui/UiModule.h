#pragma once
// Registers the UI component types (Canvas, RectTransform, Text, Image,
// Button, Toggle, Slider, Dropdown, InputField, EventTrigger, Joystick) for
// scene data.

#include "platform/core/Registry.h"

namespace cordon::ui {

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace cordon::ui
