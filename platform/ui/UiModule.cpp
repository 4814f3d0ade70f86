/*
 * Enters the concrete UI components, from the canvas to the joystick, in the registry it is given.
 * Selectable is not among them, being the shared base of Button, Toggle and Slider and not
 * declared with CORDON_COMPONENT itself.
 */
#include "platform/ui/UiModule.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cordon::ui {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<Text>();
    registry.Register<Image>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<Slider>();
    registry.Register<Dropdown>();
    registry.Register<InputField>();
    registry.Register<EventTrigger>();
    registry.Register<Joystick>();
}

}  // namespace cordon::ui
