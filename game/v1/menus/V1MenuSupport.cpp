/*
 * Small helpers behind the version-1 menus: control icons, culture lookup, string edits and the
 * delayed panel close. The peer readers run a component's own Describe with a visitor that picks
 * out one field by name, then read through the reference it caught. They report a missing or
 * differently typed field by returning false and leave the output untouched.
 */
#include "game/v1/menus/V1MenuSupport.h"

#include "game/SceneHelpers.h"
#include "platform/app/Application.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game::v1menu {

ui::Image* ControlImage(ui::Selectable& control) {
    if (ui::Image* img = control.targetGraphic.Get()) return img;
    return control.GetComponent<ui::Image>();
}

void SetControlIcon(ui::Selectable* control, const std::vector<AssetRef>& icons, size_t index) {
    if (!control || index >= icons.size()) return;
    if (ui::Image* img = ControlImage(*control)) img->sprite = icons[index];
}

text::Culture CurrentCulture(World& world) {
    return text::Culture::FromName(CultureNameOf(world.System<Application>().systemLanguage()));
}

bool SystemLanguageIsTurkish(World& world) {
    return world.System<Application>().systemLanguage() == SystemLanguage::Turkish;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position without moving pos forward, so the loop below
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text, pos, hit - pos);
        out.append(to);
        // The search resumes after the match in the source text, so inserted text is not searched
        // again: "aa" to "b" turns "aaa" into "ba".
        pos = hit + from.size();
    }
    out.append(text, pos);
    return out;
}

// Counts lead bytes only, assuming valid UTF-8: a one-byte "a", a two-byte letter and a four-byte
// emoji give 1 + 1 + 2 = 4.
int Utf16Length(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += (c >= 0xF0) ? 2 : 1;          // a four-byte sequence is a surrogate pair
    }
    return n;
}

Routine ClosePanelAfterDelay(Handle<GameObject> panel) {
    co_await WaitForSeconds(kPanelCloseDelay);
    SetShown(panel, false);
}

// ---- peers

namespace {
class FieldFinder final : public FieldVisitor {
public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    void Visit(std::string_view name, const FieldRef& field) override {
        // The first field of that name wins; later duplicates are passed over.
        if (!found && name == name_) {
            found = true;
            ref = field;
        }
    }
    bool found = false;
    FieldRef ref;

private:
    std::string_view name_;
};
}  // namespace

bool ReadBoolField(Component& c, std::string_view field, bool& out) {
    FieldFinder f(field);
    c.Describe(f);
    if (!f.found || f.ref.kind != FieldKind::Bool) return false;
    out = *static_cast<const bool*>(f.ref.ptr);
    return true;
}

bool ReadTextList(Component& c, std::string_view field, std::vector<ui::Text*>& out) {
    FieldFinder f(field);
    c.Describe(f);
    if (!f.found || f.ref.kind != FieldKind::Array) return false;
    out.clear();
    const size_t n = f.ref.size();
    for (size_t i = 0; i < n; ++i) {
        const FieldRef e = f.ref.element(i);
        Component* target = e.kind == FieldKind::Component && e.getComponent ? e.getComponent() : nullptr;
        // Entries that are unset or not texts are kept as null, so positions match the described
        // list and callers must test each one.
        out.push_back(dynamic_cast<ui::Text*>(target));
    }
    return true;
}

}  // namespace cordon::game::v1menu
