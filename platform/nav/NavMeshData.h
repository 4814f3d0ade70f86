#pragma once
// Baked navigation-mesh data: the polygon mesh Recast produces, kept in the
// data set's own frame so that it can be placed anywhere (NavSystem::
// AddNavMeshData re-quantises it at the requested pose). One data set is one
// map's walkable area; it is baked at scene load from NavMeshBuildSource
// geometry or read from a file written by Save.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cordon {

// Agent dimensions and voxel sizes the bake uses. The voxel size trades bake
// time and memory (both grow with 1/cellSize^2) against how closely the mesh
// follows walls.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;     // steps up to this height are walkable
    float agentSlope = 45.0f;    // degrees
    float cellSize = 0.166f;     // horizontal voxel size
    float cellHeight = 0.1f;     // vertical voxel size
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
};

enum class NavArea : uint8_t { Walkable, NotWalkable };

// World-space triangles for the bake. Triangles face up (may be walked on)
// when, seen from above, their corners run clockwise. Not-walkable geometry
// still blocks: agents walk around it and under it only with enough headroom.
struct NavMeshBuildSource {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    NavArea area = NavArea::Walkable;

    // A box of `size` centred on `center`, turned by `rotation` (the box's
    // top face is the walkable one).
    static NavMeshBuildSource Box(const Vector3& center, const Vector3& size,
                                  const Quaternion& rotation = math::Identity(), NavArea area = NavArea::Walkable);
};

class NavMeshData {
public:
    static constexpr uint32_t kMagic = 0x5641'4E43;  // "CNAV" little-endian
    static constexpr uint32_t kVersion = 2;

    // Recast's polygon mesh: vertices in voxel units from bmin, up to
    // vertsPerPoly indices per polygon then as many neighbour entries.
    float cellSize = 0, cellHeight = 0;
    float agentRadius = 0, agentHeight = 0, agentClimb = 0;
    Vector3 bmin{0}, bmax{0};
    int vertsPerPoly = 6;
    std::vector<uint16_t> verts;  // 3 per vertex
    std::vector<uint16_t> polys;  // 2 * vertsPerPoly per polygon
    std::vector<uint8_t> areas;   // per polygon
    // Detail mesh: per polygon (vertBase, vertCount, triBase, triCount);
    // detail vertices in metres; 4 bytes per triangle.
    std::vector<uint32_t> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<uint8_t> detailTris;

    // What the set was baked from (NavMeshSourceHash); a file whose hash is
    // not what its map's sources give now is out of date.
    uint64_t sourceHash = 0;

    size_t VertexCount() const { return verts.size() / 3; }
    size_t PolygonCount() const { return areas.size(); }

    // Checks every index and count so that a corrupt data set cannot make the
    // navigation library read out of bounds. Empty string when sound,
    // otherwise what is wrong (field and value).
    std::string Validate() const;

    // Writes the data set; false (with an error naming the file) on failure.
    bool Save(const std::string& path) const;
    // Reads a file written by Save: magic, version and sizes are checked before
    // use; a bad file logs an error naming the file and gives nullptr.
    static std::shared_ptr<NavMeshData> Load(const std::string& path);
};

// A fingerprint of everything a bake reads: the settings and every source's
// world-space triangles and area, in order.
uint64_t NavMeshSourceHash(const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources);

// Bakes the sources into a data set. nullptr (with the reason logged, naming
// `what`) when there is no walkable geometry or Recast fails.
std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBuildSource>& sources,
                                              const std::string& what = "nav mesh");

}  // namespace cordon
