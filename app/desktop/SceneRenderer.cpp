#include "app/desktop/SceneRenderer.h"

#include <cmath>
#include <map>
#include <tuple>

#include <GL/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace cordon::app {
namespace {

constexpr float kPi = 3.14159265358979f;

void Vertex(std::vector<float>& m, glm::vec3 p, glm::vec3 n) { m.insert(m.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

// Sizes follow the engine's primitives: a unit box and sphere, a capsule and
// a cylinder 2 high and 1 across along Y, a 10 x 10 plane facing +Y.
std::vector<float> MakeBox() {
    std::vector<float> m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            const glm::vec3 q[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
            // Counter-clockwise seen from outside on every face, for culling.
            static constexpr int kOrder[2][6] = {{0, 2, 1, 0, 3, 2}, {0, 1, 2, 0, 2, 3}};
            for (int i : kOrder[sign > 0]) Vertex(m, q[i], n);
        }
    return m;
}

// A surface of revolution around Y from a profile of (radius, height, normal
// radial part, normal y part) points, bottom to top.
std::vector<float> Revolve(const std::vector<glm::vec4>& profile, int segments) {
    std::vector<float> m;
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto point = [&](const glm::vec4& p, float a) {
                return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
            };
            auto normal = [&](const glm::vec4& p, float a) {
                return glm::vec3(p.z * std::cos(a), p.w, p.z * std::sin(a));
            };
            const glm::vec4& lo = profile[i];
            const glm::vec4& hi = profile[i + 1];
            Vertex(m, point(lo, a0), normal(lo, a0));
            Vertex(m, point(hi, a0), normal(hi, a0));
            Vertex(m, point(hi, a1), normal(hi, a1));
            Vertex(m, point(lo, a0), normal(lo, a0));
            Vertex(m, point(hi, a1), normal(hi, a1));
            Vertex(m, point(lo, a1), normal(lo, a1));
        }
    return m;
}

// Half a sphere of `radius` centred at height `centre`, from its pole to its equator.
void AddHemisphere(std::vector<glm::vec4>& profile, float radius, float centre, bool top, int rings) {
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        const float c = std::cos(phi), s = std::sin(phi);
        profile.emplace_back(radius * c, centre + radius * s, c, s);
    }
}

// The round primitives come in levels of detail by their number of segments
// around, finest first; a level is used while its facets stay within
// kFacetPixels of the true outline on screen.
constexpr int kSegments[] = {16, 12, 8, 6};
constexpr float kFacetPixels = 0.5f;
// A flat shadow shows no shading across the facets: its outline may stray further.
constexpr float kShadowFacetPixels = 1.5f;

std::vector<float> MakeSphere(int segments) {
    const int rings = std::max(2, segments * 3 / 8);  // per hemisphere
    std::vector<glm::vec4> p;
    AddHemisphere(p, 0.5f, 0, false, rings);
    p.pop_back();
    AddHemisphere(p, 0.5f, 0, true, rings);
    return Revolve(p, segments);
}

std::vector<float> MakeCapsule(int segments) {
    const int rings = std::max(2, segments / 4);  // per cap
    std::vector<glm::vec4> p;
    AddHemisphere(p, 0.5f, -0.5f, false, rings);
    AddHemisphere(p, 0.5f, 0.5f, true, rings);
    return Revolve(p, segments);
}

std::vector<float> MakeCylinder(int segments) {
    const std::vector<glm::vec4> side{{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}};
    const std::vector<glm::vec4> bottom{{0, -1, 0, -1}, {0.5f, -1, 0, -1}};
    const std::vector<glm::vec4> top{{0.5f, 1, 0, 1}, {0, 1, 0, 1}};
    std::vector<float> m = Revolve(side, segments);
    for (const auto* cap : {&bottom, &top}) {
        const auto c = Revolve(*cap, segments);
        m.insert(m.end(), c.begin(), c.end());
    }
    return m;
}

std::vector<float> MakePlane() {
    std::vector<float> m;
    const glm::vec3 n(0, 1, 0);
    const glm::vec3 q[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(m, q[i], n);
    return m;
}

// Shares the vertices that a triangle list repeats (same position and normal)
// and drops the triangles that collapse to a line at the poles.
void Weld(const std::vector<float>& soup, std::vector<float>& vertices, std::vector<unsigned short>& indices) {
    std::map<std::array<float, 6>, unsigned short> seen;
    for (size_t t = 0; t + 17 < soup.size(); t += 18) {
        unsigned short corner[3];
        for (size_t k = 0; k < 3; ++k) {
            std::array<float, 6> v;
            std::copy_n(soup.begin() + static_cast<std::ptrdiff_t>(t + 6 * k), 6, v.begin());
            auto [it, added] = seen.emplace(v, static_cast<unsigned short>(vertices.size() / 6));
            if (added) vertices.insert(vertices.end(), v.begin(), v.end());
            corner[k] = it->second;
        }
        const auto at = [&](unsigned short i) {
            return glm::vec3(vertices[i * 6u], vertices[i * 6u + 1], vertices[i * 6u + 2]);
        };
        if (glm::length(glm::cross(at(corner[1]) - at(corner[0]), at(corner[2]) - at(corner[0]))) < 1e-7f) continue;
        indices.insert(indices.end(), corner, corner + 3);
    }
}

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1), t.localScale());
}

glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 m = LocalMatrix(t);
    for (const Transform* p = t.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

// The sun: the first enabled directional light, else the first enabled light
// (beacons and lamps are point lights and light nothing else).
Light* FirstLight(World& world) {
    Light* any = nullptr;
    for (Light* l : world.FindObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) return l;
        if (!any) any = l;
    }
    return any;
}

}  // namespace

size_t SceneRenderer::Level(PrimitiveMesh mesh, const glm::mat4& m, const View& view, float facetPixels) const {
    const auto kind = static_cast<size_t>(mesh);
    if (meshes_[kind].size() < 2) return 0;
    const float sx = glm::length(glm::vec3(m[0])), sy = glm::length(glm::vec3(m[1])), sz = glm::length(glm::vec3(m[2]));
    // The radius the facets approximate (a cylinder's height has none).
    const float radius = 0.5f * (mesh == PrimitiveMesh::Cylinder ? std::max(sx, sz) : std::max({sx, sy, sz}));
    const float distance = glm::length(glm::vec3(m[3]) - view.eye) - view.boundRadius;
    if (distance <= view.nearPlane) return 0;
    const float pixels = radius * view.focalPixels / distance;
    size_t level = 0;
    while (level + 1 < meshes_[kind].size() &&
           pixels * (1 - std::cos(kPi / static_cast<float>(kSegments[level + 1]))) <= facetPixels)
        ++level;
    return level;
}

