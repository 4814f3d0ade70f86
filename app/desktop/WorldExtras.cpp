#include "app/desktop/WorldExtras.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <GL/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include "app/desktop/HudDraw.h"
#include "game/vehicle/WaterControl.h"
#include "game/vehicle/WaterJetPath.h"

#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cordon::app {
namespace {

constexpr float kGroundLift = 0.02f;  // above the ground, against z-fighting

// A planar projection onto y = ground + kGroundLift along `l` (pointing to the light).
glm::mat4 FlattenMatrix(const glm::vec3& l, float ground) {
    const glm::vec4 plane(0, 1, 0, -(ground + kGroundLift));
    const glm::vec4 light(l, 0);
    const float d = glm::dot(plane, light);
    glm::mat4 m(0);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) m[col][row] = (row == col ? d : 0) - light[row] * plane[col];
    return m;
}

// The shown images and texts of a world-space canvas in drawing order (a
// parent before its children).
void CollectGraphics(GameObject& o, std::vector<ui::Graphic*>& out) {
    if (!o.activeSelf()) return;
    for (ui::Image* img : o.GetComponents<ui::Image>())
        if (img->enabled()) out.push_back(img);
    for (ui::Text* text : o.GetComponents<ui::Text>())
        if (text->enabled()) out.push_back(text);
    for (Transform* child : o.transform().children()) CollectGraphics(child->gameObject(), out);
}

// Later graphics sit in front of earlier ones: a small push toward the viewer.
glm::vec3 Lift(const glm::vec3& eye, const glm::vec3& centre, int layer) {
    const glm::vec3 toEye = glm::length(eye - centre) > 1e-4f ? glm::normalize(eye - centre) : glm::vec3(0);
    return toEye * (0.004f * static_cast<float>(layer % 16));
}

}  // namespace

WorldExtras::WorldExtras() = default;

WorldExtras::~WorldExtras() {
    if (dot_) glDeleteTextures(1, &dot_);
}

bool WorldExtras::ShadowsWanted(World& world) {
    if (!world.System<QualitySettings>().shadowsEnabled()) return false;
    for (Light* l : world.FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional) return l->shadows != LightShadows::None;
    return false;
}

void WorldExtras::BeginShadows(const glm::vec3& towardsLight, float groundY) {
    glm::vec3 l = glm::normalize(towardsLight);
    if (l.y < 0.2f) l = glm::normalize(glm::vec3(l.x, 0.2f, l.z));  // a low sun casts no endless shadows
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDepthMask(GL_FALSE);
    // Each pixel darkens once, however many casters overlap there (the
    // frame's clear zeroed the stencil).
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glColor4f(0, 0, 0, 0.35f);
    glPushMatrix();
    glMultMatrixf(glm::value_ptr(FlattenMatrix(l, groundY)));
}

void WorldExtras::EndShadows() {
    glPopMatrix();
    glPopAttrib();
}

unsigned WorldExtras::SoftDot() {
    if (dot_) return dot_;
    constexpr int n = 32;
    std::vector<unsigned char> pixels(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1 - r, 0.0f, 1.0f);
            unsigned char* p = &pixels[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(255 * a * a * (3 - 2 * a)));
        }
    glGenTextures(1, &dot_);
    glBindTexture(GL_TEXTURE_2D, dot_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return dot_;
}

