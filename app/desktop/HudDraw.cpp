#include "app/desktop/HudDraw.h"

#include <unordered_map>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "app/desktop/TextLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/l10n/StringTableCsv.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cordon::app {
namespace {

// The atlas is rasterised once at this size and scaled per text; large titles
// are a little soft, small labels stay sharp.
constexpr float kAtlasFontPixels = 32;
constexpr float kPi = 3.14159265358979f;
constexpr const char* kHudFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kCjkEmMatch = 1.25f;
// Tried in this order; LoadHudFont merges the first one that exists and ignores the rest.
constexpr const char* kCjkFontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
};

// The selectable colour tints: normal white, pressed and disabled greyed.
constexpr Color kPressedTint{0.784f, 0.784f, 0.784f, 1};
constexpr Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.5f};

// Flips y and scales in one step. With a screen height of 720 and a scale of 0.5, pixel (100, 700)
// becomes point (50, 10). Because of the flip, the top left corner of a rectangle is map(x, y +
// height), not map(x, y).
struct Mapper {
    float screenHeight;
    ImVec2 scale;  // points per pixel
    ImVec2 operator()(float x, float y) const { return {x * scale.x, (screenHeight - y) * scale.y}; }
};

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Multiplies alpha as well, so the disabled tint on an image with alpha 0.8 leaves 0.4.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint of the control that draws through this image, if any.
Color SelectableTint(const ui::Image& image) {
    // A selectable with a target tints that image alone; one without a target falls back to the
    // first Image on the same object. The first selectable that matches decides, and disabled is
    // tested before pressed.
    for (ui::Selectable* s : image.gameObject().GetComponents<ui::Selectable>()) {
        const ui::Image* target = s->targetGraphic.Get();
        if (target && target != &image) continue;
        if (!target && image.gameObject().GetComponent<ui::Image>() != &image) continue;
        if (!s->IsInteractable()) return kDisabledTint;
        if (s->IsPressed()) return kPressedTint;
        return Color::White();
    }
    return Color::White();
}

ImTextureID TextureId(const SpriteTexture& t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)); }