void SceneRenderer::BuildBatch(World& world, const glm::mat4& viewProjection, View view, bool shadows) {
    // Bounding-sphere radius of each primitive at scale 1.
    static constexpr float kRadius[] = {0.87f, 0.5f, 1.12f, 1.12f, 7.08f};
    // Clip-space planes of the view, for skipping what is out of sight.
    const glm::mat4 t = glm::transpose(viewProjection);
    const glm::vec4 planes[] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    batch_.positions.clear();
    batch_.normals.clear();
    batch_.colors.clear();
    batch_.floors.clear();
    batch_.lit.clear();
    batch_.translucent.clear();
    batch_.shadowPositions.clear();
    batch_.casters.clear();
    batch_.glowing.clear();
    batch_.groundY = 0;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const auto kind = static_cast<size_t>(r->mesh);
        if (kind >= meshes_.size()) continue;
        const Material* material = r->drawnMaterial();
        const glm::mat4 m = WorldMatrix(r->transform());
        const glm::vec4 centre = m[3];
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        // Casters just out of sight may still throw a shadow into it.
        const float radius = kRadius[kind] * scale + 3.0f;
        bool visible = true;
        for (const glm::vec4& pl : planes)
            if (glm::dot(glm::vec3(pl), glm::vec3(centre)) + pl.w < -radius * glm::length(glm::vec3(pl)))
                visible = false;
        if (!visible) continue;
        view.boundRadius = kRadius[kind] * scale;
        // Floors (planes, wide flat boxes) tell where the ground is for shadows.
        const float height = glm::length(glm::vec3(m[1]));
        const bool floorLike =
            r->mesh == PrimitiveMesh::Plane || (r->mesh == PrimitiveMesh::Box && height < 0.6f &&
                                                glm::length(glm::vec3(m[0])) >= 4 && glm::length(glm::vec3(m[2])) >= 4);
        if (floorLike) {
            const float top = centre.y + (r->mesh == PrimitiveMesh::Box ? height * 0.5f : 0.0f);
            if (top < 0.6f) batch_.groundY = std::max(batch_.groundY, top);
        }
        // Beacons and lamps glow while their emission keyword is on: drawn on
        // their own, with the emission as a material property.
        if (material && material->IsKeywordEnabled("_EMISSION")) {
            batch_.glowing.push_back({r, m});
            continue;
        }
        const Color c = material ? material->color() : Color::White();
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        const size_t level = Level(r->mesh, m, view, kFacetPixels);
        const Mesh& mesh = meshes_[kind][level];
        const size_t base = batch_.positions.size() / 3, count = mesh.vertices.size() / 6;
        batch_.positions.resize((base + count) * 3);
        batch_.normals.resize((base + count) * 3);
        batch_.colors.resize((base + count) * 4);
        for (size_t i = 0; i < count; ++i) {
            const float* v = &mesh.vertices[i * 6];
            const glm::vec3 p(m * glm::vec4(v[0], v[1], v[2], 1));
            glm::vec3 nn = n * glm::vec3(v[3], v[4], v[5]);
            const float len = glm::length(nn);
            if (len > 0) nn /= len;
            std::copy_n(&p.x, 3, &batch_.positions[(base + i) * 3]);
            std::copy_n(&nn.x, 3, &batch_.normals[(base + i) * 3]);
            std::copy_n(&c.r, 4, &batch_.colors[(base + i) * 4]);
        }
        // Back faces are culled: a mirroring transform turns the winding
        // round, and a plane is seen from both sides.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        const auto addTriangles = [&](const Mesh& from, size_t first, std::vector<unsigned>& out) {
            const auto at = [&](size_t i) { return static_cast<unsigned>(first + from.indices[i]); };
            for (size_t i = 0; i + 2 < from.indices.size(); i += 3) {
                if (mirrored)
                    out.insert(out.end(), {at(i), at(i + 2), at(i + 1)});
                else
                    out.insert(out.end(), {at(i), at(i + 1), at(i + 2)});
                if (r->mesh == PrimitiveMesh::Plane) out.insert(out.end(), {at(i), at(i + 2), at(i + 1)});
            }
        };
        addTriangles(mesh, base, c.a < 1 ? batch_.translucent : floorLike ? batch_.floors : batch_.lit);
        // The ground does not cast shadows on itself; casters have their own
        // positions, as their shadows may use a coarser level.
        if (floorLike || !shadows) continue;
        const Mesh& shadow = meshes_[kind][std::max(level, Level(r->mesh, m, view, kShadowFacetPixels))];
        const size_t shadowBase = batch_.shadowPositions.size() / 3;
        batch_.shadowPositions.resize(batch_.shadowPositions.size() + shadow.vertices.size() / 2);
        for (size_t i = 0; i < shadow.vertices.size() / 6; ++i) {
            const float* v = &shadow.vertices[i * 6];
            const glm::vec3 p(m * glm::vec4(v[0], v[1], v[2], 1));
            std::copy_n(&p.x, 3, &batch_.shadowPositions[(shadowBase + i) * 3]);
        }
        addTriangles(shadow, shadowBase, batch_.casters);
    }
    // Floors first, as scenes list the ground first; the translucent last, over
    // what they let through.
    batch_.lit.insert(batch_.lit.begin(), batch_.floors.begin(), batch_.floors.end());
    batch_.opaque = batch_.lit.size();
    batch_.lit.insert(batch_.lit.end(), batch_.translucent.begin(), batch_.translucent.end());
}

void SceneRenderer::DrawMeshes(bool shaded) {
    // One draw for the whole batch: a software renderer pays per draw call
    // more than per vertex.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, shaded ? batch_.positions.data() : batch_.shadowPositions.data());
    if (shaded) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glNormalPointer(GL_FLOAT, 0, batch_.normals.data());
        glColorPointer(4, GL_FLOAT, 0, batch_.colors.data());
    }
    const auto draw = [](const std::vector<unsigned>& indices, size_t first, size_t end) {
        if (first < end)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT, &indices[first]);
    };
    // Shadows too: the faces of a closed mesh that remain cover its whole outline.
    glEnable(GL_CULL_FACE);
    if (shaded) {
        // Opaque colours need no blending, which costs a software renderer a
        // read of every pixel drawn.
        glDisable(GL_BLEND);
        draw(batch_.lit, 0, batch_.opaque);
        glEnable(GL_BLEND);
        draw(batch_.lit, batch_.opaque, batch_.lit.size());
    } else {
        draw(batch_.casters, 0, batch_.casters.size());
    }
    glDisable(GL_CULL_FACE);
    if (shaded) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);

    // The glowing few, one by one; their matrices scale the normals (the
    // batch's are normalised already).
    if (batch_.glowing.empty()) return;
    glEnable(GL_NORMALIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const glm::vec4 noEmission(0, 0, 0, 1);
    for (const auto& [r, matrix] : batch_.glowing) {
        const Mesh& mesh = meshes_[static_cast<size_t>(r->mesh)][0];
        if (shaded) {
            const Material* material = r->drawnMaterial();
            const Color c = material->color();
            const Color e = material->GetColor("_EmissionColor");
            glColor4f(c.r, c.g, c.b, c.a);
            const glm::vec4 glow(std::min(e.r, 1.0f), std::min(e.g, 1.0f), std::min(e.b, 1.0f), 1);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, glm::value_ptr(glow));
        }
        glPushMatrix();
        glMultMatrixf(glm::value_ptr(matrix));
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), mesh.vertices.data());
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), mesh.vertices.data() + 3);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
        glPopMatrix();
    }
    if (shaded) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, glm::value_ptr(noEmission));
    glDisable(GL_NORMALIZE);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

