#pragma once
// The world's preferences: the encrypted store that the game reads and writes,
// and the plain store of the one key that lives outside it. Opened on first
// use from the user's data folder, or from the folder given to UseFolder
// before that (tests pass a temporary folder).

#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace cordon {

class PrefsService : public WorldSystem {
public:
    explicit PrefsService(World&) {}

    // Closes any open stores; the next access opens them in `folder`.
    void UseFolder(std::filesystem::path folder, std::optional<std::string> keyHex = std::nullopt);
    const std::filesystem::path& Folder();

    PreferencesStore& Store();
    PlainPreferencesStore& Plain();

private:
    void EnsureFolder();

    std::filesystem::path folder_;
    std::optional<std::string> keyHex_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<PlainPreferencesStore> plain_;
};

// Shorthands for game code: Prefs(world()).GetInt("money").
inline PreferencesStore& Prefs(World& world) { return world.System<PrefsService>().Store(); }
inline PlainPreferencesStore& PlainPrefs(World& world) { return world.System<PrefsService>().Plain(); }

}  // namespace cordon
