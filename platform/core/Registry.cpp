/*
 * Builds the shared registry on first use; later calls return it.
 */
#include "platform/core/Registry.h"

namespace cordon {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace cordon