// A pie from twelve o'clock, clockwise, clipped to the rectangle; textured
// when the image has a sprite (texture coordinates follow the position).
void DrawRadial(const ImVec2& p0, const ImVec2& p1, float f, ImU32 col, const SpriteTexture* tex, ImDrawList& list) {
    const ImVec2 centre((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
    // The pie must reach past the corners, since the clip rectangle gives it its final outline.
    // The corners of a square lie 0.707 of a side from the centre, and 0.75 also covers the slight
    // flattening of the straight segments.
    const float radius = std::max(p1.x - p0.x, p1.y - p0.y) * 0.75f;
    // With y pointing down, minus a quarter turn is straight up and growing angles run clockwise.
    const float start = -kPi * 0.5f;
    // Half a pie gets 24 triangles; a sliver such as 0.02 would round down to none and is raised
    // to 3.
    const int segments = std::max(3, static_cast<int>(48 * f));
    list.PushClipRect(p0, p1, true);
    if (tex) list.PushTextureID(TextureId(*tex));
    // Without a sprite the vertices sample the atlas's white pixel, so the plain vertex colour
    // comes through.
    const ImVec2 white = list._Data->TexUvWhitePixel;
    const auto uv = [&](ImVec2 p) {
        return tex ? ImVec2((p.x - p0.x) / (p1.x - p0.x), (p.y - p0.y) / (p1.y - p0.y)) : white;
    };
    // The reservation has to equal what the loop writes: three PrimVtx calls per triangle, each
    // adding one vertex and one index. It follows the clip and texture pushes so that the
    // triangles land in a draw command with both set.
    list.PrimReserve(segments * 3, segments * 3);
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + 2 * kPi * f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = start + 2 * kPi * f * static_cast<float>(i + 1) / static_cast<float>(segments);
        const ImVec2 q0(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
        const ImVec2 q1(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1));
        list.PrimVtx(centre, uv(centre), col);
        list.PrimVtx(q0, uv(q0), col);
        list.PrimVtx(q1, uv(q1), col);
    }
    if (tex) list.PopTextureID();
    list.PopClipRect();
}

// Nine parts: the corners keep their size, the edges and the middle stretch.
// The border is a quarter of the picture on each side, drawn at its own size
// times the canvas scale, and never more than half the rectangle.
void DrawSliced(const ImVec2& p0, const ImVec2& p1, const SpriteTexture& tex, float pixelScale, ImU32 col,
                ImDrawList& list) {
    // A 64 by 64 picture at scale 1.5 gets a border of 16 * 1.5 = 24. In a rectangle 40 wide that
    // is cut to 20, the two corners meet, and the empty middle column is skipped below.
    const float border = static_cast<float>(std::min(tex.width, tex.height)) * 0.25f * pixelScale;
    const float bx = std::min(border, (p1.x - p0.x) * 0.5f), by = std::min(border, (p1.y - p0.y) * 0.5f);
    const float xs[4] = {p0.x, p0.x + bx, p1.x - bx, p1.x};
    const float ys[4] = {p0.y, p0.y + by, p1.y - by, p1.y};
    // Serves both u and v, as the border is the same quarter of the picture in each direction.
    const float us[4] = {0, 0.25f, 0.75f, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            list.AddImage(TextureId(tex), ImVec2(xs[i], ys[j]), ImVec2(xs[i + 1], ys[j + 1]), ImVec2(us[i], us[j]),
                          ImVec2(us[i + 1], us[j + 1]), col);
        }
}

// Tint, aspect fit, fill and drawing happen in that order, so a partial fill cuts the fitted
// picture rather than the whole rectangle.
void DrawImage(const ui::Image& image, const ui::Rect& r, float canvasScale, ImDrawList& list, const Mapper& map,
               SpriteTextures& sprites) {
    const Color c = Multiply(image.color, SelectableTint(image));
    // Also keeps the divisions by height and aspect below away from empty rectangles.
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const SpriteTexture* tex = image.sprite.Empty() ? nullptr : &sprites.Get(image.sprite.name);
    // A texture id of zero means there is nothing to sample, and the image is drawn as a plain
    // coloured rectangle.
    if (tex && !tex->id) tex = nullptr;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (tex && image.preserveAspect && tex->width > 0 && tex->height > 0) {
        const float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
        // A square picture in a 200 by 100 rectangle has aspect 1 against 2, so it becomes 100
        // wide and starts 50 in from the left. A rectangle that is too tall is centred vertically
        // in the same way.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            x0 = r.x + (r.width - w) * 0.5f;
            x1 = x0 + w;
        } else {
            const float h = r.width / aspect;
            y0 = r.y + (r.height - h) * 0.5f;
            y1 = y0 + h;
        }
    }
    const ImU32 col = ToImColor(c);
    // Texture coordinates: u left to right, v top (the picture's first row) to bottom.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // The rectangle and its texture coordinates are cut by the same share, so the picture is
    // uncovered rather than squeezed. A 200 wide image filled 0.25 from the right keeps its last
    // 50 pixels and u from 0.75 to 1.
    if (image.type == ui::ImageType::Filled) {
        const float f = image.fillAmount();
        if (f <= 0) return;
        const float w = x1 - x0, h = y1 - y0;
        if (image.fillMethod == ui::FillMethod::Horizontal) {
            if (image.fillOrigin == 1) {  // from the right
                x0 = x1 - w * f;
                u0 = 1 - f;
            } else {
                x1 = x0 + w * f;
                u1 = f;
            }
        } else if (image.fillMethod == ui::FillMethod::Vertical) {
            if (image.fillOrigin == 1) {  // from the top
                y0 = y1 - h * f;
                v1 = f;
            } else {
                // Since v runs downwards, filling from the bottom keeps the end of the v range:
                // 0.25 shows v from 0.75 to 1.
                y1 = y0 + h * f;
                v0 = 1 - f;
            }
        } else {
            DrawRadial(map(x0, y1), map(x1, y0), f, col, tex, list);
            return;
        }
    }
    if (!tex) {
        list.AddRectFilled(map(x0, y1), map(x1, y0), col);
    } else if (image.type == ui::ImageType::Sliced) {
        // The canvas scale takes picture pixels to screen pixels, and the map's scale takes those
        // to points.
        DrawSliced(map(x0, y1), map(x1, y0), *tex, canvasScale * map.scale.y, col, list);
    } else {
        list.AddImage(TextureId(*tex), map(x0, y1), map(x1, y0), ImVec2(u0, v0), ImVec2(u1, v1), col);
    }
}