void WorldExtras::DrawParticles(World& world, const glm::mat4& view) {
    std::vector<Particle> live;
    // The camera's right and up in world space, from the view's rows; the view
    // ends with a Z flip, which leaves both as they are.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    bool begun = false;
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) continue;
        ps->GetParticles(live);
        if (live.empty()) continue;
        if (!begun) {
            begun = true;
            glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
            glDisable(GL_LIGHTING);
            glDisable(GL_COLOR_MATERIAL);
            glDepthMask(GL_FALSE);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, SoftDot());
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBegin(GL_QUADS);
        }
        for (const Particle& p : live) {
            // Droplets and puffs spread as they age.
            const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0;
            const float half = 0.18f + 0.5f * t;
            const glm::vec3 c(p.position.x, p.position.y, p.position.z);
            const glm::vec3 r = right * half, u = up * half;
            glColor4f(p.color.r, p.color.g, p.color.b, p.color.a * (1 - 0.6f * t));
            glTexCoord2f(0, 0);
            glVertex3fv(glm::value_ptr(glm::vec3(c - r - u)));
            glTexCoord2f(1, 0);
            glVertex3fv(glm::value_ptr(glm::vec3(c + r - u)));
            glTexCoord2f(1, 1);
            glVertex3fv(glm::value_ptr(glm::vec3(c + r + u)));
            glTexCoord2f(0, 1);
            glVertex3fv(glm::value_ptr(glm::vec3(c - r + u)));
        }
    }
    if (begun) {
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glPopAttrib();
    }
    DrawWaterJets(world, view);
}

// The droplets alone read as a pale blob at the nozzle; the stream shows the
// player where the water goes. A ribbon facing the eye along the jet's centre
// line, widening as the water spreads and fading towards where it lands.
void WorldExtras::DrawWaterJets(World& world, const glm::mat4& view) {
    const glm::vec3 eye(glm::inverse(view)[3]);
    bool begun = false;
    for (game::WaterControl* water : world.FindObjectsOfType<game::WaterControl>()) {
        const ParticleSystem* jet = water->_waterPS.Get();
        if (!water->isActiveAndEnabled() || !jet || !jet->isEmitting() ||
            water->_state != game::WaterControl::WaterState::Shooting)
            continue;
        const std::vector<Vector3> path = game::WaterJetPath(*jet);
        if (path.size() < 2) continue;
        if (!begun) {
            begun = true;
            glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
            glDisable(GL_LIGHTING);
            glDisable(GL_COLOR_MATERIAL);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
        }
        const Color c = jet->startColor;
        glBegin(GL_QUAD_STRIP);
        for (size_t i = 0; i < path.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
            const glm::vec3 p(path[i].x, path[i].y, path[i].z);
            const size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
            const glm::vec3 along(path[b].x - path[a].x, path[b].y - path[a].y, path[b].z - path[a].z);
            glm::vec3 side = glm::cross(along, eye - p);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
            const glm::vec3 half = side * (0.12f + 0.45f * t);
            glColor4f(c.r, c.g, c.b, c.a * (0.85f - 0.45f * t));
            glVertex3fv(glm::value_ptr(glm::vec3(p - half)));
            glVertex3fv(glm::value_ptr(glm::vec3(p + half)));
        }
        glEnd();
    }
    if (begun) glPopAttrib();
}

