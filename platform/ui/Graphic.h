#pragma once
// Graphic: anything the UI draws and that pointers can hit (images, texts).
// Image: a sprite, tinted, optionally filled part-way (meters, loader bars).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace cordon::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether screen pointers hit it; a hit stops at the topmost target.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

protected:
    void DescribeGraphic(FieldVisitor& v);
};

// The engine's numbering; stored in scene data.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    CORDON_COMPONENT(Image)
public:
    AssetRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    void Describe(FieldVisitor& v) override;

    // The drawn part for a Filled image, in [0, 1].
    float fillAmount() const { return math::Clamp01(fillAmount_); }
    void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }

private:
    float fillAmount_ = 1;  // scene data may hold any number; reads are clamped
};

}  // namespace cordon::ui
