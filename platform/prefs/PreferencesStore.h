#pragma once
// The game's persistent key-value preferences: PreferencesStore keeps every
// value encrypted, PlainPreferencesStore keeps them readable. Both have the
// same operations (PrefsStoreBase) and the same file layout (PrefsDatabase).
//
//   auto store = cordon::PreferencesStore::Open({.folder = cordon::prefs::DefaultDataFolder()});
//   if (store) store->SetInt("money", store->GetInt("money") + 50);
//
// Every value is stored as text (see PrefsText.h). Every Set and Delete is
// committed to disk before it returns, so Save only reports whether all went
// well. Reads come from a cache filled at open, never from the disk.
//
// A stored value that cannot be decrypted (edited, moved under another key,
// sealed under another key) reads as absent and is reported once per open
// with a warning naming the key and the file; the row itself is kept until
// the game writes or deletes that key. Key names are stored in the clear: they
// are fixed strings of the program, so hiding them protects nothing, and a
// readable index lets damaged rows be named in the log.
//
// One writer per file: Open refuses a store that another process has open
// for writing (the cache does not see another process's writes, so both
// would put back their own old values). Not thread-safe.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cordon {

namespace prefs {
class PrefsCipher;
class PrefsDatabase;
}  // namespace prefs

struct PrefsConfig {
    // Made (with parents) when missing. The app passes prefs::DefaultDataFolder()
    // or its own setting; tests pass a temporary folder.
    std::filesystem::path folder{};
    // Empty: "prefs.db" for the encrypted store, "prefs-plain.db" for the plain one.
    std::string fileName{};
    // Encrypted store only: a key as 64 hex digits. When set, no key file is
    // read or made. When empty, the key lives in folder/keyFileName.
    std::optional<std::string> keyHex{};
    std::string keyFileName = "prefs.key";
};

class PrefsStoreBase {
public:
    virtual ~PrefsStoreBase();
    PrefsStoreBase(const PrefsStoreBase&) = delete;
    PrefsStoreBase& operator=(const PrefsStoreBase&) = delete;

    // False (and logged, and the cached value left as it was) when the write
    // did not reach the disk.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The default when the key is absent or its text does not parse strictly.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    // True when the key is absent afterwards (also when it never existed).
    bool DeleteKey(std::string_view key);
    // Writes are already durable; false when any write or delete since the
    // last Save failed. Inside Atomically it only reports.
    bool Save();

    // Runs `writes` (Set and Delete calls on this store) as one commit: the
    // file holds all of them or, when one fails or the process dies before
    // the end, none of them, and the cache is put back as it was. Inside
    // another Atomically the writes join the outer commit. False on failure.
    bool Atomically(const std::function<void()>& writes);

    const std::filesystem::path& File() const;

    // Writes every value `other` holds into this store (as stored text); the
    // number copied, for the log.
    size_t CopyValuesFrom(const PrefsStoreBase& other);

protected:
    PrefsStoreBase(std::unique_ptr<prefs::PrefsDatabase> db, std::unique_ptr<prefs::PrefsCipher> cipher);
    // Fills the cache from the file; undecryptable rows are logged and skipped.
    bool Load();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    bool Write(std::string_view key, std::string text);
    const std::string* Find(std::string_view key) const;

    std::unique_ptr<prefs::PrefsDatabase> db_;
    std::unique_ptr<prefs::PrefsCipher> cipher_;  // null: values stored as plain text
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> cache_;
    bool failedSinceSave_ = false;
    bool inTransaction_ = false;
};

class PreferencesStore final : public PrefsStoreBase {
public:
    // Null, after a Log::Error naming the file or setting, when the folder,
    // database or key cannot be used.
    static std::unique_ptr<PreferencesStore> Open(const PrefsConfig& config);
    // What can be read of the store in `config.folder` without touching
    // anything there (no folder, key or file made, nothing repaired); null
    // when nothing can be read.
    static std::unique_ptr<PreferencesStore> OpenReadOnly(const PrefsConfig& config);

private:
    static std::unique_ptr<PreferencesStore> OpenWith(const PrefsConfig& config, bool readOnly);
    using PrefsStoreBase::PrefsStoreBase;
};

class PlainPreferencesStore final : public PrefsStoreBase {
public:
    // keyHex and keyFileName are ignored.
    static std::unique_ptr<PlainPreferencesStore> Open(const PrefsConfig& config);
    static std::unique_ptr<PlainPreferencesStore> OpenReadOnly(const PrefsConfig& config);

private:
    static std::unique_ptr<PlainPreferencesStore> OpenWith(const PrefsConfig& config, bool readOnly);
    using PrefsStoreBase::PrefsStoreBase;
};

}  // namespace cordon
