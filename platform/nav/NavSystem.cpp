#include "platform/nav/NavSystem.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"

namespace cordon {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents keep 32-bit polygon references");

namespace {

// Every data set lives in one huge tile cell, each on its own layer, so that
// a set may be placed anywhere; Detour looks at no more than 32 layers of a
// cell, hence the limit on placed sets.
constexpr float kWorldHalf = 100000.0f;
constexpr int kMaxTiles = 32;
// A 32-bit reference is split between tile, polygon and salt: 32 tiles take 5 bits and 65536
// polygons take 16, which leaves 11 for the salt. Detour's init fails with fewer than 10, so these
// two limits can grow by one doubling at most.
constexpr int kMaxPolysPerTile = 1 << 16;
// Bounds how many nodes one search can open. A search that runs out ends in a partial path, which
// PlanPath then handles.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPath = 256;
constexpr int kMaxStraight = 64;

// A data set's vertices placed at a pose: detail vertices in metres, polygon
// vertices in voxels from the placed lower corner.
struct PlacedVertices {
    std::vector<uint16_t> qverts;
    std::vector<float> detail;
    Vector3 bmin{0}, bmax{0};
};

// False when the placed set spans more voxels than Detour's 16 bits hold.
bool PlaceAtPose(const NavMeshData& d, const Vector3& position, const Quaternion& rotation, PlacedVertices& out) {
    // Re-quantise at the pose: vertices to metres, placed, then back to voxels
    // from the new lower corner. Shared vertices round the same way, so the
    // polygons stay joined.
    const Vector3 cell{d.cellSize, d.cellHeight, d.cellSize};
    const size_t nv = d.VertexCount();
    std::vector<Vector3> world(nv);
    Vector3& bmin = out.bmin;
    Vector3& bmax = out.bmax;
    bmin = Vector3{std::numeric_limits<float>::max()};
    bmax = Vector3{-std::numeric_limits<float>::max()};
    for (size_t i = 0; i < nv; ++i) {
        const Vector3 local = d.bmin + Vector3{d.verts[i * 3], d.verts[i * 3 + 1], d.verts[i * 3 + 2]} * cell;
        world[i] = position + math::Rotate(rotation, local);
        bmin = glm::min(bmin, world[i]);
        bmax = glm::max(bmax, world[i]);
    }
    std::vector<float>& detail = out.detail;
    detail.resize(d.detailVerts.size());
    for (size_t i = 0; i + 2 < detail.size(); i += 3) {
        const Vector3 w =
            position + math::Rotate(rotation, Vector3{d.detailVerts[i], d.detailVerts[i + 1], d.detailVerts[i + 2]});
        detail[i] = w.x;
        detail[i + 1] = w.y;
        detail[i + 2] = w.z;
        bmin = glm::min(bmin, w);
        bmax = glm::max(bmax, w);
    }
    const Vector3 span = (bmax - bmin) / cell;
    if (span.x > 0xfffe || span.y > 0xfffe || span.z > 0xfffe) return false;
    std::vector<uint16_t>& qverts = out.qverts;
    qverts.resize(nv * 3);
    for (size_t i = 0; i < nv; ++i) {
        const Vector3 q = (world[i] - bmin) / cell;
        qverts[i * 3] = static_cast<uint16_t>(std::lround(q.x));
        qverts[i * 3 + 1] = static_cast<uint16_t>(std::lround(q.y));
        qverts[i * 3 + 2] = static_cast<uint16_t>(std::lround(q.z));
    }
    return true;
}

}  // namespace

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions and not through delete.
void NavSystem::MeshDeleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavSystem::QueryDeleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }

NavSystem::NavSystem(World&) : filter_(std::make_unique<dtQueryFilter>()) {}

NavSystem::~NavSystem() {
    // Agents outlive nothing of ours, but make sure none calls back.
    for (NavMeshAgent* a : agents_) a->DetachFromSystem();
}

// Builds into locals and moves them to the members only when both are ready, so a failure leaves
// mesh_ null and the next call tries again. The query points into the mesh; query_ is declared
// after mesh_ and so is destroyed first.
bool NavSystem::EnsureMesh() {
    if (mesh_) return true;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    // The cell runs from -100000 to 100000 on X and Z. A point at x = 0 falls in column
    // floor(100000 / 200000) = 0, the tileX used for each set; a search wholly outside the cell
    // would look in another column and find nothing.
    params.orig[0] = -kWorldHalf;
    params.orig[1] = 0;
    params.orig[2] = -kWorldHalf;
    params.tileWidth = params.tileHeight = 2 * kWorldHalf;
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
}

