/*
 * Looks for an advert unit first in the scene's own fields, then in the project settings, and
 * returns an empty string wherever the trail ends.
 */
#include "game/ads/AdUnits.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

std::string ChooseAdUnit(World& world, std::string_view format, bool testAd, const std::string& androidUnit,
                         const std::string& testAndroidUnit) {
    // The mode is settled before the search, so an empty test unit falls back to "testAndroid" and
    // never to a production unit.
    const std::string& own = testAd ? testAndroidUnit : androidUnit;
    if (!own.empty()) return own;
    SceneManager* scenes = world.FindSystem<SceneManager>();
    if (!scenes) return {};
    const nlohmann::json& block = scenes->Settings().ads;
    const std::string key = std::string(format);
    const char* field = testAd ? "testAndroid" : "android";
    const auto units = block.find(key);
    // A missing key is a normal case and stays silent; only a value of the wrong type is logged.
    if (units == block.end()) return {};
    if (!units->is_object()) {
        Log::Error("project.json: ads." + key + ": expected an object of advert units");
        return {};
    }
    const auto unit = units->find(field);
    if (unit == units->end()) return {};
    // Checked first because get<std::string>() throws on any other JSON type.
    if (!unit->is_string()) {
        Log::Error("project.json: ads." + key + "." + field + ": expected a string");
        return {};
    }
    return unit->get<std::string>();
}

}  // namespace cordon::game