void WorldExtras::DrawWorldCanvases(World& world, const glm::vec3& eye, SpriteTextures* sprites, ImFont* font) {
    std::vector<ui::Graphic*> graphics;
    for (ui::Canvas* c : world.FindObjectsOfType<ui::Canvas>())
        if (c->IsRootCanvas() && !c->IsScreenSpace() && c->isActiveAndEnabled())
            CollectGraphics(c->gameObject(), graphics);
    if (graphics.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    texts_.clear();
    int layer = 0;
    // Images in a row with the same texture (most bars have none) share one
    // glBegin: a software renderer pays for every draw.
    constexpr unsigned kNoTexture = ~0u;
    unsigned bound = kNoTexture - 1;  // nothing chosen yet
    for (ui::Graphic* g : graphics) {
        auto* rt = g->gameObject().GetComponent<ui::RectTransform>();
        if (!rt || g->color.a <= 0) continue;
        auto* img = dynamic_cast<ui::Image*>(g);
        if (!img) {
            texts_.push_back({static_cast<ui::Text*>(g), rt, ++layer});
            continue;
        }
        auto q = rt->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
        if (img->type == ui::ImageType::Filled) {
            const float f = img->fillAmount();
            if (f <= 0) continue;
            if (img->fillMethod == ui::FillMethod::Vertical) {
                q[1] = q[0] + (q[1] - q[0]) * f;
                q[2] = q[3] + (q[2] - q[3]) * f;
            } else {
                q[3] = q[0] + (q[3] - q[0]) * f;
                q[2] = q[1] + (q[2] - q[1]) * f;
            }
        }
        const glm::vec3 lift = Lift(eye, (glm::vec3(q[0]) + glm::vec3(q[2])) * 0.5f, ++layer);
        const SpriteTexture* tex = sprites && !img->sprite.Empty() ? &sprites->Get(img->sprite.name) : nullptr;
        const unsigned texture = tex && tex->id ? tex->id : kNoTexture;
        if (texture != bound) {
            if (bound != kNoTexture - 1) glEnd();
            bound = texture;
            if (texture != kNoTexture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, texture);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            glBegin(GL_QUADS);
        }
        glColor4f(img->color.r, img->color.g, img->color.b, img->color.a);
        // Corners bottom-left, top-left, top-right, bottom-right; the picture's first row on top.
        static constexpr float kUv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (size_t i = 0; i < 4; ++i) {
            glTexCoord2f(kUv[i][0], kUv[i][1]);
            glVertex3fv(glm::value_ptr(glm::vec3(q[i]) + lift));
        }
    }
    if (bound != kNoTexture - 1) glEnd();
    DrawWorldTexts(eye, font);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

void WorldExtras::DrawWorldTexts(const glm::vec3& eye, ImFont* font) {
    const ImTextureID atlas = font ? font->ContainerAtlas->TexID : ImTextureID{};
    if (texts_.empty() || !atlas) return;
    if (!glyphs_) glyphs_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& list = *glyphs_;
    // Glyphs are laid out at the size the atlas was rasterised at (whole
    // pixels there, as the HUD's are), then carried into the world.
    const float atlasSize = font->FontSize;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas)));
    // Texts hide behind what stands in front of them but leave no depth of
    // their own: a glyph's clear margin must not cut into the particles.
    glDepthMask(GL_FALSE);
    glBegin(GL_TRIANGLES);
    for (const WorldText& wt : texts_) {
        if (wt.text->fontSize <= 0) continue;
        const float k = atlasSize / wt.text->fontSize;  // layout pixels per canvas unit
        wt.rect->ApplyLayoutChain();
        const ui::Rect r = wt.rect->rect();
        const Transform& t = wt.rect->transform();
        // The rectangle's top-left corner and one canvas unit right and down, in the world.
        const glm::vec3 origin = t.TransformPoint({r.x, r.y + r.height, 0});
        const glm::vec3 right = (t.TransformPoint({r.x + 1, r.y + r.height, 0}) - origin) / k;
        const glm::vec3 down = (t.TransformPoint({r.x, r.y + r.height - 1, 0}) - origin) / k;
        list._ResetForNewFrame();
        list.Flags = ImDrawListFlags_AllowVtxOffset;  // a long text goes past 16-bit indices
        list.PushClipRect(ImVec2(-1e7f, -1e7f), ImVec2(1e7f, 1e7f));
        list.PushTextureID(atlas);
        AddHudText(*wt.text, {0, 0, r.width * k, r.height * k}, k, r.height * k, ImVec2(1, 1), list, font);
        if (list.IdxBuffer.empty()) continue;
        const glm::vec3 centre = origin + right * (r.width * k * 0.5f) + down * (r.height * k * 0.5f);
        const glm::vec3 base = origin + Lift(eye, centre, wt.layer);
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            for (unsigned e = 0; e < cmd.ElemCount; ++e) {
                const ImDrawVert& v = list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)])];
                glColor4ub(
                    static_cast<GLubyte>(v.col >> IM_COL32_R_SHIFT), static_cast<GLubyte>(v.col >> IM_COL32_G_SHIFT),
                    static_cast<GLubyte>(v.col >> IM_COL32_B_SHIFT), static_cast<GLubyte>(v.col >> IM_COL32_A_SHIFT));
                glTexCoord2f(v.uv.x, v.uv.y);
                glVertex3fv(glm::value_ptr(glm::vec3(base + right * v.pos.x + down * v.pos.y)));
            }
    }
    glEnd();
}

}  // namespace cordon::app
