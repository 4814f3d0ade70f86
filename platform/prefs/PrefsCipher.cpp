#include "platform/prefs/PrefsCipher.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFiles.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cordon::prefs {
namespace {

static_assert(PrefsCipher::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(PrefsCipher::kOverheadBytes ==
              crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES);

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // close() can report a failed write-back; callers that wrote must see it.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Unreadable: the file is there but cannot be read now (no permission, an I/O
// error); it may hold the key every save was sealed with, so it is never
// replaced. Damaged: it was read and cannot be a key (wrong size).
enum class ReadResult { Ok, Missing, Unreadable, Damaged };

ReadResult ReadKey(const std::filesystem::path& file, unsigned char* key, std::string& problem) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        problem = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    // Read one byte more than a key so an over-long file is caught too.
    unsigned char buf[PrefsCipher::kKeyBytes + 1];
    std::size_t got = 0;
    while (got < sizeof buf) {
        ssize_t n = ::read(fd.Get(), buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            sodium_memzero(buf, sizeof buf);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != PrefsCipher::kKeyBytes) {
        problem = "holds " + std::string(got > PrefsCipher::kKeyBytes ? "more than " : "") + std::to_string(got) +
                  " bytes, a key is " + std::to_string(PrefsCipher::kKeyBytes);
        sodium_memzero(buf, sizeof buf);
        return ReadResult::Damaged;
    }
    std::memcpy(key, buf, PrefsCipher::kKeyBytes);
    sodium_memzero(buf, sizeof buf);
    return ReadResult::Ok;
}

// O_EXCL: if someone else made the file meanwhile, its key wins (EEXIST), and
// a file we did not create is never truncated.
bool CreateKey(const std::filesystem::path& file, unsigned char* key, bool& existed) {
    existed = false;
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        if (errno == EEXIST) {
            existed = true;
            return false;
        }
        Log::Error("prefs: cannot create key file " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    randombytes_buf(key, PrefsCipher::kKeyBytes);
    std::size_t put = 0;
    while (put < PrefsCipher::kKeyBytes) {
        ssize_t n = ::write(fd.Get(), key + put, PrefsCipher::kKeyBytes - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
    }
    // A key lost after values were sealed with it loses those values, so it
    // is on the disk (file and its directory entry) before it is used.
    bool ok = put == PrefsCipher::kKeyBytes && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    if (ok) {
        Fd dir(
            ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() >= 0) ::fsync(dir.Get());
    }
    if (!ok) {
        Log::Error("prefs: cannot write key file " + file.string() + ": " + std::strerror(errno));
        // A partial file would be taken as damaged on the next run; it holds
        // no key anyone used, so it is safe to remove.
        ::unlink(file.c_str());
        sodium_memzero(key, PrefsCipher::kKeyBytes);
    }
    return ok;
}

}  // namespace

bool InitSodium() { return sodium_init() >= 0; }

PrefsCipher::~PrefsCipher() { sodium_memzero(key_.data(), key_.size()); }

std::unique_ptr<PrefsCipher> PrefsCipher::FromHex(std::string_view hex, std::string_view settingName) {
    if (!InitSodium()) {
        Log::Error("prefs: libsodium failed to initialise");
        return nullptr;
    }
    std::unique_ptr<PrefsCipher> cipher(new PrefsCipher());
    std::size_t len = 0;
    const char* end = nullptr;
    if (hex.size() != 2 * kKeyBytes ||
        sodium_hex2bin(cipher->key_.data(), kKeyBytes, hex.data(), hex.size(), nullptr, &len, &end) != 0 ||
        len != kKeyBytes || end != hex.data() + hex.size()) {
        // The value itself is a secret: it is never written to the log.
        Log::Error("prefs: setting " + std::string(settingName) + " is not a key of " + std::to_string(2 * kKeyBytes) +
                   " hex digits");
        return nullptr;
    }
    return cipher;
}

std::unique_ptr<PrefsCipher> PrefsCipher::FromKeyFile(const std::filesystem::path& file, KeyFileUse use) {
    if (!InitSodium()) {
        Log::Error("prefs: libsodium failed to initialise");
        return nullptr;
    }
    std::unique_ptr<PrefsCipher> cipher(new PrefsCipher());
    unsigned char* key = cipher->key_.data();
    // Twice at most: a lost O_EXCL race sends us back to read the winner's key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string problem;
        ReadResult r = ReadKey(file, key, problem);
        if (r == ReadResult::Ok) return cipher;
        if (r == ReadResult::Unreadable) {
            Log::Error("prefs: key file " + file.string() + " cannot be read (" + problem +
                       "); leaving it and the saves it opens untouched");
            return nullptr;
        }
        if (use == KeyFileUse::ReadOnly) {
            if (r == ReadResult::Damaged)
                Log::Error("prefs: key file " + file.string() + " is unusable (" + problem + ")");
            return nullptr;
        }
        if (r == ReadResult::Damaged) {
            auto aside = MoveAside(file, "bad");
            if (!aside) {
                Log::Error("prefs: key file " + file.string() + " is unusable (" + problem +
                           ") and could not be moved aside; refusing to replace it");
                return nullptr;
            }
            Log::Error("prefs: key file " + file.string() + " is unusable (" + problem + "); moved it to " +
                       aside->string() + " and made a new key; values saved under the old key will read as absent");
        }
        bool existed = false;
        if (CreateKey(file, key, existed)) return cipher;
        if (!existed) return nullptr;
    }
    Log::Error("prefs: key file " + file.string() + " keeps changing under us; giving up");
    return nullptr;
}

std::string PrefsCipher::Seal(std::string_view name, std::string_view plain) const {
    std::string out(kNonceBytes + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long clen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceBytes, &clen, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(name.data()), name.size(), nullptr, nonce, key_.data());
    out.resize(kNonceBytes + clen);
    return out;
}

std::optional<std::string> PrefsCipher::Unseal(std::string_view name, std::string_view sealed) const {
    if (sealed.size() < kOverheadBytes) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    std::string plain(sealed.size() - kOverheadBytes, '\0');
    unsigned long long mlen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &mlen, nullptr,
                                                   nonce + kNonceBytes, sealed.size() - kNonceBytes,
                                                   reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                                                   nonce, key_.data()) != 0)
        return std::nullopt;
    plain.resize(mlen);
    return plain;
}

}  // namespace cordon::prefs
