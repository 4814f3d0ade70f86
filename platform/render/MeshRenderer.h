#pragma once
// MeshRenderer: a primitive mesh drawn with a material.
//
// `sharedMaterial` is the asset, shared by every renderer that names it.
// The first call of material() gives this renderer its own copy (named
// "<asset> (Instance)") and from then on the renderer draws that copy;
// changes to it never reach the asset or other renderers. sharedMaterial()
// goes on returning the asset. Assigning a shared material drops the copy.

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace cordon {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
    CORDON_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    AssetRef materialAsset;  // scene field "sharedMaterial"; resolved at creation

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    const MaterialPtr& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own material, made on first access.
    Material& material();
    // Makes `m` this renderer's own material (not copied).
    void SetMaterial(MaterialPtr m) { instance_ = std::move(m); }
    bool HasMaterialInstance() const { return instance_ != nullptr; }
    // The material the renderer draws with: its own copy if it has one.
    const Material* drawnMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

private:
    MaterialPtr shared_;
    MaterialPtr instance_;
};

}  // namespace cordon
