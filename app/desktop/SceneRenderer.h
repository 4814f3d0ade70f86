#pragma once
// Draws a world's 3D scene with the fixed-function OpenGL pipeline: every
// enabled MeshRenderer on an active object as its primitive, in its material's
// main colour (glowing in its emission colour while "_EMISSION" is on), lit by
// the first enabled Light as a directional light, seen from Camera::Main;
// then ground shadows, world-space canvases (their images and texts) and
// particles (WorldExtras).
//
// The world is left-handed with Y up and the camera looks along +Z; OpenGL's
// eye space looks along -Z. The view matrix therefore ends with a Z flip,
// which also mirrors triangle winding: front faces are clockwise on screen.
// Back faces are culled, in the shadows too. Spheres, capsules and cylinders
// have coarser meshes for when they are small on screen.

#include <array>
#include <utility>

#include <glm/glm.hpp>
#include <vector>

#include "app/desktop/WorldExtras.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace cordon::app {

class SceneRenderer {
public:
    SceneRenderer();

    // Clears the viewport and draws the scene; without a main camera only the
    // background is drawn. World-space texts need the HUD's `font`.
    void Draw(World& world, int width, int height, SpriteTextures* sprites = nullptr, ImFont* font = nullptr);

private:
    // Interleaved position (3 floats) and normal (3 floats) per vertex, in
    // the primitive's local space, with triangles as indices.
    struct Mesh {
        std::vector<float> vertices;
        std::vector<unsigned short> indices;
    };
    // Every enabled renderer of the frame in world space, coloured, in one
    // set of arrays, and the shadow casters' positions in another; renderers
    // with emission are kept apart.
    struct Batch {
        std::vector<float> positions, normals, colors, shadowPositions;
        std::vector<unsigned> floors, lit, translucent, casters;
        size_t opaque = 0;  // the opaque triangles' indices lead `lit`
        std::vector<std::pair<MeshRenderer*, glm::mat4>> glowing;
        float groundY = 0;  // the highest floor top near 0, where shadows fall
    };
    // What the level of detail depends on.
    struct View {
        glm::vec3 eye;
        float focalPixels;  // pixels per world unit at unit distance
        float nearPlane;
        float boundRadius;  // of the renderer at hand
    };
    // The coarsest level of `mesh` whose facets stay within `facetPixels` of
    // its outline on screen, for a renderer with world matrix `m`.
    size_t Level(PrimitiveMesh mesh, const glm::mat4& m, const View& view, float facetPixels) const;
    // Renderers out of the view are left out; the casters' part only with `shadows`.
    void BuildBatch(World& world, const glm::mat4& viewProjection, View view, bool shadows);
    // The batch: `shaded` with colours and emission, else bare geometry of
    // the shadow casters (the shadow pass sets its own colour).
    void DrawMeshes(bool shaded);

    Batch batch_;
    std::array<std::vector<Mesh>, 5> meshes_;  // by primitive, finest level first
    WorldExtras extras_;
};

}  // namespace cordon::app
