// Fields whose data breaks what their description asks: a required reference
// left unset, a count below its floor, a duration that is not above zero.
//
// A template placed inside a scene or another template is checked there, with
// the overrides that set its references to objects outside it; standing alone
// it could not set them. Templates that only code spawns are checked alone.
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/check/DataCheck.h"
#include "platform/core/RequiredFields.h"

namespace cordon::check {

namespace {

void CollectPlaced(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it->is_string()) out.insert(it->get<std::string>());
            CollectPlaced(*it, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectPlaced(e, out);
    }
}

// Templates that some scene or template places; unreadable files are the loaders' to report.
std::set<std::string> PlacedTemplates(const DataSet& data) {
    std::set<std::string> placed;
    for (const BuiltFile& b : data.built) {
        std::ifstream in(b.file);
        const nlohmann::json j =
            nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        if (!j.is_discarded()) CollectPlaced(j, placed);
    }
    return placed;
}

}  // namespace

void CheckRequiredFields(const DataSet& data, Report& report) {
    const std::set<std::string> placed = PlacedTemplates(data);
    ForEachField(data, [&](const Site& site, const FieldRef& f) {
        if (IsReference(f.kind) && site.file.isTemplate && placed.count(site.file.name)) return;
        const std::string broken = RuleBroken(f);
        if (!broken.empty()) report.Error(site.Where() + ": " + broken);
    });
}

}  // namespace cordon::check
