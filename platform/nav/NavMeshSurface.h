#pragma once
// Scene components that give a map its navigation mesh.
//
// NavMeshSource marks geometry for the bake (a box or a triangle mesh in the
// object's local space, taken to world space with the transform at bake time).
// NavMeshSurface bakes every active source of its world when it is created,
// or reads a baked file instead, and keeps the data placed on the navigation
// system while it is enabled. A baked file holds the fingerprint of the
// settings and sources it was baked from; one that does not match what the
// world's sources give now, or that cannot be read, is an error naming the
// file, and the surface has no data (no bake in its place: a stale file is
// for `cordon levels` to bake again and for `cordon check` to report). Sources must exist before the surface is created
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
    // When set, the baked data is read from this file instead of baking; a
    // relative path is taken from the navigation system's data folder.
    std::string bakedFile;
    bool buildOnAwake = true;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bakes from the world's active sources now and replaces the placed data.
    bool BuildNavMesh();
    const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }

    // The baked file's full path (empty without one).
    std::string BakedPath() const;
    // Bakes from the world's active sources and writes bakedFile; false with
    // the reason logged.
    bool BakeToFile();
    // Empty when bakedFile reads and matches the world's sources now,
    // otherwise what is wrong, naming the file.
    std::string BakedFileProblem() const;
    NavMeshDataInstance instance() const { return instance_; }

private:
    void Place();
    void Unplace();
    // The baked file's data when it reads and matches; otherwise nullptr and
    // `why` says what is wrong.
    std::shared_ptr<NavMeshData> ReadBaked(std::string& why) const;

    std::shared_ptr<NavMeshData> data_;
    NavMeshDataInstance instance_;
};

void RegisterNavComponents();

}  // namespace cordon
