#pragma once
// File-system helpers shared by the preferences stores.

#include <filesystem>
#include <optional>
#include <string_view>

namespace cordon::prefs {

// The folder the game keeps its saves in: $CORDON_DATA_HOME when set (tests,
// portable installs), else $XDG_DATA_HOME/cordon, else $HOME/.local/share/cordon.
// Empty variables count as unset, and a relative XDG_DATA_HOME is ignored as
// the XDG rules require. Empty path when none of them is usable.
std::filesystem::path DefaultDataFolder();

// Renames a damaged file to "<file>.<tag>-<UTC time>" (with "-N" added if that
// name is taken) so that nothing the player saved is ever deleted. Returns the
// new name, or nullopt when the rename failed (the file is then left alone).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag);

}  // namespace cordon::prefs
