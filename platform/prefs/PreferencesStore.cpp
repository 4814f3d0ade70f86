/*
 * Keeps a cache of plain text values in step with a database file, with or without a cipher in
 * between. Opening prepares the folder, the key where one is used and the database, then Load
 * fills the cache that all getters read. Setters format their value as text and go through Write,
 * which changes the file first and the cache only on success. Failures collect in
 * failedSinceSave_, which Save reports and Atomically uses to choose between commit and rollback.
 */
#include "platform/prefs/PreferencesStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsCipher.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsText.h"

#include <system_error>

namespace cordon {
namespace {

bool MakeFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error("prefs: no data folder given (set CORDON_DATA_HOME, XDG_DATA_HOME or HOME)");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        Log::Error("prefs: cannot create data folder " + folder.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace

PrefsStoreBase::PrefsStoreBase(std::unique_ptr<prefs::PrefsDatabase> db, std::unique_ptr<prefs::PrefsCipher> cipher)
    : db_(std::move(db)), cipher_(std::move(cipher)) {}

// Defined here, where the database and cipher types are complete; the header only forward-declares
// them, and unique_ptr cannot delete an incomplete type.
PrefsStoreBase::~PrefsStoreBase() = default;

const std::filesystem::path& PrefsStoreBase::File() const { return db_->File(); }

bool PrefsStoreBase::Load() {
    cache_.clear();
    return db_->ForEach([this](std::string_view key, std::string_view value) {
        if (!cipher_) {
            cache_.emplace(std::string(key), std::string(value));
            return;
        }
        // The key name is authenticated along with the value, so a sealed value copied to another
        // key's row fails here even though its bytes are intact.
        if (auto plain = cipher_->Unseal(key, value)) {
            cache_.emplace(std::string(key), std::move(*plain));
            return;
        }
        Log::Warning("prefs: value of key '" + std::string(key) + "' in " + db_->File().string() +
                     " does not decrypt (altered, moved from another key, or saved under another key); "
                     "reading it as absent");
    });
}

// The cache holds the plain text in both kinds of store; only what goes to the file is sealed.
// Sealed bytes can take any value, including zero, so they are stored as a blob.
bool PrefsStoreBase::Write(std::string_view key, std::string text) {
    bool ok = cipher_ ? db_->Put(key, cipher_->Seal(key, text), prefs::PrefsDatabase::ValueKind::Blob)
                      : db_->Put(key, text, prefs::PrefsDatabase::ValueKind::Text);
    // Returning before the cache is touched keeps reads in agreement with the file after a failed
    // write.
    if (!ok) {
        failedSinceSave_ = true;
        return false;
    }
    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = std::move(text);
    else
        cache_.emplace(std::string(key), std::move(text));
    return true;
}

// The pointer leads into the cache and is good only until that key is written or deleted or the
// cache is replaced, so callers parse or copy the text at once.
const std::string* PrefsStoreBase::Find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

bool PrefsStoreBase::SetInt(std::string_view key, int value) { return Write(key, prefs::FormatInt(value)); }
bool PrefsStoreBase::SetFloat(std::string_view key, float value) { return Write(key, prefs::FormatFloat(value)); }
bool PrefsStoreBase::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }

// Values carry no type, only text: a key set to "hello" with SetString gives defaultValue here,
// while HasKey still returns true for it.
int PrefsStoreBase::GetInt(std::string_view key, int defaultValue) const {
    const std::string* text = Find(key);
    return text ? prefs::ParseInt(*text).value_or(defaultValue) : defaultValue;
}

float PrefsStoreBase::GetFloat(std::string_view key, float defaultValue) const {
    const std::string* text = Find(key);
    return text ? prefs::ParseFloat(*text).value_or(defaultValue) : defaultValue;
}

std::string PrefsStoreBase::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* text = Find(key);
    return text ? *text : std::string(defaultValue);
}

bool PrefsStoreBase::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool PrefsStoreBase::DeleteKey(std::string_view key) {
    // Always reaches the file: an undecryptable row is absent from the cache
    // but still on disk, and deleting the key must remove it.
    if (!db_->Remove(key)) {
        failedSinceSave_ = true;
        return false;
    }
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    return true;
}

bool PrefsStoreBase::Atomically(const std::function<void()>& writes) {
    // A nested call opens no transaction of its own. A write that fails in it sets
    // failedSinceSave_, which makes the outermost call roll everything back.
    if (inTransaction_) {
        writes();
        return true;
    }
    if (!db_->Begin()) {
        failedSinceSave_ = true;
        return false;
    }
    // A full copy of the cache, because Write and DeleteKey change it as they go and a rollback of
    // the database does not undo that.
    auto before = cache_;
    const bool failedBefore = failedSinceSave_;
    // Cleared so that the flag shows only failures from this batch; otherwise an earlier failed
    // write would force a rollback of good ones.
    failedSinceSave_ = false;
    inTransaction_ = true;
    writes();
    inTransaction_ = false;
    if (!failedSinceSave_ && db_->Commit()) {
        // An earlier failure that Save has not yet reported is put back, so a successful batch
        // does not hide it.
        failedSinceSave_ = failedBefore;
        return true;
    }
    db_->Rollback();
    cache_ = std::move(before);
    // Commit can fail when every write succeeded, so the flag is set here for Save to report that
    // case too.
    failedSinceSave_ = true;
    return false;
}

// Reads the other store's cache, so rows it could not decrypt are not copied. Each value is its
// own commit unless the caller wraps the call in Atomically.
size_t PrefsStoreBase::CopyValuesFrom(const PrefsStoreBase& other) {
    size_t copied = 0;
    for (const auto& [key, text] : other.cache_) copied += Write(key, text) ? 1 : 0;
    return copied;
}

bool PrefsStoreBase::Save() {
    // Read before the reset below: after one failed write the first Save returns false and the
    // next returns true, if nothing else failed.
    bool ok = !failedSinceSave_;
    // Inside Atomically the flag is the commit's own: clearing it there would
    // let a commit go ahead without the write that failed before the Save.
    if (!inTransaction_) failedSinceSave_ = false;
    return ok;
}

namespace {
std::unique_ptr<prefs::PrefsDatabase> OpenDatabase(const PrefsConfig& config, const char* defaultName, bool readOnly) {
    const auto file = config.folder / (config.fileName.empty() ? defaultName : config.fileName);
    return readOnly ? prefs::PrefsDatabase::OpenReadOnly(file) : prefs::PrefsDatabase::Open(file);
}
}  // namespace

std::unique_ptr<PreferencesStore> PreferencesStore::OpenWith(const PrefsConfig& config, bool readOnly) {
    // Read-only touches nothing: no folder or key is made.
    if (!readOnly && !MakeFolder(config.folder)) return nullptr;
    using Use = prefs::PrefsCipher::KeyFileUse;
    std::unique_ptr<prefs::PrefsCipher> cipher =
        config.keyHex ? prefs::PrefsCipher::FromHex(*config.keyHex, "PrefsConfig.keyHex")
                      : prefs::PrefsCipher::FromKeyFile(config.folder / config.keyFileName,
                                                        readOnly ? Use::ReadOnly : Use::ReadWrite);
    // This check must stay: the base class takes a null cipher to mean plain text, so going on
    // without one would write values unencrypted.
    if (!cipher) return nullptr;
    auto db = OpenDatabase(config, "prefs.db", readOnly);
    if (!db) return nullptr;
    // The constructor is not public, so make_unique cannot call it.
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(std::move(db), std::move(cipher)));
    if (!store->Load()) return nullptr;
    return store;
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const PrefsConfig& config) { return OpenWith(config, false); }
std::unique_ptr<PreferencesStore> PreferencesStore::OpenReadOnly(const PrefsConfig& config) {
    return OpenWith(config, true);
}

std::unique_ptr<PlainPreferencesStore> PlainPreferencesStore::OpenWith(const PrefsConfig& config, bool readOnly) {
    if (!readOnly && !MakeFolder(config.folder)) return nullptr;
    // The default name differs from the encrypted store's, so both can share a folder without
    // reading each other's rows.
    auto db = OpenDatabase(config, "prefs-plain.db", readOnly);
    if (!db) return nullptr;
    // The null cipher is what selects plain text in Load and Write.
    std::unique_ptr<PlainPreferencesStore> store(new PlainPreferencesStore(std::move(db), nullptr));
    if (!store->Load()) return nullptr;
    return store;
}

std::unique_ptr<PlainPreferencesStore> PlainPreferencesStore::Open(const PrefsConfig& config) {
    return OpenWith(config, false);
}
std::unique_ptr<PlainPreferencesStore> PlainPreferencesStore::OpenReadOnly(const PrefsConfig& config) {
    return OpenWith(config, true);
}

}  // namespace cordon
