// A world-space canvas at the top of its UI stands where its rectangle's
// anchored position puts it: a rectangle without a parent rectangle has
// nothing else to be placed by, so the layout writes the anchored position
// (0, 0 when the canvas has no rectangle of its own) into the transform's x
// and y. A transform position that differs is thrown away at the first
// layout pass, and the meter shows somewhere else than the data says.
#include <cstdio>

#include "app/check/DataCheck.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cordon::check {

namespace {

std::string Pair(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

}  // namespace

void CheckWorldCanvases(const DataSet& data, Report& report) {
    ForEachComponent(data, [&](const Site& site) {
        const auto* canvas = dynamic_cast<const ui::Canvas*>(&site.component);
        if (!canvas || canvas->IsScreenSpace()) return;
        const GameObject& o = site.object;
        for (const Transform* p = o.transform().parent(); p; p = p->parent())
            if (p->gameObject().GetComponent<ui::RectTransform>()) return;  // placed in its parent's rectangle
        auto* rect = o.GetComponent<ui::RectTransform>();
        const Vector2 anchored = rect ? rect->anchoredPosition : Vector2(0, 0);
        const Vector3 local = o.transform().localPosition();
        if (local.x == anchored.x && local.y == anchored.y) return;
        const std::string where = rect ? Site{site.file, o, *rect, "anchoredPosition"}.Where() : site.Where();
        report.Error(where + ": the world-space canvas is placed at " + Pair(anchored.x, anchored.y) +
                     " by its rectangle, not at its transform's " + Pair(local.x, local.y) +
                     "; give the rectangle's anchoredPosition the same x and y");
    });
}

}  // namespace cordon::check
