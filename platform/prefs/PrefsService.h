#pragma once
// The world's preferences: the encrypted store that the game reads and writes,
// and the plain store of the one key that lives outside it. Opened on first
// use from the user's data folder, or from the folder given to UseFolder
// before that (tests pass a temporary folder).

#include <filesystem>
#include <functional>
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
    // Closes the stores (and lets go of their files for other processes);
    // the next access opens them again in the same folder.
    void Close() {
        store_.reset();
        plain_.reset();
    }

    // When the user's store cannot be opened for writing (read-only folder, a
    // full disk, a key file that cannot be read, open in another copy of the
    // game), the game runs on a scratch store in a temporary folder, filled
    // with what can be read of the user's store without touching it; one log
    // line says so. Nothing changed in that session is kept.
    PreferencesStore& Store();
    PlainPreferencesStore& Plain();
    bool UsingScratch() const { return !scratchFolders_.empty(); }

    // What the game owes the player a word about; a later one replaces one
    // not yet taken.
    enum class Notice {
        None,
        // This session runs on scratch (once a run): the saves cannot be
        // written, or another copy of the game has them open.
        ScratchUnavailable,
        ScratchInUse,
        // An act the player made could not be stored and was undone (each time).
        SaveFailed,
    };
    // The owed notice, once; None when nothing is owed.
    Notice TakeNotice() { return std::exchange(notice_, Notice::None); }
    // Called by game code whose commit failed after it put its own state back.
    void ReportSaveFailed() { notice_ = Notice::SaveFailed; }

private:
    void EnsureFolder();
    void OweNoticeIfScratch(size_t scratchFoldersBefore, const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::optional<std::string> keyHex_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<PlainPreferencesStore> plain_;
    std::vector<std::filesystem::path> scratchFolders_;
    Notice notice_ = Notice::None;
    bool noticeGiven_ = false;
};

// Shorthands for game code: Prefs(world()).GetInt("money").
inline PreferencesStore& Prefs(World& world) { return world.System<PrefsService>().Store(); }
inline PlainPreferencesStore& PlainPrefs(World& world) { return world.System<PrefsService>().Plain(); }

// One act of the player's on the world's encrypted store: `writes` as one
// commit. When it fails (a full disk) the store is as it was before, the
// player is told on screen (Notice::SaveFailed), and false comes back: the
// caller then puts its own copy of the state back and shows nothing of the
// act as done.
bool CommitAct(World& world, const std::function<void()>& writes);

}  // namespace cordon
