/*
 * Finds a graphic's rectangle and canvas through its object on each call, and lists the fields
 * scene data can set. An image lists the shared graphic fields first, then its own.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cordon::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::DescribeGraphic(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

void Image::Describe(FieldVisitor& v) {
    // Each number here must match the enum value in the header, since scene data stores the
    // number.
    static const EnumNames kTypes{{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
    static const EnumNames kMethods{
        {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
    DescribeGraphic(v);
    v.Field("sprite", sprite);
    v.Enum("type", type, kTypes);
    v.Enum("fillMethod", fillMethod, kMethods);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount_);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace cordon::ui
