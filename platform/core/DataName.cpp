/*
 * Refuses empty and dot-only names, separators, colons and NULs; other names pass, "a..b"
 * included.
 */
#include "platform/core/DataName.h"

namespace cordon {

bool IsPlainDataName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

}  // namespace cordon
