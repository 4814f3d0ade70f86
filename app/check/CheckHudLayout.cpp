// Screen-space HUDs laid out so a player can use them, judged at the canvas's
// reference resolution (1920 x 1080, where every 16:9 screen scales the
// layout alike):
// - two active buttons of one canvas that pointers can hit must not overlap,
//   or a press meant for one lands on the other. Two buttons on exactly the
//   same rectangle are the two faces of one switch (open and close, on and
//   off), shown one at a time by the game, and pass;
//   Nor does a button on a pop-up panel drawn over another button: the
//   panel takes the presses around it;
// - an active element must not lie wholly off its canvas, where nobody sees it.
#include <cstdio>
#include <map>
#include <vector>

#include "app/check/DataCheck.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cordon::check {

namespace {

std::string Box(const ui::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g x %g)", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height));
    return buf;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A graphic on the button's own object that pointers hit.
bool HitByPointers(const GameObject& o) {
    for (const auto& c : o.Components())
        if (const auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->raycastTarget && g->enabled())
            return true;
    return false;
}

// The built worlds are not awake: a component counts as shown when it and
// its object's chain are switched on.
bool On(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

bool Below(const GameObject& o, const GameObject& ancestor) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// `later` sits on a panel that pointers hit and that `earlier` is not on: the
// panel is drawn over `earlier` and takes the presses around it (a pop-up
// over a menu, or one of two pop-ups the game never shows together).
bool OnPanelAbove(const GameObject& later, const GameObject& earlier, const ui::Canvas& canvas) {
    for (const Transform* t = later.transform().parent(); t; t = t->parent()) {
        const GameObject& panel = t->gameObject();
        if (&panel == &canvas.gameObject()) return false;
        if (HitByPointers(panel) && !Below(earlier, panel)) return true;
    }
    return false;
}

struct Placed {
    const GameObject* object;
    ui::Rect rect;
};

// The layout worked out from the data alone, the way the game places it on a
// screen of the root canvas's reference resolution (the built worlds are not
// awake, so their own layout has not run). A root screen-space canvas covers
// that screen; an element in a parent rectangle is placed by its anchors; an
// element whose parent has no rectangle stands at its anchored position from
// the parent's point, and a plain object at its local position from it.
struct Layout {
    std::map<const GameObject*, ui::Rect> rects;
    std::map<const GameObject*, Vector2> points;

    const ui::Canvas* RootScreenCanvas(const GameObject& o) {
        auto* c = o.GetComponent<ui::Canvas>();
        if (!c) return nullptr;
        const Transform* p = o.transform().parent();
        for (; p; p = p->parent())
            if (p->gameObject().GetComponent<ui::Canvas>()) return nullptr;
        return c->IsScreenSpace() ? c : nullptr;
    }
    // Its rectangle, or null when it has none.
    const ui::Rect* RectOf(const GameObject& o) {
        if (auto it = rects.find(&o); it != rects.end()) return &it->second;
        Place(o);
        auto it = rects.find(&o);
        return it == rects.end() ? nullptr : &it->second;
    }
    Vector2 PointOf(const GameObject& o) {
        if (auto it = points.find(&o); it != points.end()) return it->second;
        Place(o);
        return points[&o];
    }
    void Place(const GameObject& o) {
        if (const ui::Canvas* c = RootScreenCanvas(o)) {
            const Vector2 size = c->referenceResolution;
            rects[&o] = {0, 0, size.x, size.y};
            points[&o] = {size.x * 0.5f, size.y * 0.5f};
            return;
        }
        const Transform* parentT = o.transform().parent();
        const GameObject* parent = parentT ? &parentT->gameObject() : nullptr;
        const Vector3 local = o.transform().localPosition();
        auto* rt = o.GetComponent<ui::RectTransform>();
        if (!rt) {
            const Vector2 base = parent ? PointOf(*parent) : Vector2(0, 0);
            points[&o] = {base.x + local.x, base.y + local.y};
            return;
        }
        const ui::Rect* p = parent ? RectOf(*parent) : nullptr;
        Vector2 size = rt->sizeDelta, pivotAt;
        if (p) {
            const Vector2 lo{p->x + rt->anchorMin.x * p->width, p->y + rt->anchorMin.y * p->height};
            const Vector2 hi{p->x + rt->anchorMax.x * p->width, p->y + rt->anchorMax.y * p->height};
            size = {hi.x - lo.x + size.x, hi.y - lo.y + size.y};
            pivotAt = {lo.x + (hi.x - lo.x) * rt->pivot.x + rt->anchoredPosition.x,
                       lo.y + (hi.y - lo.y) * rt->pivot.y + rt->anchoredPosition.y};
        } else {
            const Vector2 base = parent ? PointOf(*parent) : Vector2(0, 0);
            pivotAt = {base.x + rt->anchoredPosition.x, base.y + rt->anchoredPosition.y};
        }
        rects[&o] = {pivotAt.x - rt->pivot.x * size.x, pivotAt.y - rt->pivot.y * size.y, size.x, size.y};
        points[&o] = pivotAt;
    }
};

}  // namespace

void CheckHudLayout(const DataSet& data, Report& report) {
    for (const BuiltFile& b : data.built) {
        std::map<const ui::Canvas*, std::vector<Placed>> buttons;  // in hierarchy order
        Layout layout;
        for (GameObject* root : b.roots)
            root->VisitHierarchy(false, [&](const GameObject& o) {
                auto* rect = o.GetComponent<ui::RectTransform>();
                ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
                if (!canvas || !canvas->IsScreenSpace() || !On(*canvas)) return true;
                const GameObject& top = canvas->rootCanvas()->gameObject();
                if (!layout.RootScreenCanvas(top)) return true;
                const ui::Rect r = *layout.RectOf(o);
                const ui::Rect screen = *layout.RectOf(top);
                if (&top != &o && !Overlap(r, screen) && r.width > 0 && r.height > 0) {
                    report.Error(Site{b, o, *rect, "anchoredPosition"}.Where() + ": the rectangle " + Box(r) +
                                 " lies wholly off its canvas " + Box(screen) +
                                 " at the reference resolution; nobody can see it there");
                }
                const auto* button = o.GetComponent<ui::Button>();
                if (button && On(*button) && HitByPointers(o)) buttons[canvas].push_back({&o, r});
                return true;
            });
        for (const auto& [canvas, list] : buttons)
            for (size_t i = 0; i < list.size(); ++i)
                for (size_t j = 0; j < i; ++j) {
                    const Placed& a = list[j];
                    const Placed& c = list[i];
                    if (a.rect == c.rect || !Overlap(a.rect, c.rect) || OnPanelAbove(*c.object, *a.object, *canvas))
                        continue;
                    auto* rect = c.object->GetComponent<ui::RectTransform>();
                    report.Error(Site{b, *c.object, *rect, "anchoredPosition"}.Where() + ": the button " + Box(c.rect) +
                                 " overlaps the button '" + a.object->Path() + "' " + Box(a.rect) + " on the canvas '" +
                                 canvas->gameObject().Path() +
                                 "' at the reference resolution; a press meant for one lands on the other");
                }
    }
}

}  // namespace cordon::check
