/*
 * Links a renderer to its shared material by name and makes its private copy on demand. The asset
 * must be registered with RenderSystem before Awake, as nothing here repeats the lookup.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cordon {

namespace {
const EnumNames kMeshNames{"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
}

void MeshRenderer::Describe(FieldVisitor& v) {
    v.Enum("mesh", mesh, kMeshNames);
    v.Field("sharedMaterial", materialAsset);
}

void MeshRenderer::Awake() {
    // A material assigned from code before Awake takes precedence over the named one.
    if (shared_ || materialAsset.Empty()) return;
    shared_ = world().System<RenderSystem>().FindMaterial(materialAsset.name);
    if (!shared_)
        Log::Error("MeshRenderer on '" + gameObject().Path() + "': sharedMaterial '" + materialAsset.name +
                   "' not found");
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    shared_ = std::move(m);
    // Keeps the described name in step with the pointer; null clears it.
    materialAsset.name = shared_ ? shared_->name() : std::string();
    instance_.reset();
}

Material& MeshRenderer::material() {
    if (!instance_) {
        // Copies the asset as it is now, so later changes to the asset do not show here. Without
        // an asset a default material is copied.
        instance_ = std::make_shared<Material>(shared_ ? *shared_ : Material());
        instance_->SetName(instance_->name() + " (Instance)");
    }
    return *instance_;
}

}  // namespace cordon
