#include "game/look/HudAudit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "platform/ads/AdsService.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cordon::look {

namespace {

// A graphic pointers hit, with something on its object that takes a press.
struct Target {
    ui::Graphic* graphic;
    bool lookArea;  // a transparent area that turns the view when dragged
    size_t order;   // in the draw order, back to front
};

bool TakesPresses(const GameObject& o) {
    bool any = false;
    for (const auto& c : o.Components()) {
        if (!c->enabled()) continue;
        if (const auto* s = dynamic_cast<const ui::Selectable*>(c.get()); s && !s->IsInteractable()) return false;
        if (dynamic_cast<const ui::PointerDownHandler*>(c.get()) ||
            dynamic_cast<const ui::PointerClickHandler*>(c.get()))
            any = true;
    }
    return any;
}

// Nothing to see: its tint, sprite or not, has no opacity.
bool Invisible(const ui::Graphic& g) { return g.color.a <= 0.01f; }

std::vector<Target> PressTargets(const std::vector<ui::Graphic*>& order) {
    std::vector<Target> out;
    std::set<const GameObject*> seen;  // one target per object: its first graphic
    for (size_t i = 0; i < order.size(); ++i) {
        ui::Graphic* g = order[i];
        GameObject& o = g->gameObject();
        if (!g->raycastTarget || seen.contains(&o) || !TakesPresses(o)) continue;
        if (!g->canvas() || !g->canvas()->IsScreenSpace()) continue;
        seen.insert(&o);
        out.push_back({g, Invisible(*g) && o.GetComponent<ui::Selectable>() == nullptr, i});
    }
    return out;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Box(const ui::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height));
    return buf;
}

bool IsCrosshair(const GameObject& o) {
    std::string name = o.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.starts_with("crosshair");
}

// A text whose rectangle has no room for a second line (at a line height of
// 1.2 its size, two lines need 2.4 times it).
bool OneLineText(ui::Graphic& g, Vector2 screen) {
    auto* text = dynamic_cast<ui::Text*>(&g);
    if (!text || !g.canvas()) return false;
    const float scale = g.canvas()->rootCanvas()->ScaleFactor(screen);
    return g.rectTransform()->ScreenRect().height < 2.4f * text->fontSize * scale;
}

// Where the shown banner adverts stand at this screen size: the full width,
// at the top or the bottom, as high as an adaptive banner of that width. The
// advert takes the touches there, so nothing under it can be pressed.
std::vector<ui::Rect> BannerRects(World& world, Vector2 screen) {
    std::vector<ui::Rect> out;
    auto* ads = world.FindSystem<ads::AdsService>();
    if (!ads) return out;
    for (const auto& banner : ads->LiveBanners()) {
        if (!banner->IsVisible()) continue;  // one still loading covers the same place once it has
        const float h = static_cast<float>(ads->AnchoredAdaptiveSize(static_cast<int>(screen.x)).height);
        // Screen points grow upward: a bottom banner starts at 0.
        const float y = banner->Position() == ads::AdPosition::Top ? screen.y - h : 0.0f;
        out.push_back({0.0f, y, screen.x, h});
    }
    return out;
}

}  // namespace

ui::Rect CentralView(Vector2 screen) { return {screen.x * 0.3f, screen.y * 0.25f, screen.x * 0.4f, screen.y * 0.4f}; }

std::vector<std::string> CoveredPressTargets(World& world) {
    auto& ui = world.System<ui::UiSystem>();
    ui.Layout();
    const Vector2 screen = ui.ScreenSize();
    const std::vector<ui::Graphic*> order = ui.DrawOrder();
    const std::vector<Target> targets = PressTargets(order);
    const std::vector<ui::Rect> banners = BannerRects(world, screen);
    std::vector<std::string> out;
    for (const Target& t : targets) {
        GameObject& o = t.graphic->gameObject();
        const ui::Rect r = t.graphic->rectTransform()->ScreenRect();
        const Vector2 c = r.center();
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) {
            out.push_back(o.Path() + ": its centre " + Box(r) + " is off the screen");
            continue;
        }
        // A look area lies under everything by design; what matters is that
        // it lies under every press target it overlaps.
        if (t.lookArea) continue;
        ui::Graphic* hit = ui.Raycast(c);
        if (!hit || !hit->transform().IsChildOf(o.transform()))
            out.push_back(o.Path() + ": covered at its centre by '" + (hit ? hit->gameObject().Path() : "nothing") +
                          "'");
        for (const ui::Rect& banner : banners)
            if (banner.Contains(c))
                out.push_back(o.Path() + ": its centre lies under the banner advert " + Box(banner));
        for (const Target& area : targets)
            if (area.lookArea && area.order > t.order && Overlap(area.graphic->rectTransform()->ScreenRect(), r))
                out.push_back(o.Path() + ": the look area '" + area.graphic->gameObject().Path() + "' lies over it");
    }
    return out;
}

std::vector<std::string> CentralViewIntrusions(World& world) {
    auto& ui = world.System<ui::UiSystem>();
    ui.Layout();
    const Vector2 screen = ui.ScreenSize();
    const ui::Rect middle = CentralView(screen);
    const std::vector<ui::Graphic*> order = ui.DrawOrder();
    std::vector<std::string> out;
    for (const Target& t : PressTargets(order)) {
        const ui::Rect r = t.graphic->rectTransform()->ScreenRect();
        if (!t.lookArea && Overlap(r, middle))
            out.push_back(t.graphic->gameObject().Path() + ": a control " + Box(r) + " in the central view " +
                          Box(middle));
    }
    for (ui::Graphic* g : order) {
        if (!g->canvas() || !g->canvas()->IsScreenSpace() || Invisible(*g) || IsCrosshair(g->gameObject())) continue;
        const ui::Rect r = g->rectTransform()->ScreenRect();
        if (r.width <= 0 || r.height <= 0 || !Overlap(r, middle) || OneLineText(*g, screen)) continue;
        if (TakesPresses(g->gameObject()) && g->raycastTarget) continue;  // reported above
        out.push_back(g->gameObject().Path() + ": a graphic " + Box(r) + " in the central view " + Box(middle));
    }
    return out;
}

std::string ShownOnScreen(World& world, const std::string& path) {
    auto& ui = world.System<ui::UiSystem>();
    ui.Layout();
    GameObject* o = world.Find(path);
    if (!o) return path + ": no such object";
    if (!o->activeInHierarchy()) return path + ": not shown";
    auto* rect = o->GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || !canvas->IsScreenSpace() || !canvas->IsShown()) return path + ": its canvas is not shown";
    const Vector2 screen = ui.ScreenSize();
    const ui::Rect r = rect->ScreenRect();
    const float w = std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f);
    const float h = std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f);
    if (w * 2 < r.width || h * 2 < r.height) return path + ": " + Box(r) + " lies mostly off the screen";
    return {};
}

}  // namespace cordon::look