SceneRenderer::SceneRenderer() {
    const auto add = [this](PrimitiveMesh kind, const std::vector<float>& soup) {
        Mesh& mesh = meshes_[static_cast<size_t>(kind)].emplace_back();
        Weld(soup, mesh.vertices, mesh.indices);
    };
    add(PrimitiveMesh::Box, MakeBox());
    add(PrimitiveMesh::Plane, MakePlane());
    for (int segments : kSegments) {
        add(PrimitiveMesh::Sphere, MakeSphere(segments));
        add(PrimitiveMesh::Capsule, MakeCapsule(segments));
        // Cylinders (wheels, posts) keep more segments: their flat caps show the outline.
        add(PrimitiveMesh::Cylinder, MakeCylinder(segments * 3 / 2));
    }
}

void SceneRenderer::Draw(World& world, int width, int height, SpriteTextures* sprites, ImFont* font) {
    glViewport(0, 0, width, height);
    glClearColor(0.19f, 0.30f, 0.47f, 1);
    glClearDepth(1);
    glClearStencil(0);
    // The stencil too, for the shadows: one clear of depth and stencil together
    // is cheaper for a software renderer than a second one of the stencil alone.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    Camera* camera = Camera::Main(world);
    if (!camera || width <= 0 || height <= 0) return;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float nearPlane = std::max(camera->nearClipPlane, 1e-3f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
    const glm::mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), aspect, nearPlane, farPlane);
    const Transform& eye = camera->transform();
    const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1), eye.position()) * glm::mat4_cast(eye.rotation());
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(eyeToWorld);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(projection));
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(view));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the Z flip mirrors the meshes' counter-clockwise fronts

    // A directional light's position is the direction towards it, given in
    // world space while the modelview holds only the view.
    glm::vec3 towardsLight(0.3f, 0.8f, -0.5f);
    glm::vec4 diffuse(0.8f, 0.8f, 0.8f, 1);
    if (Light* light = FirstLight(world)) {
        towardsLight = -light->transform().forward();
        const float k = std::max(light->intensity, 0.0f);
        diffuse = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    }
    const glm::vec4 position(glm::normalize(towardsLight), 0);
    const glm::vec4 ambient(0.35f, 0.35f, 0.38f, 1);
    const glm::vec4 none(0, 0, 0, 1);
    glLightfv(GL_LIGHT0, GL_POSITION, glm::value_ptr(position));
    glLightfv(GL_LIGHT0, GL_DIFFUSE, glm::value_ptr(diffuse));
    glLightfv(GL_LIGHT0, GL_AMBIENT, glm::value_ptr(none));
    glLightfv(GL_LIGHT0, GL_SPECULAR, glm::value_ptr(none));
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, glm::value_ptr(ambient));
    // One-sided: the Z flip mirrors winding, so GL's idea of a back face is
    // not the mesh's; an underside (a plane seen from below) gets ambient only.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);

    // Pixels per world unit at unit distance, for the level of detail.
    const float focalPixels = static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const bool shadows = WorldExtras::ShadowsWanted(world);
    BuildBatch(world, projection * view, {eye.position(), focalPixels, nearPlane, 0}, shadows);
    DrawMeshes(true);
    if (shadows) extras_.DrawShadows(towardsLight, batch_.groundY, [&] { DrawMeshes(false); });
    extras_.DrawWorldCanvases(world, eye.position(), sprites, font);
    extras_.DrawParticles(world, view);

    glFrontFace(GL_CCW);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

}  // namespace cordon::app
