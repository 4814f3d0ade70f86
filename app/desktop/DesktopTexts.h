#pragma once
// The window's own texts (the F1 help, its reminder, the advert
// placeholders) in the selected language, from data/l10n/Desktop.csv. Each
// entry's key is its English text, so a text the table lacks still reads in
// English. Arabic comes shaped, in display order for ImGui, which draws
// strictly left to right.

#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace cordon::app {

inline constexpr std::string_view kDesktopTable = "Desktop";

std::string DesktopText(World& world, std::string_view english);

}  // namespace cordon::app