// Layouts by text, box and size: a layout shapes and measures, and most
// texts stay the same from frame to frame. Cleared whole when it grows, as
// texts that change every frame (timers) would fill it.
class LayoutCache {
public:
    const TextLayout& Get(const ui::Text& text, float boxWidth, float boxHeight, float size, ImFont* font) {
        std::string key;
        key.reserve(text.text.size() + text.readingOrderText.size() + 48);
        key.append(text.text).append(1, '\0').append(text.readingOrderText).append(1, '\0');
        const float numbers[] = {boxWidth,
                                 boxHeight,
                                 size,
                                 text.color.r,
                                 text.color.g,
                                 text.color.b,
                                 text.color.a,
                                 text.richText ? 1.0f : 0.0f,
                                 text.isRightToLeftText ? 1.0f : 0.0f};
        key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        if (font != font_) {
            layouts_.clear();
            font_ = font;
        }
        if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
        if (layouts_.size() > 4096) layouts_.clear();
        return layouts_.emplace(std::move(key), LayOutText(TextSource::Of(text), boxWidth, boxHeight, size, font))
            .first->second;
    }

private:
    std::unordered_map<std::string, TextLayout> layouts_;
    ImFont* font_ = nullptr;
};

void DrawText(const ui::Text& text, const ui::Rect& r, float canvasScale, ImDrawList& list, ImFont* font,
              const Mapper& map) {
    if (text.text.empty() || text.color.a <= 0) return;
    const float size = text.fontSize * canvasScale * map.scale.y;  // points
    if (size <= 0.5f) return;
    const float boxWidth = r.width * map.scale.x, boxHeight = r.height * map.scale.y;
    static LayoutCache cache;
    const TextLayout& layout = cache.Get(text, boxWidth, boxHeight, size, font);

    const int bits = static_cast<int>(text.alignment);
    const int horizontal = bits & 0xFF;
    const int vertical = bits & 0xFF00;
    const ImVec2 topLeft = map(r.x, r.y + r.height);
    float y = topLeft.y;
    if (vertical == 512 || vertical == 4096)
        y += (boxHeight - layout.Height()) * 0.5f;  // middle, midline
    else if (vertical == 1024 || vertical == 2048)
        y += boxHeight - layout.Height();  // bottom, baseline
    for (const TextLine& line : layout.lines) {
        float x = topLeft.x;
        if (horizontal & 2)
            x += (boxWidth - line.width) * 0.5f;
        else if (horizontal & 4)
            x += boxWidth - line.width;
        for (const TextSpan& span : line.spans) {
            const char* b = span.text.data();
            const char* e = b + span.text.size();
            list.AddText(font, layout.size, ImVec2(x, y), span.color, b, e);
            x += font->CalcTextSizeA(layout.size, FLT_MAX, 0, b, e).x;
        }
        y += layout.size;
    }
}

}  // namespace

// The rectangle and screen height are in pixels with y up. The scale is points per pixel, the
// inverse of the framebuffer scale that DrawHud takes.
void AddHudText(const ui::Text& text, const ui::Rect& r, float canvasScale, float screenHeight, ImVec2 pointsPerPixel,
                ImDrawList& list, ImFont* font) {
    DrawText(text, r, canvasScale, list, font, Mapper{screenHeight, pointsPerPixel});
}

