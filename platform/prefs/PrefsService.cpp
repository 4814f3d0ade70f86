#include "platform/prefs/PrefsService.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "platform/core/Log.h"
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
    if (!keyHex_) {
        if (const char* k = std::getenv("CORDON_PREFS_KEY"); k && *k) keyHex_ = k;
    }
}

const std::filesystem::path& PrefsService::Folder() {
    EnsureFolder();
    return folder_;
}

namespace {
// When the user's store cannot be opened (locked by another copy of the game,
// no permission), the game still runs on a scratch store so nothing in the
// user's folder is touched; progress made meanwhile is not kept.
std::filesystem::path ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cordon-scratch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("preferences: cannot make a scratch folder " + pattern);
    return pattern;
}
}  // namespace

PreferencesStore& PrefsService::Store() {
    if (!store_) {
        EnsureFolder();
        store_ = PreferencesStore::Open(PrefsConfig{folder_, {}, keyHex_});
        if (!store_) {
            const auto scratch = ScratchFolder();
            Log::Error("preferences: using a scratch store in " + scratch.string() + "; progress will not be kept");
            store_ = PreferencesStore::Open(PrefsConfig{scratch, {}, std::nullopt});
            if (!store_) throw std::runtime_error("preferences: cannot open a store in " + scratch.string());
        }
    }
    return *store_;
}

PlainPreferencesStore& PrefsService::Plain() {
    if (!plain_) {
        EnsureFolder();
        plain_ = PlainPreferencesStore::Open(PrefsConfig{folder_, {}, std::nullopt});
        if (!plain_) {
            const auto scratch = ScratchFolder();
            Log::Error("preferences: using a scratch plain store in " + scratch.string());
            plain_ = PlainPreferencesStore::Open(PrefsConfig{scratch, {}, std::nullopt});
            if (!plain_) throw std::runtime_error("preferences: cannot open a store in " + scratch.string());
        }
    }
    return *plain_;
}

}  // namespace cordon
