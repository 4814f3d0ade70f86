#include "platform/render/RenderSystem.h"

#include "platform/core/Log.h"

namespace cordon {

MaterialPtr RenderSystem::AddMaterial(std::string name) { return AddMaterial(Material(std::move(name))); }

MaterialPtr RenderSystem::AddMaterial(Material material) {
    auto m = std::make_shared<Material>(std::move(material));
    materials_[m->name()] = m;
    return m;
}

MaterialPtr RenderSystem::FindMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    Log::Error("material '" + std::string(name) + "' is not a registered material asset");
    return nullptr;
}

}  // namespace cordon
