/*
 * Opens the encrypted and the plain store on first use and keeps the game running when either
 * cannot be opened for writing. Each accessor settles the folder, then tries the user's files, and
 * on failure gets a store in a fresh temporary folder filled with whatever could be read. The list
 * of scratch folders ties this together: its growth tells an accessor that a notice is owed, and
 * the destructor removes what it names.
 */
#include "platform/prefs/PrefsService.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsFiles.h"

namespace cordon {

void PrefsService::UseFolder(std::filesystem::path folder, std::optional<std::string> keyHex) {
    store_.reset();
    plain_.reset();
    folder_ = std::move(folder);
    keyHex_ = std::move(keyHex);
}

void PrefsService::EnsureFolder() {
    if (folder_.empty()) folder_ = prefs::DefaultDataFolder();
    // A key passed to UseFolder wins over the environment, and an empty variable counts as unset.
    if (!keyHex_) {
        if (const char* k = std::getenv("CORDON_PREFS_KEY"); k && *k) keyHex_ = k;
    }
}

const std::filesystem::path& PrefsService::Folder() {
    EnsureFolder();
    return folder_;
}

namespace {

std::filesystem::path MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cordon-scratch-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("preferences: cannot make a scratch folder " + pattern);
    return pattern;
}

template <class Store>
std::unique_ptr<Store> OpenOrScratch(const PrefsConfig& user, const char* what,
                                     std::vector<std::filesystem::path>& scratchFolders) {
    if (auto store = Store::Open(user)) return store;
    const auto scratch = MakeScratchFolder();
    // Recorded before the store is opened, so the folder is still removed at exit if the open
    // below throws.
    scratchFolders.push_back(scratch);
    auto store = Store::Open(PrefsConfig{scratch, {}, std::nullopt});
    if (!store) throw std::runtime_error("preferences: cannot open a store in " + scratch.string());
    size_t shown = 0;
    // Without a readable view the scratch store starts empty and the log reports 0 values.
    if (auto view = Store::OpenReadOnly(user)) shown = store->CopyValuesFrom(*view);
    Log::Error(std::string("preferences: the ") + what + " in " + user.folder.string() +
               " cannot be opened for writing; this session shows the " + std::to_string(shown) +
               " saved values it could read and keeps none of its changes (scratch copy in " + scratch.string() +
               ", removed at exit)");
    return store;
}

}  // namespace

PrefsService::~PrefsService() {
    // The stores close before their folders are deleted beneath them.
    store_.reset();
    plain_.reset();
    for (const auto& folder : scratchFolders_) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (ec) Log::Warning("preferences: cannot remove the scratch folder " + folder.string() + ": " + ec.message());
    }
}

PreferencesStore& PrefsService::Store() {
    if (!store_) {
        EnsureFolder();
        // Compared after the open: if the plain store already fell back, this is 1, and only a
        // rise to 2 means this store did too.
        const size_t before = scratchFolders_.size();
        store_ = OpenOrScratch<PreferencesStore>(PrefsConfig{folder_, {}, keyHex_}, "saved progress", scratchFolders_);
        OweNoticeIfScratch(before, folder_ / "prefs.db");
    }
    return *store_;
}

PlainPreferencesStore& PrefsService::Plain() {
    if (!plain_) {
        EnsureFolder();
        const size_t before = scratchFolders_.size();
        plain_ = OpenOrScratch<PlainPreferencesStore>(PrefsConfig{folder_, {}, std::nullopt}, "plain preferences",
                                                      scratchFolders_);
        OweNoticeIfScratch(before, folder_ / "prefs-plain.db");
    }
    return *plain_;
}

void PrefsService::OweNoticeIfScratch(size_t scratchFoldersBefore, const std::filesystem::path& file) {
    // One notice for the run, however many of the stores fell back.
    if (scratchFolders_.size() == scratchFoldersBefore || noticeGiven_) return;
    noticeGiven_ = true;
    // The lock is probed after the open has failed, so a copy that quit in between gives
    // ScratchUnavailable.
    notice_ = prefs::PrefsDatabase::InUseElsewhere(file) ? Notice::ScratchInUse : Notice::ScratchUnavailable;
}

bool CommitAct(World& world, const std::function<void()>& writes) {
    PrefsService& service = world.System<PrefsService>();
    PreferencesStore& store = service.Store();
    if (store.Atomically(writes)) return true;
    Log::Error("preferences: an act could not be stored in " + store.File().string() +
               "; it is undone and the player is told");
    service.ReportSaveFailed();
    return false;
}

}  // namespace cordon
