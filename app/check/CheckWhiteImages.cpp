// An image with no sprite draws as a rectangle in its colour, so one left at
// the default white is a plain white box on the screen: a player sees a
// blank where a knob, an icon or a bar's fill was meant to be. Every image
// that can be seen needs a picture or a colour that says what it shows.
// Fully transparent images (alpha 0) draw nothing and are left alone: they
// are the touch areas and raycast-only panels that catch pointers.
#include "app/check/DataCheck.h"

#include "platform/ui/Graphic.h"

namespace cordon::check {

void CheckWhiteImages(const DataSet& data, Report& report) {
    ForEachComponent(data, [&](const Site& site) {
        const auto* image = dynamic_cast<const ui::Image*>(&site.component);
        if (!image || !image->sprite.name.empty()) return;
        const Color& c = image->color;
        if (c.a <= 0 || c.r != 1 || c.g != 1 || c.b != 1) return;
        report.Error(Site{site.file, site.object, site.component, "color"}.Where() +
                     ": a visible image with no sprite and a white colour draws as a plain white box; "
                     "give it a sprite or the colour of what it shows (alpha 0 if it only catches pointers)");
    });
}

}  // namespace cordon::check
