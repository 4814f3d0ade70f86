#pragma once
// The tags the game's code looks for (FindWithTag, CompareTag, SetTag), each
// named once. `cordon check` reports any of kAll that project.json's tag list
// lacks: no object could carry it, so a search or a trigger test for it
// could never succeed. Code that looks for a tag names it from here.

#include <string_view>

namespace cordon::game::tags {

inline constexpr std::string_view kActivist = "Activist";
inline constexpr std::string_view kActivistBarricade = "activist_Barricade";
inline constexpr std::string_view kActivistDeath = "rcv_ActivistDeath";
inline constexpr std::string_view kDriveVehicle = "DriveVehicle";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kFirework = "Firework";
inline constexpr std::string_view kGas = "Gas";
inline constexpr std::string_view kGasGrenadeContact = "rcv_GasGrenadeContact";
inline constexpr std::string_view kGasGrenadeControl = "GasGrenadeControl";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kMolotov = "Molotov";
inline constexpr std::string_view kOfficer = "RPMalePlayer";
inline constexpr std::string_view kPlayer = "Player";  // version 1: the driven vehicle
inline constexpr std::string_view kPlayerVehicle = "PlayerVehicle";
inline constexpr std::string_view kSirenSoundsManager = "SirenSoundsManager";
inline constexpr std::string_view kStone = "Stone";
inline constexpr std::string_view kVehicleCameraSwitcher = "VehicleCameraSwitcher";
inline constexpr std::string_view kWaterContact = "rcv_WaterContact";
inline constexpr std::string_view kWaterContactOutline = "rcv_WaterContactOutline";
inline constexpr std::string_view kWaterTankLoad = "rcv_WaterTankLoad";
// The engine's own "no tag"; every project has it.
inline constexpr std::string_view kUntagged = "Untagged";

inline constexpr std::string_view kAll[] = {
    kActivist,
    kActivistBarricade,
    kActivistDeath,
    kDriveVehicle,
    kFire,
    kFirework,
    kGas,
    kGasGrenadeContact,
    kGasGrenadeControl,
    kMainCamera,
    kMolotov,
    kOfficer,
    kPlayer,
    kPlayerVehicle,
    kSirenSoundsManager,
    kStone,
    kVehicleCameraSwitcher,
    kWaterContact,
    kWaterContactOutline,
    kWaterTankLoad,
};

}  // namespace cordon::game::tags
