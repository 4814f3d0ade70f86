/*
 * Works out where a UI element sits and how large it is. Size adds up anchors and sizeDelta
 * through the parent rectangles, ending at a root screen-space canvas, which takes its size from
 * the screen. ApplyLayout turns the result into a transform position, or reads anchoredPosition
 * back when the transform has moved, and then reports a changed size. WorldCorners and ScreenRect
 * lay out the parent chain first, so a mere query can write transforms and raise onSizeChanged.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace cordon::ui {

void RectTransform::Describe(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
}

void RectTransform::Awake() {
    world().System<UiSystem>().Track(*this);
    ApplyLayout();
    // The pass above recorded a size; clearing the flag makes the next pass record again instead
    // of comparing.
    sized_ = false;
}

// A canvas nested in another is not a root, so it gets nullptr here and is placed by its anchors
// like other elements.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->IsScreenSpace() && c->IsRootCanvas() ? c : nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Vector2 RectTransform::Size() const {
    if (const Canvas* c = DrivingCanvas()) {
        const Vector2 screen = world().System<UiSystem>().ScreenSize();
        return screen / c->ScaleFactor(screen);
    }
    const RectTransform* p = ParentRect();
    const Vector2 parentSize = p ? p->Size() : Vector2(0, 0);
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give 780. Equal anchors, or no parent
    // rectangle, leave sizeDelta alone.
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Rect RectTransform::rect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The reference point in the parent's own units, measured from the parent's pivot. For a parent
// 200 wide with pivot 0.5, anchors 0.25 and 0.75 lie at -50 and 50; this element's pivot then
// picks the point between them.
Vector2 RectTransform::AnchorOffset(const RectTransform* parent) const {
    if (!parent) return {0, 0};
    const Rect pr = parent->rect();
    const Vector2 lo = pr.min() + anchorMin * pr.size();
    const Vector2 hi = pr.min() + anchorMax * pr.size();
    return lo + (hi - lo) * pivot;
}

void RectTransform::ApplyLayout() {
    Transform& t = transform();
    if (const Canvas* c = DrivingCanvas()) {
        const Vector2 screen = world().System<UiSystem>().ScreenSize();
        const float s = c->ScaleFactor(screen);
        const Vector3 pos(screen.x * 0.5f, screen.y * 0.5f, 0);
        if (t.position() != pos) t.SetPosition(pos);
        if (t.rotation() != math::Identity()) t.SetRotation(math::Identity());
        if (t.localScale() != Vector3(s, s, s)) t.SetLocalScale({s, s, s});
    } else {
        const Vector2 offset = AnchorOffset(ParentRect());
        Vector3 local = t.localPosition();
        // Moved by code since the last pass: the transform wins.
        if (placed_ && Vector2(local.x, local.y) != lastLocal_) anchoredPosition = Vector2(local.x, local.y) - offset;
        // With offset 100, a transform moved to 130 has just set anchoredPosition to 30, so the
        // move survives. On the first pass placed_ is false and the anchors win over the stored
        // position.
        const Vector2 want = offset + anchoredPosition;
        if (local.x != want.x || local.y != want.y) {
            local.x = want.x;
            local.y = want.y;
            t.SetLocalPosition(local);
        }
        lastLocal_ = want;
        placed_ = true;
    }
    const Vector2 size = Size();
    if (!sized_) {
        sized_ = true;
        lastSize_ = size;
    } else if (size != lastSize_) {
        lastSize_ = size;
        onSizeChanged.Raise(size);
    }
}

void RectTransform::ApplyLayoutChain() {
    std::vector<RectTransform*> chain;
    // The chain ends at the first parent object without a RectTransform.
    for (RectTransform* r = this; r; r = r->ParentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
    ApplyLayoutChain();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

// A rotated element gets a larger box: a square of 100 turned by 45 degrees measures about 141
// each way.
Rect RectTransform::ScreenRect() {
    const auto corners = WorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace cordon::ui
