#pragma once
// RenderSystem: what a world shows, as state. It holds the shared material
// assets by name, the screen size cameras project onto and the cameras. The desktop
// window draws from this state; headless nothing is drawn.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace cordon {

class Camera;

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

    // Every camera registers when it wakes, so that finding the live ones
    // does not walk the scene.
    void TrackCamera(Camera& camera);
    // The registered cameras that still exist, in scene order.
    std::vector<Camera*> Cameras();

private:
    std::map<std::string, MaterialPtr, std::less<>> materials_;
    std::vector<Handle<Camera>> cameras_;  // in scene order
};

}  // namespace cordon
