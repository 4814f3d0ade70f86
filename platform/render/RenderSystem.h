#pragma once
// RenderSystem: what a world shows, as state. It holds the shared material
// assets by name and the screen size cameras project onto. The desktop
// window draws from this state; headless nothing is drawn.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace cordon {

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World&) {}

    // Registers (or replaces) a shared material asset.
    MaterialPtr AddMaterial(std::string name);
    MaterialPtr AddMaterial(Material material);
    // nullptr, with an error naming the material, when no such asset exists.
    MaterialPtr FindMaterial(std::string_view name) const;

    int screenWidth = 1920;
    int screenHeight = 1080;

private:
    std::map<std::string, MaterialPtr, std::less<>> materials_;
};

}  // namespace cordon