NavMeshDataInstance NavSystem::AddNavMeshData(std::shared_ptr<const NavMeshData> data, const Vector3& position,
                                              const Quaternion& rotation) {
    if (!data) {
        Log::Error("AddNavMeshData: no data set");
        return {};
    }
    if (std::string why = data->Validate(); !why.empty()) {
        Log::Error("AddNavMeshData: data set is unsound: " + why);
        return {};
    }
    if (!EnsureMesh()) {
        Log::Error("AddNavMeshData: the navigation mesh could not be created");
        return {};
    }
    int layer = 0;
    while (layer < kMaxTiles &&
           std::any_of(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.layer == layer; }))
        ++layer;
    if (layer == kMaxTiles) {
        Log::Error("AddNavMeshData: " + std::to_string(kMaxTiles) + " data sets are already placed");
        return {};
    }

    const NavMeshData& d = *data;
    const size_t nv = d.VertexCount(), np = d.PolygonCount();
    PlacedVertices placed;
    if (!PlaceAtPose(d, position, rotation, placed)) {
        Log::Error("AddNavMeshData: the placed data set spans more than 65534 voxels");
        return {};
    }
    const std::vector<uint16_t>& qverts = placed.qverts;
    const std::vector<float>& detail = placed.detail;
    const Vector3 bmin = placed.bmin, bmax = placed.bmax;
    std::vector<uint16_t> flags(np, 1);

    dtNavMeshCreateParams p{};
    p.verts = qverts.data();
    p.vertCount = static_cast<int>(nv);
    p.polys = d.polys.data();
    p.polyAreas = d.areas.data();
    p.polyFlags = flags.data();
    p.polyCount = static_cast<int>(np);
    p.nvp = d.vertsPerPoly;
    if (!d.detailMeshes.empty()) {
        p.detailMeshes = d.detailMeshes.data();
        p.detailVerts = detail.data();
        p.detailVertsCount = static_cast<int>(detail.size() / 3);
        p.detailTris = d.detailTris.data();
        p.detailTriCount = static_cast<int>(d.detailTris.size() / 4);
    }
    p.walkableHeight = d.agentHeight;
    p.walkableRadius = d.agentRadius;
    p.walkableClimb = d.agentClimb;
    p.tileX = 0;
    p.tileY = 0;
    p.tileLayer = layer;
    p.userId = nextId_;
    p.bmin[0] = bmin.x;
    p.bmin[1] = bmin.y;
    p.bmin[2] = bmin.z;
    p.bmax[0] = bmax.x;
    p.bmax[1] = bmax.y + d.agentHeight;
    p.bmax[2] = bmax.z;
    p.cs = d.cellSize;
    p.ch = d.cellHeight;
    p.buildBvTree = true;

    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&p, &tileData, &tileSize)) {
        Log::Error("AddNavMeshData: Detour rejected the data set");
        return {};
    }
    dtTileRef ref = 0;
    if (dtStatusFailed(mesh_->addTile(tileData, tileSize, DT_TILE_FREE_DATA, 0, &ref))) {
        dtFree(tileData);
        Log::Error("AddNavMeshData: the data set could not be added");
        return {};
    }
    const uint32_t id = nextId_++;
    instances_.push_back({id, ref, layer, std::move(data)});
    ++meshVersion_;
    return {id};
}

bool NavSystem::RemoveNavMeshData(NavMeshDataInstance instance) {
    auto it = std::find_if(instances_.begin(), instances_.end(),
                           [&](const Instance& i) { return i.id == instance.id && instance.id != 0; });
    if (it == instances_.end()) return false;
    mesh_->removeTile(static_cast<dtTileRef>(it->tile), nullptr, nullptr);
    instances_.erase(it);
    ++meshVersion_;
    // The removed polygons' references now fail Detour's salt check; agents
    // on them drop off at once rather than at their next update.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) a->OnMeshChanged();
    return true;
}

