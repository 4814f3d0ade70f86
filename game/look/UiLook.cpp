/*
 * Turns the readability of a loaded world's UI into a list of problem strings. Check makes three
 * passes: it collects sprite names from each component through SpriteFields and looks up their
 * pictures, then looks for graphics without a rectangle, then measures each text against its
 * background. For a text, Backdrop gathers the images drawn beneath its centre and blends them
 * into one or two possible background colours, which ContrastRatio compares with the colour of
 * each text run. Both the sprite pass and Backdrop go through SpriteColour, whose cache lives as
 * long as the UiLookCheck object.
 */
#include "game/look/UiLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/DataName.h"
#include "platform/core/GameObject.h"
#include "platform/image/ImageFile.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cordon::look {
namespace {

double Channel(float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black gives 0.
double Luminance(const Color& c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

// Blends the stored channel values and uses the separate alpha, not top.a. The result is opaque,
// so it can serve as the `below` of the next layer up.
Color Over(const Color& top, float alpha, const Color& below) {
    return {top.r * alpha + below.r * (1 - alpha), top.g * alpha + below.g * (1 - alpha),
            top.b * alpha + below.b * (1 - alpha), 1};
}

// Rounds to the nearest step, so a channel of 0.5 (127.5) is written as 80. Clamping keeps each
// channel at two digits.
std::string Hex(const Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                  static_cast<int>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                  static_cast<int>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255)));
    return buf;
}

// Sprite-valued fields of any component: Image.sprite and the sprite swaps
// (names with "icon" or "sprite" in them).
class SpriteFields : public FieldVisitor {
public:
    std::vector<std::pair<std::string, std::string>> found;  // field, sprite

    void Visit(std::string_view name, const FieldRef& f) override { Walk(std::string(name), f); }

private:
    // Ignores case, so "_warningIcon" counts as well as "icon". The unsigned char cast is needed
    // because tolower is undefined for negative values.
    static bool SpriteName(std::string n) {
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return n.find("icon") != std::string::npos || n.find("sprite") != std::string::npos;
    }
    void Walk(const std::string& name, const FieldRef& f) {
        if (f.kind == FieldKind::Asset) {
            const auto* ref = static_cast<const AssetRef*>(f.ptr);
            if (!ref->Empty() && SpriteName(name)) found.emplace_back(name, ref->name);
        } else if (f.kind == FieldKind::Array) {
            // Elements keep the name of their array, so a list of sprites is judged by the list's
            // field name.
            for (size_t i = 0; i < f.size(); ++i) Walk(name, f.element(i));
        } else if (f.kind == FieldKind::Struct) {
            // The struct's fields come back through Visit under their own names; the name of the
            // enclosing field plays no part in the test.
            f.describe(*this);
        }
    }
};

}  // namespace

// The 0.05 keeps the divisor above zero and sets the top of the range: white on black is 1.05 /
// 0.05 = 21. The order of the arguments doesn't matter.
double ContrastRatio(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Averages a picture on first use and caches the outcome, failures too, so a missing file is
// looked for once. The returned pointer stays valid while this object lives, because map entries
// don't move and none is erased.
const Color* UiLookCheck::SpriteColour(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        std::optional<Color> mean;
        image::RgbaImage picture;
        std::string error;
        // The name is tested before it becomes part of a path, so one that isn't plain never
        // reaches the disk.
        if (IsPlainDataName(name) && image::ReadPng(dir_ / (name + ".png"), picture, error)) {
            double sum[3] = {0, 0, 0};
            size_t n = 0;
            for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
                // Pixels less than half opaque are left out, so the colour stored in a sprite's
                // empty margin doesn't shift the mean.
                if (picture.pixels[i + 3] < 128) continue;
                for (int k = 0; k < 3; ++k) sum[k] += picture.pixels[i + static_cast<size_t>(k)];
                ++n;
            }
            // A picture without such pixels counts as white, which leaves the image's own colour
            // unchanged when Backdrop multiplies the two.
            if (n)
                mean = Color{static_cast<float>(sum[0] / n / 255), static_cast<float>(sum[1] / n / 255),
                             static_cast<float>(sum[2] / n / 255), 1};
            else
                mean = Color{1, 1, 1, 1};
        }
        it = sprites_.emplace(name, mean).first;
    }
    return it->second ? &*it->second : nullptr;
}

