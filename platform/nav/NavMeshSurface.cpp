/*
 * Connects scene objects to the navigation bake: sources become world-space triangles, and a
 * surface bakes them or reads a baked file, then places the data on the navigation system. Awake
 * only fills data_, while OnEnable and OnDisable add and remove the placed instance, so Awake has
 * to come first for the data to be placed on enabling. instance_ is valid while the data is
 * placed, and Place and Unplace both test it, which makes repeated calls harmless.
 */
#include "platform/nav/NavMeshSurface.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace cordon {

namespace {
const EnumNames kShapeNames{"Box", "Mesh"};
const EnumNames kAreaNames{"Walkable", "NotWalkable"};

// Holds a reference, so the visitor is given the surface's own settings rather than a copy.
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
// Disabled sources are left out, so switching one off changes the source hash and makes a baked
// file out of date. The list order feeds the hash too.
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

// The box is made unrotated in local space because the loop below applies the object's transform;
// giving Box the rotation as well would turn it twice.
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
    if (!bakedFile.empty()) {
        // During a bake run the file may be absent or stale, so it is not read and no error is
        // logged.
        if (world().System<NavSystem>().Baking()) return;
        std::string why;
        data_ = ReadBaked(why);
        if (!data_) Log::Error("NavMeshSurface on '" + gameObject().Path() + "': " + why);
    } else if (buildOnAwake) {
        data_ = BuildNavMeshData(settings, CollectSources(world()), gameObject().Path());
    }
}

std::string NavMeshSurface::BakedPath() const {
    if (bakedFile.empty()) return {};
    const std::filesystem::path file(bakedFile);
    if (file.is_absolute()) return file.string();
    // Without a navigation system a relative path is returned unchanged, and so resolves against
    // the working directory.
    const NavSystem* nav = world().FindSystem<NavSystem>();
    return nav ? (nav->DataDirectory() / file).string() : file.string();
}

std::shared_ptr<NavMeshData> NavMeshSurface::ReadBaked(std::string& why) const {
    const std::string path = BakedPath();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be queried is reported as missing.
    if (!std::filesystem::exists(path, ec)) {
        why = "bakedFile: nav mesh file " + path + " does not exist; `cordon levels` bakes it";
        return nullptr;
    }
    // Captures the error Load logs, so its text can go into why and the caller decides whether to
    // log it.
    LogCapture log;
    auto data = NavMeshData::Load(path);
    if (!data) {
        why = log.Lines().empty() ? "bakedFile: nav mesh file " + path + " cannot be read"
                                  : "bakedFile: " + log.Lines()[0];
        return nullptr;
    }
    if (data->sourceHash != NavMeshSourceHash(settings, CollectSources(world()))) {
        why = "bakedFile: nav mesh file " + path +
              " was baked from other sources or settings than the map has now; `cordon levels` bakes it again";
        return nullptr;
    }
    return data;
}

// Leaves data_ and the placed instance alone; only the file changes.
bool NavMeshSurface::BakeToFile() {
    if (bakedFile.empty()) {
        Log::Error("NavMeshSurface on '" + gameObject().Path() + "': bakedFile is empty; nowhere to write the bake");
        return false;
    }
    auto data = BuildNavMeshData(settings, CollectSources(world()), gameObject().Path());
    if (!data) return false;
    const std::filesystem::path path(BakedPath());
    std::error_code ec;
    // ec is not examined: if the folder could not be made, Save fails to open the file and logs
    // that.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return data->Save(path.string());
}

std::string NavMeshSurface::BakedFileProblem() const {
    if (bakedFile.empty()) return {};
    std::string why;
    return ReadBaked(why) ? std::string{} : "NavMeshSurface on '" + gameObject().Path() + "': " + why;
}

void NavMeshSurface::OnEnable() { Place(); }
void NavMeshSurface::OnDisable() { Unplace(); }

// Bakes before touching anything, so a failed bake keeps the old mesh placed. On a disabled
// surface the new data is stored but not placed, and the result is false; the next OnEnable places
// it.
bool NavMeshSurface::BuildNavMesh() {
    auto data = BuildNavMeshData(settings, CollectSources(world()), gameObject().Path());
    if (!data) return false;
    // Must precede Place, which does nothing while instance_ is still valid.
    Unplace();
    data_ = std::move(data);
    if (isActiveAndEnabled()) Place();
    return instance_.valid();
}

void NavMeshSurface::Place() {
    if (!data_ || instance_.valid()) return;
    instance_ = world().System<NavSystem>().AddNavMeshData(data_);
}

void NavMeshSurface::Unplace() {
    if (!instance_.valid()) return;
    // The system may already be gone, hence FindSystem; the handle is cleared either way so that a
    // later Place can work.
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
