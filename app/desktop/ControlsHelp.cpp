/*
 * Draws one of two things each frame, depending on shown_: a small hint straight onto ImGui's
 * foreground list, or a centred window with a two-column table of the key bindings' help lines.
 * Both need an ImGui frame to be open, and their texts go through DesktopText.
 */
#include "app/desktop/ControlsHelp.h"

#include <string>

#include <imgui.h>

#include "app/desktop/DesktopTexts.h"

#include "platform/ui/KeyBindings.h"

namespace cordon::app {

void ControlsHelp::Draw(World& world) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    if (!shown_) {
        const std::string text = DesktopText(world, "F1: controls");
        const char* hint = text.c_str();
        const float fontSize = ImGui::GetFontSize() * 0.55f;
        // Measured at the reduced size because the position is worked out from the bottom edge: in
        // a viewport 720 high, a text 10 high starts at 720 - 10 - 8 = 702.
        const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(fontSize, 1e9f, 0, hint);
        const ImVec2 at(vp->Pos.x + 8, vp->Pos.y + vp->Size.y - size.y - 8);
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(ImVec2(at.x - 4, at.y - 2), ImVec2(at.x + size.x + 4, at.y + size.y + 2),
                            IM_COL32(0, 0, 0, 160), 3.0f);
        list->AddText(ImGui::GetFont(), fontSize, at, IM_COL32(255, 255, 255, 255), hint);
        return;
    }
    const auto* keys = world.FindSystem<ui::KeyBindingSystem>();
    // The pivot of one half puts the window's middle, not its corner, on this point, whatever size
    // the table gives it.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    const std::string title = DesktopText(world, "Controls (F1 closes)") + "##controls-help";
    // ImGui's close button clears shown_ through this pointer, so the next frame draws the hint
    // again.
    if (ImGui::Begin(title.c_str(), &shown_, flags)) {
        ImGui::SetWindowFontScale(0.55f);
        if (!keys || keys->Bindings().HelpLines().empty()) {
            ImGui::TextUnformatted(
                DesktopText(world, "No keyboard controls: data/controls.json is missing or broken.").c_str());
        } else if (ImGui::BeginTable("controls", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
            for (const auto& line : keys->Bindings().HelpLines()) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(DesktopText(world, line.keys).c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(DesktopText(world, line.action).c_str());
            }
            ImGui::EndTable();
        }
        ImGui::TextUnformatted(DesktopText(world, "A key works while its button is on the screen.").c_str());
    }
    // ImGui wants End after every Begin, even one that returned false.
    ImGui::End();
}

}  // namespace cordon::app