namespace {

// The colour under a point of `start`'s rectangle, from what is drawn before it.
std::vector<Color> Backdrop(UiLookCheck& look, bool drawsWorld, const Color& clear, GameObject& start, Vector2 p,
                            bool& overWorld) {
    // Filled on the way up from `start`: at each level the earlier siblings, nearest first, then
    // the parent.
    std::vector<std::pair<Color, float>> layers;  // top first
    overWorld = false;
    const Transform* node = &start.transform();
    while (node) {
        const Transform* parent = node->parent();
        bool opaque = false;
        auto consider = [&](GameObject& o) {
            for (ui::Image* img : o.GetComponents<ui::Image>()) {
                auto* rt = o.GetComponent<ui::RectTransform>();
                if (!rt || !img->enabled() || img->color.a <= 0.05f || !rt->ScreenRect().Contains(p)) continue;
                // A partly filled image may not reach the point, so it isn't counted as cover.
                if (img->type == ui::ImageType::Filled && img->fillAmount() < 1) continue;
                Color colour = img->color;
                if (!img->sprite.Empty())
                    if (const Color* mean = look.SpriteColour(img->sprite.name))
                        colour = {colour.r * mean->r, colour.g * mean->g, colour.b * mean->b, colour.a};
                layers.emplace_back(colour, colour.a);
                // Nothing below this layer can matter, so the search ends here.
                if (colour.a >= 0.99f) opaque = true;
                return true;
            }
            return false;
        };
        if (parent) {
            const auto& siblings = parent->children();
            auto self = std::find(siblings.begin(), siblings.end(), node);
            // The reverse iterator made from `self` begins at the sibling just before it; later
            // siblings are drawn on top and are no backdrop.
            for (auto it = std::make_reverse_iterator(self); it != siblings.rend() && !opaque; ++it)
                if ((*it)->gameObject().activeSelf()) consider((*it)->gameObject());
            if (!opaque) consider(parent->gameObject());
        }
        if (opaque) break;
        node = parent;
        if (node && node->gameObject().GetComponent<ui::Canvas>() &&
            node->gameObject().GetComponent<ui::Canvas>()->IsRootCanvas())
            break;
    }
    // Over the 3D view the world may be light or dark: both are checked,
    // and the layers must hide at least three quarters of it.
    const bool opaqueFound = !layers.empty() && layers.back().second >= 0.99f;
    // The share of the world that shows through all layers: two at alpha 0.5 leave 0.25, which
    // still passes, while a single one at 0.7 leaves 0.3 and is reported.
    float seeThrough = 1;
    for (const auto& layer : layers) seeThrough *= 1 - layer.second;
    std::vector<Color> worlds{clear};
    if (!opaqueFound && drawsWorld) {
        overWorld = seeThrough > 0.25f;
        worlds = {Color::White(), Color{0, 0, 0, 1}};
    }
    // Blends from the deepest layer up, once for each possible world colour, and changes the
    // entries in place.
    for (Color& below : worlds)
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) below = Over(it->first, it->second, below);
    return worlds;
}

}  // namespace

std::vector<std::string> UiLookCheck::Check(World& world, const std::string& label) {
    std::vector<std::string> problems;
    for (const auto& object : world.Objects()) {
        for (Component* c : object->GetComponents<Component>()) {
            SpriteFields fields;
            c->Describe(fields);
            for (const auto& [field, sprite] : fields.found)
                if (!IsPlainDataName(sprite))
                    problems.push_back(label + ": " + object->Path() + ": " + std::string(c->TypeName()) + "." + field +
                                       ": sprite '" + sprite + "' is not a plain picture name in images/");
                else if (!SpriteColour(sprite))
                    problems.push_back(label + ": " + object->Path() + ": " + std::string(c->TypeName()) + "." + field +
                                       ": sprite '" + sprite + "' has no picture images/" + sprite + ".png");
        }
    }

    // A single enabled mesh anywhere in the world makes the 3D view the lowest layer for all
    // texts.
    bool drawsWorld = false;
    for (MeshRenderer* m : world.FindObjectsOfType<MeshRenderer>(true))
        if (m->enabled()) drawsWorld = true;
    Color clear{0.19f, 0.30f, 0.47f, 1};

    // A graphic of a screen-space canvas is placed by its rectangle; without
    // one the window has nowhere to draw it.
    for (ui::Graphic* graphic : world.FindObjectsOfType<ui::Graphic>(true)) {
        ui::Canvas* canvas = graphic->canvas();
        if (!canvas || !canvas->rootCanvas() || !canvas->rootCanvas()->IsScreenSpace()) continue;
        if (!graphic->gameObject().GetComponent<ui::RectTransform>())
            problems.push_back(label + ": " + graphic->gameObject().Path() + ": " + std::string(graphic->TypeName()) +
                               " has no RectTransform, so it is not drawn");
    }

    for (ui::Text* text : world.FindObjectsOfType<ui::Text>(true)) {
        ui::Canvas* canvas = text->canvas();
        if (!canvas || !canvas->rootCanvas() || !canvas->rootCanvas()->IsScreenSpace()) continue;
        // Text this faint is practically invisible, so its contrast isn't judged.
        if (text->color.a <= 0.05f) continue;
        auto* rt = text->gameObject().GetComponent<ui::RectTransform>();
        if (!rt) continue;
        bool overWorld = false;
        const std::vector<Color> backgrounds =
            Backdrop(*this, drawsWorld, clear, text->gameObject(), rt->ScreenRect().center(), overWorld);
        const std::string where = label + ": " + text->gameObject().Path() + ": ";
        if (overWorld) {
            problems.push_back(where + "text over the 3D view without a panel below it");
            // Without a sufficient panel the contrast figures would say little, so the text gets
            // this one problem.
            continue;
        }
        // Limits a text to one contrast problem, the first found, however many runs and
        // backgrounds fail.
        bool reported = false;
        for (const ui::TextRun& run : text->Runs()) {
            for (const Color& bg : backgrounds) {
                const double ratio = ContrastRatio(run.color, bg);
                if (ratio < kMinimumContrast && !reported) {
                    reported = true;
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%.2f", ratio);
                    problems.push_back(where + "text " + Hex(run.color) + " on " + Hex(bg) + " has contrast " + buf +
                                       ":1, below 4.5:1");
                }
            }
        }
    }
    return problems;
}

}  // namespace cordon::look
