/*
 * Walks the scene files, follows each vehicle list to the templates it names and collects one
 * message per problem. CheckGarageData sets up a Checker and hands it each scene; CheckObjects
 * descends the object tree and passes list entries to CheckVehicle, which inspects the template's
 * root. They share one error vector, so messages come out in scene order, then tree order. Files
 * that cannot be read or parsed add no message here.
 */
#include "game/menus/GarageDataCheck.h"

#include <algorithm>
#include <optional>

#include "platform/scene/JsonValues.h"

namespace cordon::game {
namespace {

using scenedata::Json;

// Unreadable and malformed files both give nullopt, and the error text is dropped with the local.
std::optional<Json> ReadJson(const std::filesystem::path& file, const std::string& shown) {
    std::string text, error;
    if (!scenedata::ReadTextFile(file, text, error)) return std::nullopt;  // the scene check reports it
    return scenedata::ParseJson(text, shown, error);
}

struct Checker {
    std::filesystem::path templates;
    std::vector<std::string> errors;

    // A template listed in two places is checked twice and reported once per listing, because
    // `where` names the list that asked for it.
    void CheckVehicle(const std::string& name, const std::string& where) {
        const std::string shown = "templates/" + name + ".json";
        const auto json = ReadJson(templates / (name + ".json"), shown);
        if (!json) return;  // a missing template is reported by the scene check
        const Json objects = json->value("objects", Json::array());
        // Only the first object counts as the template's root.
        if (!objects.is_array() || objects.empty() || !objects[0].is_object()) return;
        const Json& root = objects[0];
        const std::string rootName = root.value("name", std::string(name));
        for (const Json& c : root.value("components", Json::array())) {
            if (!c.is_object() || c.value("type", std::string()) != "VehicleData") continue;
            const Json fields = c.value("fields", Json::object());
            // A cost that is absent or not a number passes without a message. Reading it as double
            // also catches fractions, such as -0.5.
            if (fields.contains("_tokenCost") && fields["_tokenCost"].is_number() &&
                fields["_tokenCost"].get<double>() < 0)
                errors.push_back(shown + ": " + rootName + ": VehicleData._tokenCost: " + fields["_tokenCost"].dump() +
                                 " is negative (listed by " + where + ")");
            // The first VehicleData decides; leaving here also skips the message below, which is
            // for a root without one.
            return;
        }
        errors.push_back(shown + ": " + rootName + ": no VehicleData on the root; the garage (" + where +
                         ") cannot start it");
    }

    void CheckObjects(const Json& objects, const std::string& file, const std::string& parent) {
        if (!objects.is_array()) return;
        for (const Json& o : objects) {
            // An object made from a template is skipped together with everything beneath it.
            if (!o.is_object() || o.contains("template")) continue;
            const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", std::string());
            for (const Json& c : o.value("components", Json::array())) {
                if (!c.is_object() || c.value("type", std::string()) != "VehicleSelectionManager") continue;
                // A missing `fields` or a missing list falls back to an empty array, so both are
                // reported as having no vehicles.
                const Json list = c.value("fields", Json::object()).value("_listOfVehicles", Json::array());
                const std::string where = file + ": " + path;
                if (!list.is_array() || list.empty()) {
                    errors.push_back(where + ": VehicleSelectionManager._listOfVehicles: no vehicles to choose from");
                    continue;
                }
                for (const Json& entry : list) {
                    // An entry is either the template name itself or an object with the name under
                    // "template"; other shapes are passed over.
                    if (entry.is_string())
                        CheckVehicle(entry.get<std::string>(), where);
                    else if (entry.is_object() && entry.contains("template") && entry["template"].is_string())
                        CheckVehicle(entry["template"].get<std::string>(), where);
                }
            }
            CheckObjects(o.value("children", Json::array()), file, path);
        }
    }
};

}  // namespace

std::vector<std::string> CheckGarageData(const std::filesystem::path& dataDir) {
    Checker checker{dataDir / "templates", {}};
    std::vector<std::filesystem::path> scenes;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "scenes", ec))
        if (e.path().extension() == ".json" && !e.path().stem().string().starts_with("V1")) scenes.push_back(e.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(scenes.begin(), scenes.end());
    for (const auto& file : scenes) {
        const std::string shown = "scenes/" + file.filename().string();
        if (const auto json = ReadJson(file, shown); json && json->is_object())
            checker.CheckObjects(json->value("objects", Json::array()), shown, "");
    }
    return checker.errors;
}

}  // namespace cordon::game
