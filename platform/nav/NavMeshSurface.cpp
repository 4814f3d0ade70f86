/*
 * Turns the enabled sources of a world into one baked data set and keeps it placed in the world's
 * NavSystem while the surface is enabled. Awake fills data_ from a file or a bake, OnEnable places
 * it, and OnDisable removes it but keeps data_, so enabling again needs no new bake. instance_
 * tells whether the set is placed, and makes repeated Place or Unplace calls harmless.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace cordon {

namespace {
const EnumNames kShapeNames{"Box", "Mesh"};
const EnumNames kAreaNames{"Walkable", "NotWalkable"};

// Holds a reference, so the visitor works on the surface's own settings and not on a copy.
struct SettingsFields {
    NavMeshBuildSettings& s;
    void Describe(FieldVisitor& v) {
        v.Field("agentRadius", s.agentRadius);
        v.Field("agentHeight", s.agentHeight);
        v.Field("agentClimb", s.agentClimb);
        v.Field("agentSlope", s.agentSlope);
        v.Field("cellSize", s.cellSize);
        v.Field("cellHeight", s.cellHeight);
        v.Field("minRegionArea", s.minRegionArea);
    }
};
std::vector<NavMeshBuildSource> CollectSources(World& world) {
    std::vector<NavMeshBuildSource> sources;
    for (NavMeshSource* s : world.FindObjectsOfType<NavMeshSource>())
        if (s->enabled()) sources.push_back(s->ToBuildSource());
    return sources;
}
}  // namespace

void NavMeshSource::Describe(FieldVisitor& v) {
    v.Enum("shape", shape, kShapeNames);
    v.Field("center", center);
    v.Field("size", size);
    v.Enum("area", area, kAreaNames);
    v.Field("vertices", vertices);
    v.Field("indices", indices);
}

NavMeshBuildSource NavMeshSource::ToBuildSource() const {
    const Transform& t = transform();
    NavMeshBuildSource out;
    if (shape == Shape::Box) {
        out = NavMeshBuildSource::Box(center, size, math::Identity(), area);
    } else {
        out.vertices = vertices;
        out.indices = indices;
        out.area = area;
    }
    // Box corners pass through here too, which is why Box gets the identity rotation: the object's
    // transform must be applied once.
    for (Vector3& p : out.vertices) p = t.TransformPoint(p);
    return out;
}

void NavMeshSurface::Describe(FieldVisitor& v) {
    SettingsFields fields{settings};
    fields.Describe(v);
    v.Field("bakedFile", bakedFile);
    v.Field("buildOnAwake", buildOnAwake);
}

void NavMeshSurface::Awake() {
    if (!bakedFile.empty())
        data_ = NavMeshData::Load(bakedFile);
    else if (buildOnAwake)
        data_ = BuildNavMeshData(settings, CollectSources(world()), gameObject().Path());
}

void NavMeshSurface::OnEnable() { Place(); }
void NavMeshSurface::OnDisable() { Unplace(); }

// A failed bake returns before anything changes, so the old mesh stays placed. On an inactive
// surface the new data is kept but not placed, and the result is false.
bool NavMeshSurface::BuildNavMesh() {
    auto data = BuildNavMeshData(settings, CollectSources(world()), gameObject().Path());
    if (!data) return false;
    Unplace();
    data_ = std::move(data);
    if (isActiveAndEnabled()) Place();
    return instance_.valid();
}

void NavMeshSurface::Place() {
    if (!data_ || instance_.valid()) return;
    // No pose is given, because ToBuildSource already put the vertices in world space.
    instance_ = world().System<NavSystem>().AddNavMeshData(data_);
}

void NavMeshSurface::Unplace() {
    if (!instance_.valid()) return;
    if (NavSystem* nav = world().FindSystem<NavSystem>()) nav->RemoveNavMeshData(instance_);
    instance_ = {};
}

void RegisterNavComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<NavMeshAgent>();
    r.Register<NavMeshSource>();
    r.Register<NavMeshSurface>();
}

}  // namespace cordon
