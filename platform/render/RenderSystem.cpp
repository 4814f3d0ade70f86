/*
 * Keeps shared materials by name and cameras in scene order. Cameras are placed in order as they
 * register, so reading the list only has to filter out the dead ones.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace cordon {

MaterialPtr RenderSystem::AddMaterial(std::string name) { return AddMaterial(Material(std::move(name))); }

MaterialPtr RenderSystem::AddMaterial(Material material) {
    auto m = std::make_shared<Material>(std::move(material));
    // Replacing an asset does not change renderers that hold the old one: their shared pointers
    // keep it alive, and only later lookups get the new object.
    materials_[m->name()] = m;
    return m;
}

MaterialPtr RenderSystem::FindMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    Log::Error("material '" + std::string(name) + "' is not a registered material asset");
    return nullptr;
}

namespace {
// The world's object order, then component order on the object.
bool Before(const Camera* a, const Camera* b) {
    // Compares objects first; component order matters only for two cameras on the same object.
    if (a->gameObject().SceneOrder() != b->gameObject().SceneOrder())
        return a->gameObject().SceneOrder() < b->gameObject().SceneOrder();
    return a->SceneOrder() < b->SceneOrder();
}
}  // namespace

void RenderSystem::TrackCamera(Camera& camera) {
    // Finds the first live camera that belongs after the new one; with none, the new one goes
    // last. Among orders 1, 4 and 6, a camera of order 5 lands before 6. Dead handles have no
    // order and are passed over.
    auto at = std::find_if(cameras_.begin(), cameras_.end(), [&](const Handle<Camera>& h) {
        const Camera* c = h.Get();
        return c && Before(&camera, c);
    });
    cameras_.insert(at, Handle<Camera>(&camera));
}

std::vector<Camera*> RenderSystem::Cameras() {
    std::erase_if(cameras_, [](const Handle<Camera>& h) { return !h.Get(); });
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    // A handle can still resolve to a camera already marked destroyed, which is left out here but
    // stays listed until its handle empties.
    for (const Handle<Camera>& h : cameras_)
        if (Camera* c = h.Get(); c && !c->IsDestroyed()) out.push_back(c);
    return out;
}

}  // namespace cordon
