#pragma once
// Scene components that give a map its navigation mesh.
//
// NavMeshSource marks geometry for the bake (a box or a triangle mesh in the
// object's local space, taken to world space with the transform at bake time).
// NavMeshSurface bakes every active source of its world when it is created,
// or reads a baked file instead, and keeps the data placed on the navigation
// system while it is enabled. Sources must exist before the surface is created
// (a scene load creates every object before any create step runs).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavSystem.h"

namespace cordon {

class NavMeshSource : public Component {
    CORDON_COMPONENT(NavMeshSource)
public:
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    Vector3 center{0};
    Vector3 size{1, 1, 1};
    NavArea area = NavArea::Walkable;
    std::vector<Vector3> vertices;  // Mesh: local space
    std::vector<int> indices;       // Mesh: three per triangle

    void Describe(FieldVisitor& v) override;
    NavMeshBuildSource ToBuildSource() const;
};

class NavMeshSurface : public Component {
    CORDON_COMPONENT(NavMeshSurface)
public:
    NavMeshBuildSettings settings;
    // When set, the baked data is read from this file instead of baking.
    std::string bakedFile;
    bool buildOnAwake = true;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bakes from the world's active sources now and replaces the placed data.
    bool BuildNavMesh();
    const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }
    NavMeshDataInstance instance() const { return instance_; }

private:
    void Place();
    void Unplace();

    std::shared_ptr<NavMeshData> data_;
    NavMeshDataInstance instance_;
};

void RegisterNavComponents();

}  // namespace cordon
