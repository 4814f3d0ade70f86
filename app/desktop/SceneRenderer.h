#pragma once
// Draws a world's 3D scene with the fixed-function OpenGL pipeline: every
// enabled MeshRenderer on an active object as its primitive, in its material's
// main colour (glowing in its emission colour while "_EMISSION" is on), lit by
// the first enabled Light as a directional light, seen from Camera::Main;
// then ground shadows, world-space canvases and particles (WorldExtras).
//
// The world is left-handed with Y up and the camera looks along +Z; OpenGL's
// eye space looks along -Z. The view matrix therefore ends with a Z flip,
// which also mirrors triangle winding, so faces are not culled.

#include <array>
#include <vector>

#include "app/desktop/WorldExtras.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace cordon::app {

class SceneRenderer {
public:
    SceneRenderer();

    // Clears the viewport and draws the scene; without a main camera only the
    // background is drawn.
    void Draw(World& world, int width, int height);

private:
    // Interleaved position (3 floats) and normal (3 floats) per vertex,
    // three vertices per triangle, in the primitive's local space.
    using Mesh = std::vector<float>;
    // Every enabled renderer: `shaded` with its colour and emission, else
    // bare geometry (the shadow pass sets its own colour).
    void DrawMeshes(World& world, bool shaded);

    std::array<Mesh, 5> meshes_;
    WorldExtras extras_;
};

}  // namespace cordon::app
