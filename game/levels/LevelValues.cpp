/*
 * Holds the value rules for scenes made from level files. ExpectedKind compares a new field value
 * with the base value it replaces; CheckMissionValues later takes the assembled scene, counts the
 * fires, activists and barricades placed in it, and tests LevelManager's numbers against those
 * counts. Neither changes the JSON: problems are returned or added as text.
 */
#include "game/levels/LevelValues.h"

#include <cctype>
#include <functional>

namespace cordon::game {

namespace {

using Json = strictjson::OrderedJson;

// `name` is `stem` and then digits only: "Fire01" for "Fire", not "FireFly".
bool NumberedTemplate(const std::string& name, const std::string& stem) {
    // `<=` also turns away the bare stem, which has no digits.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return false;
    for (size_t i = stem.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Visits a parent before its children, at any depth, so nested placements count as well as root
// ones.
void EachObject(const Json& objects, const std::function<void(const Json&)>& fn) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        if (!o.is_object()) continue;
        fn(o);
        if (auto c = o.find("children"); c != o.end()) EachObject(*c, fn);
    }
}

}  // namespace

std::string ExpectedKind(const Json& base, const Json& value) {
    // Whole numbers are tested first because is_number holds for them too. A base of 3 refuses
    // 2.5, while a base of 1.5 accepts 2.
    if (base.is_number_integer() || base.is_number_unsigned())
        return value.is_number_integer() || value.is_number_unsigned() ? "" : "a whole number";
    if (base.is_number()) return value.is_number() ? "" : "a number";
    if (base.is_string()) return value.is_string() ? "" : "a string";
    if (base.is_boolean()) return value.is_boolean() ? "" : "true or false";
    if (base.is_array()) return value.is_array() ? "" : "a list";
    if (base.is_object()) return value.is_object() ? "" : "an object";
    // A null base sets no kind, so any value passes.
    return "";
}

void CheckMissionValues(const Json& scene, const std::string& label, std::vector<std::string>& errors) {
    // Points into `scene`. If several LevelManager components have fields, the last one visited is
    // used.
    const Json* fields = nullptr;
    int fires = 0, activists = 0, barricades = 0;
    const auto objects = scene.find("objects");
    if (objects == scene.end()) return;
    EachObject(*objects, [&](const Json& o) {
        const std::string t = o.value("template", "");
        fires += NumberedTemplate(t, "Fire");
        activists += NumberedTemplate(t, "Activist");
        barricades += NumberedTemplate(t, "Barricade");
        if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (const auto& c : *cs)
                if (c.is_object() && c.value("type", "") == "LevelManager" && c.contains("fields"))
                    fields = &c.at("fields");
    });
    if (!fields || !fields->is_object()) return;
    const std::string where = label + ": fields: LevelManager.";
    // Money a mission pays or takes: a whole number of at least 0.
    for (const auto& [name, value] : fields->items()) {
        // These are the merged fields, so values inherited from the base are checked too.
        const bool money = name == "RewardMoney" || name.find("PunishmentMoney") != std::string::npos;
        const bool count = name.rfind("Max", 0) == 0;
        if ((money || count) && !(value.is_number_integer() && value.get<long long>() >= 0) &&
            !value.is_number_unsigned())
            errors.push_back(where + name + ": expected a whole number of at least 0, not " + value.dump());
    }
    // A target above what is placed can never be met, so the mission can never be won.
    const auto target = [&](const char* name, int placed, const char* what) {
        auto it = fields->find(name);
        // An absent target demands nothing, and one that is not a whole number was reported by the
        // loop above.
        if (it == fields->end() || !it->is_number_integer()) return;
        // With Fire01 and Fire02 placed, a MaxFire of 3 is reported and 2 passes.
        if (it->get<long long>() > placed)
            errors.push_back(where + name + ": " + std::to_string(it->get<long long>()) + " to meet, but only " +
                             std::to_string(placed) + " " + what + " placed; the mission could never be won");
    };
    target("MaxFire", fires, "fires");
    target("MaxActivist", activists, "activists");
    // Both activist targets are held against the same count, each by itself.
    target("MaxActivistDetention", activists, "activists");
    target("MaxActivistBarricade", barricades, "barricades");
}

}  // namespace cordon::game
