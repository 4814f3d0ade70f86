#pragma once
// The world's preferences: the encrypted store that the game reads and writes,
// and the plain store of the one key that lives outside it. Opened on first
// use from the user's data folder, or from the folder given to UseFolder
// before that (tests pass a temporary folder).

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace cordon {

class PrefsService : public WorldSystem {
public:
    explicit PrefsService(World&) {}
    // Closes the stores and removes any scratch folder this service made.
    ~PrefsService() override;

    // Closes any open stores; the next access opens them in `folder`.
    void UseFolder(std::filesystem::path folder, std::optional<std::string> keyHex = std::nullopt);
    const std::filesystem::path& Folder();

    // When the user's store cannot be opened for writing (read-only folder, a
    // key file that cannot be read, locked by another copy), the game runs on
    // a scratch store in a temporary folder, filled with what can be read of
    // the user's store without touching it; one log line says so. Nothing
    // changed in that session is kept.
    PreferencesStore& Store();
    PlainPreferencesStore& Plain();
    bool UsingScratch() const { return !scratchFolders_.empty(); }
    // True once after a store fell back to scratch, so that the game tells the
    // player (once) that this session's progress is not kept.
    bool TakeScratchNotice() { return std::exchange(noticeOwed_, false); }

private:
    void EnsureFolder();
    void OweNoticeIfScratch(size_t scratchFoldersBefore);

    std::filesystem::path folder_;
    std::optional<std::string> keyHex_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<PlainPreferencesStore> plain_;
    std::vector<std::filesystem::path> scratchFolders_;
    bool noticeOwed_ = false;
    bool noticeGiven_ = false;
};

// Shorthands for game code: Prefs(world()).GetInt("money").
inline PreferencesStore& Prefs(World& world) { return world.System<PrefsService>().Store(); }
inline PlainPreferencesStore& PlainPrefs(World& world) { return world.System<PrefsService>().Plain(); }

}  // namespace cordon
