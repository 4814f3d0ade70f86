#pragma once
// What the scene renderer adds to the lit primitives: planar shadows on the
// ground, particles as soft camera-facing sprites, the water cannon's jet as a
// stream out to where it lands, and world-space canvases
// (the meter bars over activists and fires): their images as coloured quads
// and their texts as glyphs from the HUD font's atlas, laid out as the HUD
// lays out its texts, both in the canvas's plane. Each draws with the view
// already on GL's modelview stack and restores the state it changes.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/SpriteTextures.h"
#include "platform/core/World.h"

struct ImDrawList;
struct ImFont;

namespace cordon::ui {
class RectTransform;
class Text;
}  // namespace cordon::ui

namespace cordon::app {

class WorldExtras {
public:
    WorldExtras();
    ~WorldExtras();
    WorldExtras(const WorldExtras&) = delete;
    WorldExtras& operator=(const WorldExtras&) = delete;

    // Whether the quality level and the light ask for shadows.
    static bool ShadowsWanted(World& world);
    // Flattens every caster onto the ground plane y = groundY along the
    // light's direction `towardsLight`; `drawCasters` draws the casters with
    // the flattening matrix on the modelview stack. Once a frame, with the
    // stencil cleared to 0.
    template <class DrawCasters>
    void DrawShadows(const glm::vec3& towardsLight, float groundY, DrawCasters&& drawCasters);

    void DrawParticles(World& world, const glm::mat4& view);
    // Images with a sprite show it when `sprites` is given; texts are drawn
    // in `font` (the HUD's) as the HUD lays them out, and not without one.
    void DrawWorldCanvases(World& world, const glm::vec3& eye, SpriteTextures* sprites, ImFont* font);

private:
    void BeginShadows(const glm::vec3& towardsLight, float groundY);
    void EndShadows();
    unsigned SoftDot();
    void DrawWorldTexts(const glm::vec3& eye, ImFont* font);
    void DrawWaterJets(World& world, const glm::mat4& view);

    struct WorldText {
        ui::Text* text;
        ui::RectTransform* rect;
        int layer;
    };

    unsigned dot_ = 0;
    std::vector<WorldText> texts_;        // this frame's, in drawing order
    std::unique_ptr<ImDrawList> glyphs_;  // scratch list the texts are laid out in
};

template <class DrawCasters>
void WorldExtras::DrawShadows(const glm::vec3& towardsLight, float groundY, DrawCasters&& drawCasters) {
    BeginShadows(towardsLight, groundY);
    drawCasters();
    EndShadows();
}

}  // namespace cordon::app
