#pragma once
// The navigation system of a world: the navigation mesh (Detour), the data
// sets placed on it, path queries, and the agents it moves.
//
// Agents move once per frame, in the Animate phase (after Update, routines
// and delayed calls, before animators and LateUpdate), by the scaled frame
// time; at time scale 0 paths are still planned but nobody moves. A path asked
// for by SetDestination is planned in the next such update, so pathPending
// stays true until then.
//
// Data sets are not connected to each other: each added set is its own
// island, as it was baked.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMeshData.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace cordon {

class NavMeshAgent;

// Numbered as the scene data and game code know them.
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// The handle AddNavMeshData gives; id 0 names nothing.
struct NavMeshDataInstance {
    uint32_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(const NavMeshDataInstance&, const NavMeshDataInstance&) = default;
};

struct NavMeshHit {
    Vector3 position{0};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

class NavSystem : public WorldSystem {
public:
    explicit NavSystem(World& world);
    ~NavSystem() override;

    // Places a data set at a pose (a rotation other than about Y tilts the
    // walkable surface with it). Invalid handle, with an error logged, when
    // the data is missing or unsound, or 32 sets are already placed.
    NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data, const Vector3& position = Vector3{0},
                                       const Quaternion& rotation = math::Identity());
    // False when the handle names nothing (already removed, or never added).
    // Agents standing on the removed set drop off the mesh.
    bool RemoveNavMeshData(NavMeshDataInstance instance);
    size_t DataCount() const { return instances_.size(); }

    // Nearest point on the mesh within maxDistance (per axis box, then checked
    // as a true distance).
    bool SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const;
    // A straight path between two points snapped to the mesh; false when
    // either end is off the mesh (status PathInvalid).
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;

    // How far from a point agents and destinations look for the mesh (half
    // sizes of a box).
    Vector3 searchExtents{2.0f, 4.0f, 2.0f};

    // Where surfaces' baked files are read from (a relative bakedFile is
    // taken from here); the working folder until set.
    void SetDataDirectory(std::filesystem::path dir) { dataDir_ = std::move(dir); }
    const std::filesystem::path& DataDirectory() const { return dataDir_; }
    // While set, surfaces with a baked file leave it unread when created, so
    // that a bake or a check can look at their sources first.
    void SetBaking(bool baking) { baking_ = baking; }
    bool Baking() const { return baking_; }

    void Animate(World& world, float dt) override;
    // Before animators, so that their parameters see this frame's motion.
    int Priority() const override { return -100; }

    // ---- for NavMeshAgent
    dtNavMeshQuery* Query() const { return query_.get(); }
    const dtQueryFilter& Filter() const { return *filter_; }
    bool HasMesh() const { return !instances_.empty(); }
    // Nearest polygon and point within searchExtents; 0 when none.
    uint32_t FindNearest(const Vector3& p, Vector3& nearest) const;
    // Counts the data sets added and removed: FindNearest's answers for a
    // point hold while it and searchExtents stay the same.
    uint64_t MeshVersion() const { return meshVersion_; }
    // Polygons from start to the goal, or, when the goal cannot be reached, to
    // the reachable point nearest it (`end` is where the path ends). Returns
    // the polygon count (0: no path) and sets `partial`.
    int PlanPath(uint32_t startRef, const Vector3& start, uint32_t goalRef, const Vector3& goal, uint32_t* path,
                 int maxPath, Vector3& end, bool& partial) const;
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    const std::vector<NavMeshAgent*>& Agents() const { return agents_; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* p) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* p) const;
    };
    struct Instance {
        uint32_t id;
        uint64_t tile;
        int layer;
        std::shared_ptr<const NavMeshData> data;
    };

    bool EnsureMesh();

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Instance> instances_;
    std::vector<NavMeshAgent*> agents_;
    uint32_t nextId_ = 1;
    uint64_t meshVersion_ = 0;
    std::filesystem::path dataDir_;
    bool baking_ = false;
};

}  // namespace cordon
