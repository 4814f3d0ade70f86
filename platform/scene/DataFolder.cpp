/*
 * Picks the data folder at run time, with a path fixed at build time as fallback.
 */
#include "platform/scene/DataFolder.h"

#include <cstdlib>

namespace cordon {

std::filesystem::path DataDirectory() {
    if (const char* env = std::getenv("CORDON_DATA_DIR"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(CORDON_SOURCE_DATA_DIR);
}

}  // namespace cordon
