#pragma once
// What the scene renderer adds to the lit primitives: planar shadows on the
// ground, particles as soft camera-facing sprites, and world-space canvases
// (the meter bars over activists and fires) as coloured quads. Each draws with
// the view already on GL's modelview stack and restores the state it changes.

#include <glm/glm.hpp>

#include "app/desktop/SpriteTextures.h"
#include "platform/core/World.h"

namespace cordon::app {

class WorldExtras {
public:
    WorldExtras() = default;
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
    // Images with a sprite show it when `sprites` is given.
    void DrawWorldCanvases(World& world, const glm::vec3& eye, SpriteTextures* sprites);

private:
    void BeginShadows(const glm::vec3& towardsLight, float groundY);
    void EndShadows();
    unsigned SoftDot();

    unsigned dot_ = 0;
};

template <class DrawCasters>
void WorldExtras::DrawShadows(const glm::vec3& towardsLight, float groundY, DrawCasters&& drawCasters) {
    BeginShadows(towardsLight, groundY);
    drawCasters();
    EndShadows();
}

}  // namespace cordon::app
