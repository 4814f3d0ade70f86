#pragma once
// Every key the game keeps in the preferences stores, with the value the
// reading code uses when the key is absent. The names bind saved data across
// releases and are shared by the current scripts and the version-1 scripts:
// never rename one. Integers and floats are stored as decimal text,
// timestamps as decimal counts of 100 ns ticks since 0001-01-01 00:00.

#include <string>
#include <string_view>

namespace cordon::game::keys {

// "LevelCompleted_" and 3 give "LevelCompleted_3": decimal, no leading zeros.
inline std::string WithNumber(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// ---- Current generation (encrypted store) ----

inline constexpr std::string_view kMoney = "money";  // wallet, never below 0
inline constexpr int kMoneyDefault = 0;
inline constexpr std::string_view kSelectedVehicleIndex = "SelectedVehicleIndex";
inline constexpr int kSelectedVehicleIndexDefault = 0;
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr int kSelectedLevelDefault = 1;

// Prefix + level number; 1 when set, compared with 1.
inline constexpr std::string_view kLevelCompletedPrefix = "LevelCompleted_";
inline constexpr std::string_view kLevelPurchasedPrefix = "LevelPurchased_";
inline constexpr int kLevelFlagDefault = 0;
inline constexpr int kLevelFlagSet = 1;
inline std::string LevelCompleted(int level) { return WithNumber(kLevelCompletedPrefix, level); }
inline std::string LevelPurchased(int level) { return WithNumber(kLevelPurchasedPrefix, level); }

// Settings, shared by the mission settings panel and version 1's panel.
inline constexpr std::string_view kDefaultSettings = "defaultSettings";  // 1 once saved; 0: use defaults
inline constexpr int kDefaultSettingsDefault = 0;
inline constexpr std::string_view kGraphicQuality = "graphicQuality";
inline constexpr int kGraphicQualityDefault = 0;
inline constexpr std::string_view kVehicleControl = "vehicleControl";  // 0 wheel, 1 touch, 2 joystick, 3 tilt
inline constexpr int kVehicleControlDefault = 0;
inline constexpr std::string_view kFpsValueControl = "fpsValueControl";  // 0, 1, 2 = 30, 45, 60 fps
inline constexpr int kFpsValueControlDefault = 0;
inline constexpr std::string_view kShadowActiveControl = "shadowActiveControl";  // 0 off, 1 soft
inline constexpr int kShadowActiveControlDefault = 0;
// What both panels apply while nothing was saved ("defaultSettings" 0).
inline constexpr int kUnsavedQuality = 4;
inline constexpr int kUnsavedVehicleControl = 0;  // steering wheel
inline constexpr int kUnsavedFpsIndex = 2;        // 60 frames per second
inline constexpr int kUnsavedShadowIndex = 1;     // soft shadows
// A "fpsValueControl" value as frames per second: 0, 1, 2 -> 30, 45, 60; 0
// for any other value.
inline constexpr int FrameRateOf(int fpsIndex) {
    switch (fpsIndex) {
        case 0: return 30;
        case 1: return 45;
        case 2: return 60;
        default: return 0;
    }
}

// Daily reward ladder.
inline constexpr std::string_view kDailyRewardStep = "DailyReward_Step";
inline constexpr int kDailyRewardStepDefault = 0;
inline constexpr std::string_view kDailyRewardWaiting = "DailyReward_Waiting";  // -1: no wait running
inline constexpr int kDailyRewardWaitingDefault = -1;
// Timestamp (UTC); no default: read only after testing that it exists.
inline constexpr std::string_view kDailyRewardWaitTime = "DailyReward_WaitTime";
// Timestamp (local time).
inline constexpr std::string_view kDailyRewardLastReset = "DailyReward_LastReset";
inline constexpr std::string_view kDailyRewardLastResetDefault = "0";
// Only ever deleted (on the daily reset), never written.
inline std::string ButtonTime(int buttonIndex) { return "Button" + std::to_string(buttonIndex) + "_Time"; }

inline constexpr std::string_view kPlayerToken = "PlayerToken";
inline constexpr int kPlayerTokenDefault = 0;
// Timestamp (UTC); absent or unparsable means no cooldown.
inline constexpr std::string_view kVehicleRewardWaitTime = "VehicleReward_WaitTime";
// Garage carousel position, shared with version 1.
inline constexpr std::string_view kVehicleSelectionPointer = "vehicleSelectionPointer";
inline constexpr int kVehicleSelectionPointerDefault = 0;
// Locale code; no default: read only after testing that it exists.
inline constexpr std::string_view kSelectedLanguageCode = "SelectedLanguageCode";
inline constexpr std::string_view kOpenSceneCurrentValue = "OpenSceneCurrentValue";
inline constexpr int kOpenSceneCurrentValueDefault = 0;

// ---- Version 1 (encrypted store unless noted) ----
// Every version-1 read is a one-argument read: integers and floats default to
// 0, strings to "".

inline constexpr int kV1IntDefault = 0;
inline constexpr float kV1FloatDefault = 0.0f;
inline constexpr std::string_view kV1StringDefault = "";

inline constexpr std::string_view kMissionPoints = "missionPoints";
inline constexpr std::string_view kLevelLockedManager = "levelLockedManager";
// Prefix + level index; only its existence is tested.
inline constexpr std::string_view kLevelPointDeductedPrefix = "levelPointDeducted_";
inline std::string LevelPointDeducted(int levelIndex) { return WithNumber(kLevelPointDeductedPrefix, levelIndex); }
inline constexpr std::string_view kProfileData = "profileData";  // 0 until the profile is filled in

// Profile and decal fields, with the values written on first run.
inline constexpr std::string_view kUserName = "userName";
inline constexpr std::string_view kUserNameFirstRun = "PLAYER";
inline constexpr std::string_view kSelectedGender = "selectedGender";
inline constexpr int kSelectedGenderFirstRun = 0;
inline constexpr std::string_view kSelectedCity = "selectedCity";
inline constexpr int kSelectedCityFirstRun = 0;
inline constexpr std::string_view kVehicleNumberPlate = "vehicleNumberPlate";
inline constexpr std::string_view kVehicleNumberPlateFirstRun = "0001";
inline constexpr std::string_view kVehicleCode = "vehicleCode";
inline constexpr std::string_view kVehicleCodeFirstRun = "0001";
inline constexpr std::string_view kVehicleInventoryCode = "vehicleInventoryCode";
inline constexpr std::string_view kVehicleInventoryCodeFirstRun = "01";

inline constexpr std::string_view kSelectedLanguage = "selectedLanguage";
inline constexpr std::string_view kSelectedLanguageCumhuriyet = "selectedLanguageCumhuriyet";
inline constexpr std::string_view kResolutionQuality = "resolutionQuality";
inline constexpr std::string_view kSoundLevelSettings = "soundLevelSettings";  // float
inline constexpr std::string_view kNozzleSensitivity = "nozzleSensitivity";    // float; 0 means not set
inline constexpr std::string_view kLevelClick = "levelClick";                  // string

// PLAIN store: the key is the value of dailyRewardsSystem's actionKey field,
// "travelStart" unless the scene sets another. Holds a local-time timestamp,
// read only after testing that it exists.
inline constexpr std::string_view kDailyRewardsActionKeyDefault = "travelStart";

}  // namespace cordon::game::keys
