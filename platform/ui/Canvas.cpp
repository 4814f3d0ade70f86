#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace cordon::ui {

void Canvas::Describe(FieldVisitor& v) {
    static const EnumNames kModes{{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}};
    v.Enum("renderMode", renderMode, kModes);
    v.Field("referenceResolution", referenceResolution);
    static const EnumNames kMatch{{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}};
    v.Enum("screenMatchMode", screenMatchMode, kMatch);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Canvas::IsRootCanvas() const {
    const Transform* p = transform().parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    // The walk goes on to the top, so the last canvas found is the outermost one.
    return root;
}

float Canvas::ScaleFactor(Vector2 screen) const {
    if (!IsScreenSpace() || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float ratioW = screen.x / referenceResolution.x, ratioH = screen.y / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratioW, ratioH);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(ratioW, ratioH);
    const float logW = std::log2(ratioW);
    const float logH = std::log2(ratioH);
    return std::exp2(math::LerpFloat(logW, logH, matchWidthOrHeight));
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled()) return false;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

}  // namespace cordon::ui
