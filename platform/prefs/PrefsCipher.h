#pragma once
// Authenticated encryption of stored values (XChaCha20-Poly1305, libsodium).
//
// Sealed form: 24-byte random nonce, then ciphertext and 16-byte tag. The
// key name is the associated data, so a value copied or moved under another
// key fails to open instead of silently reading as that key's value. A fresh
// random nonce per write keeps two writes of the same value distinct; with a
// 192-bit nonce random choice never repeats in practice.
//
// The 32-byte key comes from a setting (hex) or from a key file in the data
// folder that is made on first run. There is no key built into the program.

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cordon::prefs {

class PrefsCipher {
public:
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kOverheadBytes = 24 + 16;  // nonce + tag

    ~PrefsCipher();
    PrefsCipher(const PrefsCipher&) = delete;
    PrefsCipher& operator=(const PrefsCipher&) = delete;

    // Exactly 64 hex digits. Null (with an error naming the setting) otherwise.
    static std::unique_ptr<PrefsCipher> FromHex(std::string_view hex, std::string_view settingName);

    enum class KeyFileUse { ReadWrite, ReadOnly };
    // Reads the key file, or makes it (mode 0600, created exclusively so that a
    // key never exists with wider permissions) when it is missing. A key file
    // of the wrong size is moved aside, never overwritten, and a new key is
    // made; values sealed under the old key then read as absent. A key file
    // that exists but cannot be read now (permission, I/O error) is left
    // alone and gives null: replacing it would lose every save. ReadOnly
    // only reads: a missing or damaged file gives null and nothing is touched.
    static std::unique_ptr<PrefsCipher> FromKeyFile(const std::filesystem::path& file,
                                                    KeyFileUse use = KeyFileUse::ReadWrite);

    std::string Seal(std::string_view name, std::string_view plain) const;
    // nullopt when the sealed bytes were altered, belong to another key name,
    // or were sealed under another key.
    std::optional<std::string> Unseal(std::string_view name, std::string_view sealed) const;

private:
    PrefsCipher() = default;
    std::array<unsigned char, kKeyBytes> key_{};
};

// libsodium must be initialised once before any use; false if it cannot be.
bool InitSodium();

}  // namespace cordon::prefs
