/*
 * Finds the save folder from environment variables and renames damaged files to a free,
 * time-stamped name beside the original.
 */
#include "platform/prefs/PrefsFiles.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace cordon::prefs {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    if (const char* own = NonEmptyEnv("CORDON_DATA_HOME")) return own;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "cordon";
    }
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "cordon";
    return {};
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // Two failures within one second must not overwrite the first one's copy.
    for (int n = 1; std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec); ++n) {
        // The names tried are the base, then base-1 up to base-1000. The symlink test catches
        // dangling links, which exists() reports as missing and rename would replace.
        if (n > 1000) return std::nullopt;
        target = base + "-" + std::to_string(n);
    }
    // The target is in the same folder, so this is a plain rename with no copying, and a failure
    // leaves the file where it was.
    std::filesystem::rename(file, target, ec);
    if (ec) return std::nullopt;
    return target;
}

}  // namespace cordon::prefs
