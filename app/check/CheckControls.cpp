// controls.json is there, and every object its keys press or move is an
// object of some shipped scene: a path that names nothing is a key that
// silently does nothing. A file that does not load is reported by the
// loading part.
#include "app/check/DataCheck.h"

#include "platform/ui/KeyBindings.h"

namespace cordon::check {

void CheckControls(const DataSet& data, Report& report) {
    const auto file = data.dir / "controls.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        report.Error(file.string() + ": missing; the window would have no keyboard controls");
        return;
    }
    ui::KeyBindings keys;
    std::vector<std::string> ignored;
    if (!ui::LoadKeyBindings(file, keys, ignored)) return;

    std::set<std::string> paths;  // every object of every scene, inactive ones too
    for (const BuiltFile& b : data.built) {
        if (b.isTemplate) continue;
        for (GameObject* root : b.roots)
            root->VisitHierarchy(true, [&](const GameObject& o) {
                paths.insert(o.Path());
                return true;
            });
    }
    const auto need = [&](const std::string& path, const std::string& field) {
        if (!paths.count(path))
            report.Error(file.string() + ": " + field + ": '" + path + "' is no object of any shipped scene");
    };
    for (size_t i = 0; i < keys.buttons.size(); ++i)
        for (size_t k = 0; k < keys.buttons[i].press.size(); ++k)
            need(keys.buttons[i].press[k], "buttons[" + std::to_string(i) + "].press[" + std::to_string(k) + "]");
    for (size_t i = 0; i < keys.joysticks.size(); ++i)
        need(keys.joysticks[i].path, "joysticks[" + std::to_string(i) + "].path");
    for (size_t i = 0; i < keys.sliders.size(); ++i)
        need(keys.sliders[i].path, "sliders[" + std::to_string(i) + "].path");
}

}  // namespace cordon::check