uint32_t NavSystem::FindNearest(const Vector3& p, Vector3& nearest) const {
    if (!HasMesh()) return 0;
    dtPolyRef ref = 0;
    float out[3];
    // Passing &p.x relies on Vector3 being three floats in a row. Detour can succeed and still
    // give ref 0, which means that nothing was found in the box.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &searchExtents.x, filter_.get(), &ref, out)) || !ref) return 0;
    // Detour clamps the search box to each tile's bounds, so a point far off
    // the mesh still "finds" an edge polygon: check the box ourselves.
    const Vector3 n{out[0], out[1], out[2]};
    const Vector3 d = glm::abs(n - p);
    // With the default extents, a point 3 m beyond the edge along X has d.x = 3 > 2 and counts as
    // off the mesh.
    if (d.x > searchExtents.x || d.y > searchExtents.y || d.z > searchExtents.z) return 0;
    nearest = n;
    return ref;
}

int NavSystem::PlanPath(uint32_t startRef, const Vector3& start, uint32_t goalRef, const Vector3& goal, uint32_t* path,
                        int maxPath, Vector3& end, bool& partial) const {
    int n = 0;
    end = goal;
    partial = false;
    dtStatus st = query_->findPath(startRef, goalRef, &start.x, &goal.x, filter_.get(), path, &n, maxPath);
    if (dtStatusFailed(st) || n == 0) return 0;
    // Success alone does not mean arrival, because Detour also succeeds with a path that stops
    // short. The last polygon decides.
    if (path[n - 1] == goalRef) return n;
    // Detour's partial path ends where its heuristic liked best, which is a
    // portal midpoint, not the point nearest the goal. The search explored
    // the whole reachable region (or its node budget): pick the explored
    // polygon truly nearest the goal and plan to it.
    partial = true;
    // The pool still holds the search that findPath just ran. Read it before the second findPath
    // below, which clears it.
    const dtNodePool* pool = query_->getNodePool();
    dtPolyRef best = path[n - 1];
    query_->closestPointOnPoly(best, &goal.x, &end.x, nullptr);
    float bestDist = math::Distance(end, goal);
    // Node indices start at 1, as Detour keeps 0 for "no node".
    for (int i = 1; i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
        if (!node || !node->id || node->id == best) continue;
        Vector3 c;
        if (dtStatusFailed(query_->closestPointOnPoly(node->id, &goal.x, &c.x, nullptr))) continue;
        const float dist = math::Distance(c, goal);
        // Neighbouring polygons share an edge and can give the same closest point. The margin
        // keeps rounding noise from changing the pick and costing a second search.
        if (dist < bestDist - 1e-4f) {
            bestDist = dist;
            best = node->id;
            end = c;
        }
    }
    if (best != path[n - 1]) {
        st = query_->findPath(startRef, best, &start.x, &end.x, filter_.get(), path, &n, maxPath);
        if (dtStatusFailed(st) || n == 0) return 0;
    }
    return n;
}

bool NavSystem::SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // Written as a negation so that a NaN distance is refused too.
    if (!HasMesh() || !(maxDistance > 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query_->findNearestPoly(&source.x, ext, filter_.get(), &ref, out)) || !ref) return false;
    const Vector3 p{out[0], out[1], out[2]};
    const float dist = math::Distance(p, source);
    // The box reaches further than the sphere: with maxDistance 1, a point offset by (0.8, 0, 0.8)
    // is inside the box but 1.13 away, so it is refused.
    if (dist > maxDistance) return false;
    hit = {p, dist, true};
    return true;
}

bool NavSystem::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    // Reset first, so that each early return leaves no corners and PathInvalid, whatever the
    // caller passed in.
    path = {};
    Vector3 a, b;
    const dtPolyRef startRef = FindNearest(from, a), endRef = FindNearest(to, b);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPath];
    Vector3 end;
    bool partial = false;
    const int n = PlanPath(startRef, a, endRef, b, polys, kMaxPath, end, partial);
    if (n == 0) return false;
    float pts[kMaxStraight * 3];
    int np = 0;
    // Pulls a line tight through the polygons. For a partial path, end is the reachable point
    // PlanPath chose, not the snapped goal b.
    query_->findStraightPath(&a.x, &end.x, polys, n, pts, nullptr, nullptr, &np, kMaxStraight);
    for (int i = 0; i < np; ++i) path.corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// A second registration is ignored, since an agent listed twice would be simulated twice per
// frame.
void NavSystem::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavSystem::Unregister(NavMeshAgent* agent) { std::erase(agents_, agent); }

void NavSystem::Animate(World&, float dt) {
    // Agents only touch their own transforms here, so the list cannot change
    // under the walk.
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (i + 1 < agents_.size()) agents_[i + 1]->Prefetch();
        agents_[i]->Simulate(*this, dt);
    }
}

}  // namespace cordon
