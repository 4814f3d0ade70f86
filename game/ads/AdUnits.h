#pragma once
// Which advert unit a manager uses. Each manager picks once, when created:
// the test unit when `_testAd` is set, else the production unit. A scene that
// leaves the chosen field empty gets the unit from the "ads" block of
// project.json, so that every scene shares one list:
//   "ads": { "rewarded": { "android": "...", "testAndroid": "..." }, ... }
// Only the Android units are read; the iOS fields are kept for scene data.

#include <string>
#include <string_view>

namespace cordon {
class World;
}

namespace cordon::game {

// `format` is the block's key: "rewarded", "banner" or "interstitial".
// Empty when neither the scene nor the project names a unit; a malformed
// block is logged with the key it broke at.
std::string ChooseAdUnit(World& world, std::string_view format, bool testAd, const std::string& androidUnit,
                         const std::string& testAndroidUnit);

}  // namespace cordon::game