std::vector<std::string> StringTableTexts(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".csv") continue;
        l10n::StringTable table;
        std::vector<std::string> errors;  // the game's own load reports them
        if (!l10n::LoadStringTable(e.path(), table, errors)) continue;
        for (const auto& [key, cells] : table.entries) out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
}

ImFont* LoadHudFont(ImGuiIO& io, const std::vector<std::string>& tableTexts) {
    if (!std::filesystem::exists(kHudFontFile)) {
        Log::Warning(std::string("play: ") + kHudFontFile +
                     " not found (package fonts-dejavu-core); using the built-in font");
        return io.Fonts->AddFontDefault();
    }
    static ImVector<ImWchar> ranges;  // must outlive the atlas build
    if (ranges.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
        static const ImWchar extra[] = {
            0x0100, 0x024F,  // Latin Extended-A and -B (Turkish)
            0x0370, 0x03FF,  // Greek
            0x0600, 0x06FF,  // Arabic
            0x2000, 0x206F,  // general punctuation
            0x20A0, 0x20CF,  // currency signs
            0xFB50, 0xFDFF,  // Arabic presentation forms A
            0xFE70, 0xFEFF,  // Arabic presentation forms B
            0,
        };
        builder.AddRanges(extra);
        builder.BuildRanges(&ranges);
    }
    ImFont* font = io.Fonts->AddFontFromFileTTF(kHudFontFile, kAtlasFontPixels, nullptr, ranges.Data);
    if (!font) {
        Log::Warning(std::string("play: ") + kHudFontFile + " could not be read; using the built-in font");
        return io.Fonts->AddFontDefault();
    }
    for (const char* cjk : kCjkFontFiles) {
        if (!std::filesystem::exists(cjk)) continue;
        ImFontConfig merge;
        merge.MergeMode = true;
        // Also every character the string tables use beyond the common set.
        static ImVector<ImWchar> cjkRanges;  // must outlive the atlas build
        if (cjkRanges.empty()) {
            ImFontGlyphRangesBuilder builder;
            builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
            for (const std::string& text : tableTexts) builder.AddText(text.c_str());
            builder.BuildRanges(&cjkRanges);
        }
        // ImGui sizes a font by its ascent plus descent; the CJK font's are
        // a larger part of its em than DejaVu's (1.45 em against 1.16), so at
        // the same pixel size its characters came out a fifth smaller than
        // the Latin beside them. Scaled so that both ems match.
        merge.SizePixels = kAtlasFontPixels * kCjkEmMatch;
        io.Fonts->AddFontFromFileTTF(cjk, merge.SizePixels, &merge, cjkRanges.Data);
        break;
    }
    return font;
}

void DrawHud(World& world, ImDrawList& list, ImFont* font, ImVec2 framebufferScale, SpriteTextures& sprites) {
    auto& ui = world.System<ui::UiSystem>();
    const Vector2 screen = ui.ScreenSize();
    // The framebuffer scale is pixels per point; the mapper wants points per pixel.
    const ImVec2 pointsPerPixel(framebufferScale.x > 0 ? 1 / framebufferScale.x : 1,
                                framebufferScale.y > 0 ? 1 / framebufferScale.y : 1);
    const Mapper map{screen.y, pointsPerPixel};
    for (ui::Graphic* g : ui.DrawOrder()) {
        ui::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const ui::Rect r = rt->ScreenRect();
        ui::Canvas* canvas = g->canvas();
        ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        const float scale = root ? root->ScaleFactor(screen) : 1.0f;
        if (auto* image = dynamic_cast<ui::Image*>(g)) {
            DrawImage(*image, r, scale, list, map, sprites);
        } else if (auto* text = dynamic_cast<ui::Text*>(g)) {
            DrawText(*text, HudTextBox(*text, r), scale, list, font, map);
        }
    }
}

}  // namespace cordon::app
