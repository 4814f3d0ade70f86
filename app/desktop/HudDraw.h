#pragma once
// Draws the screen-space UI into a Dear ImGui draw list: every graphic of a
// shown canvas in UiSystem::DrawOrder() (back to front). Images draw their
// sprite (data/images) tinted by their colour, or a rectangle in their colour
// without one; Sliced images keep their corners; Filled images show their
// fillAmount horizontally, vertically or as a pie; a control's target
// picture takes the disabled or pressed tint. Texts show their visible
// characters, coloured by their rich-text runs, word-wrapped in their
// rectangle and aligned.
//
// The UI works in pixels with the origin at the bottom-left, y up; ImGui in
// window points from the top-left, y down; `framebufferScale` (ImGui's
// DisplayFramebufferScale) is pixels per point, above 1 on high-density screens.

#include <filesystem>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/desktop/SpriteTextures.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cordon::app {

// Loads the HUD font into ImGui's atlas: DejaVu Sans with Latin, Greek,
// Cyrillic and Arabic, plus a CJK font when one is installed; ImGui's
// built-in font when DejaVu is missing. Call before the atlas is built.
// `tableTexts` (the string tables' texts) add the CJK characters they use
// beyond the common set.
ImFont* LoadHudFont(ImGuiIO& io, const std::vector<std::string>& tableTexts = {});

// Every text of the string tables in `dir` (data/l10n), every column.
std::vector<std::string> StringTableTexts(const std::filesystem::path& dir);

// Adds one text's glyphs to `list` laid out as the HUD lays it out: in the
// rectangle `r` (UI pixels, y up, of a screen `screenHeight` pixels high), at
// its font size times `canvasScale`. The list must have the font's texture
// pushed. The world-space canvases draw their texts through this too.
void AddHudText(const ui::Text& text, const ui::Rect& r, float canvasScale, float screenHeight, ImVec2 pointsPerPixel,
                ImDrawList& list, ImFont* font);

void DrawHud(World& world, ImDrawList& list, ImFont* font, ImVec2 framebufferScale, SpriteTextures& sprites);

}  // namespace cordon::app
