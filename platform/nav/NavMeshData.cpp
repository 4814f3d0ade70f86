/*
 * Turns world-space triangles into a navigation mesh with Recast, and moves the result to and from
 * a flat binary file. A bake runs from source checks and bounds through voxels, regions, contours
 * and polygons, then copies Recast's arrays into a NavMeshData and stamps it with a hash of its
 * input. Save writes a fixed header followed by six arrays back to back, and Load takes them in
 * the same order, so the header, both functions and Load's size sum have to change together, along
 * with kVersion. The bake and Load both finish with Validate, so neither returns a data set that
 * fails its checks.
 */
#include "platform/nav/NavMeshData.h"

#include <Recast.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/Log.h"

namespace cordon {

namespace {

constexpr uint16_t kNullIndex = 0xffff;  // Recast's "no vertex / no neighbour"
// Marks a neighbour entry whose edge lies on a tile border. Its low bits are then not a polygon
// index, so Validate leaves such entries out of its range check.
constexpr uint16_t kPortalFlag = 0x8000;
// The highest index this count allows is 0xfffd, which cannot be mistaken for kNullIndex.
constexpr size_t kMaxVertices = 0xfffe;
constexpr size_t kMaxPolygons = 0xffff;

// Written and read as raw memory, so field order and widths are the file format. The six counts
// are array elements, not vertices or polygons: 4 vertices give nVerts = 12. The 8-byte sourceHash
// falls at offset 80, a multiple of 8, which is why no padding appears before it.
struct FileHeader {
    uint32_t magic;
    uint32_t version;
    float cellSize, cellHeight, agentRadius, agentHeight, agentClimb;
    float bmin[3], bmax[3];
    int32_t vertsPerPoly;
    uint32_t nVerts, nPolys, nAreas, nDetailMeshes, nDetailVerts, nDetailTris;
    uint64_t sourceHash;
};
static_assert(sizeof(FileHeader) == 88, "the file layout has no padding");

// FNV-1a over raw bytes.
struct Fnv {
    // Carries over from call to call, so hashing two pieces in turn gives the same result as
    // hashing them joined. Callers that need the boundary to count must hash a length as well.
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    // Hashes the object's memory, so T must have no padding bytes. Floats count by bit pattern:
    // 0.0 and -0.0 hash differently although they compare equal.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// Adds the elements' bytes in the machine's own byte order and no length; the reader learns the
// count from FileHeader.
template <class T>
void Append(std::string& out, const std::vector<T>& v) {
    out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// Copies n elements and moves p to the next array. There is no bounds check here: the caller must
// have compared the announced counts with the buffer size first. With n = 0 the copy is skipped,
// since data() of an empty vector may be null.
template <class T>
void Take(const char*& p, std::vector<T>& v, size_t n) {
    v.resize(n);
    if (n) std::memcpy(v.data(), p, n * sizeof(T));
    p += n * sizeof(T);
}

// Recast objects must go back through Recast's own free functions, not delete. These deleters let
// each early return in the bake release whatever was allocated so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The box is built around the origin, then each corner is rotated and moved to center, so the turn
// is about the box's own middle. For size (2, 4, 6), h is (1, 2, 3) and corner 5 (binary 101) is
// (1, -2, 3) before rotation.
NavMeshBuildSource NavMeshBuildSource::Box(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                                           NavArea area) {
    NavMeshBuildSource s;
    s.area = area;
    const Vector3 h = size * 0.5f;
    // Corner i: bit 0 = +x, bit 1 = +y, bit 2 = +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        s.vertices.push_back(center + math::Rotate(rotation, local));
    }
    // Top (clockwise from above, so it faces up), bottom (facing down), sides.
    s.indices = {2, 6, 7, 2, 7, 3, 0, 5, 4, 0, 1, 5, 0, 4, 6, 0, 6, 2,
                 1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    return s;
}

// Stops at the first problem found. The order matters: sizes are checked before the loops that
// index by them, and the vertex count found for each polygon is kept for the detail mesh check.
std::string NavMeshData::Validate() const {
    std::ostringstream err;
    // Written as !(x > 0) so that NaN fails too, as each comparison with NaN is false. Infinity
    // passes that test and is caught by Finite.
    if (!(cellSize > 0) || !(cellHeight > 0) || !Finite(cellSize) || !Finite(cellHeight))
        return "cellSize/cellHeight must be positive";
    for (int i = 0; i < 3; ++i)
        if (!Finite(bmin[i]) || !Finite(bmax[i]) || bmin[i] > bmax[i]) return "bounds are not finite or inverted";
    if (vertsPerPoly < 3 || vertsPerPoly > 6) {
        err << "vertsPerPoly " << vertsPerPoly << " is outside 3..6";
        return err.str();
    }
    if (verts.size() % 3 != 0) return "verts is not a multiple of 3";
    const size_t nv = VertexCount(), np = PolygonCount();
    if (nv == 0 || nv > kMaxVertices) {
        err << "vertex count " << nv << " is outside 1.." << kMaxVertices;
        return err.str();
    }
    if (np == 0 || np > kMaxPolygons) {
        err << "polygon count " << np << " is outside 1.." << kMaxPolygons;
        return err.str();
    }
    // Each polygon holds vertsPerPoly vertex indices and then as many neighbour entries. With 6
    // per polygon the stride is 12, so polygon 2 starts at element 24 and its neighbours at 30.
    const size_t stride = 2 * static_cast<size_t>(vertsPerPoly);
    // np comes from the length of areas, so this ties two separately stored arrays together before
    // polys is indexed.
    if (polys.size() != np * stride) return "polys size does not match the polygon count";
    std::vector<int> polyVertCount(np);
    for (size_t p = 0; p < np; ++p) {
        const uint16_t* poly = &polys[p * stride];
        int n = 0;
        // A polygon with fewer corners than vertsPerPoly is filled up with kNullIndex, so the
        // first one ends the list: a quad in a 6-slot polygon has n = 4.
        for (int j = 0; j < vertsPerPoly; ++j) {
            if (poly[j] == kNullIndex) break;
            if (poly[j] >= nv) {
                err << "polygon " << p << " names vertex " << poly[j] << " of " << nv;
                return err.str();
            }
            ++n;
        }
        // Readers stop at the first kNullIndex or count the used slots; both give the same answer
        // only if the rest of the slots are null as well.
        for (int j = n; j < vertsPerPoly; ++j)
            if (poly[j] != kNullIndex) {
                err << "polygon " << p << " has a vertex after its end marker";
                return err.str();
            }
        if (n < 3) {
            err << "polygon " << p << " has " << n << " vertices";
            return err.str();
        }
        for (int j = 0; j < vertsPerPoly; ++j) {
            const uint16_t nei = poly[vertsPerPoly + j];
            if (nei != kNullIndex && !(nei & kPortalFlag) && nei >= np) {
                err << "polygon " << p << " names neighbour " << nei << " of " << np;
                return err.str();
            }
        }
        polyVertCount[p] = n;
    }
    // The detail mesh is optional, but its three arrays go together: without detailMeshes the
    // other two must be empty.
    if (!detailMeshes.empty()) {
        if (detailMeshes.size() != np * 4) return "detailMeshes size does not match the polygon count";
        if (detailVerts.size() % 3 != 0) return "detailVerts is not a multiple of 3";
        if (detailTris.size() % 4 != 0) return "detailTris is not a multiple of 4";
        const size_t ndv = detailVerts.size() / 3, ndt = detailTris.size() / 4;
        for (float f : detailVerts)
            if (!Finite(f)) return "detailVerts holds a value that is not finite";
        for (size_t p = 0; p < np; ++p) {
            // Widened to 64 bits so that base + count cannot wrap. In 32 bits, 0xffffffff + 2
            // would give 1 and pass the range test.
            const uint64_t vb = detailMeshes[p * 4], vc = detailMeshes[p * 4 + 1];
            const uint64_t tb = detailMeshes[p * 4 + 2], tc = detailMeshes[p * 4 + 3];
            // A detail mesh begins with its polygon's own corners, so it needs at least as many
            // vertices as the polygon has.
            if (vc < static_cast<uint64_t>(polyVertCount[p]) || vb + vc > ndv || tb + tc > ndt) {
                err << "detail mesh " << p << " is out of range";
                return err.str();
            }
            // Triangle corners count from the mesh's own base: with vb = 10 and vc = 5, corner 4
            // is detail vertex 14 and corner 5 is rejected. The fourth byte holds edge flags, not
            // an index, so it is not compared.
            for (uint64_t t = tb; t < tb + tc; ++t)
                for (int k = 0; k < 3; ++k)
                    if (detailTris[t * 4 + k] >= vc) {
                        err << "detail triangle " << t << " names vertex " << int(detailTris[t * 4 + k]) << " of "
                            << vc;
                        return err.str();
                    }
        }
    } else if (!detailVerts.empty() || !detailTris.empty()) {
        return "detail vertices or triangles without detail meshes";
    }
    if (areas.size() != np) return "areas size does not match the polygon count";
    // Area ids have 6 bits in Recast and Detour, which makes 63 the largest.
    for (uint8_t a : areas)
        if (a > 63) {
            err << "area " << int(a) << " is above 63";
            return err.str();
        }
    return {};
}

// Writes the fields as they are, without calling Validate; a set that breaks its rules is turned
// down when Load reads it.
bool NavMeshData::Save(const std::string& path) const {
    FileHeader h{};
    h.magic = kMagic;
    h.version = kVersion;
    h.cellSize = cellSize;
    h.cellHeight = cellHeight;
    h.agentRadius = agentRadius;
    h.agentHeight = agentHeight;
    h.agentClimb = agentClimb;
    for (int i = 0; i < 3; ++i) {
        h.bmin[i] = bmin[i];
        h.bmax[i] = bmax[i];
    }
    h.vertsPerPoly = vertsPerPoly;
    h.nVerts = static_cast<uint32_t>(verts.size());
    h.nPolys = static_cast<uint32_t>(polys.size());
    h.nAreas = static_cast<uint32_t>(areas.size());
    h.nDetailMeshes = static_cast<uint32_t>(detailMeshes.size());
    h.nDetailVerts = static_cast<uint32_t>(detailVerts.size());
    h.nDetailTris = static_cast<uint32_t>(detailTris.size());
    h.sourceHash = sourceHash;
    std::string out(reinterpret_cast<const char*>(&h), sizeof h);
    // Load takes the arrays in exactly this order. Nothing in the file marks where one ends, so a
    // swap here alone would shift all that follows.
    Append(out, verts);
    Append(out, polys);
    Append(out, areas);
    Append(out, detailMeshes);
    Append(out, detailVerts);
    Append(out, detailTris);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // One test covers both a file that did not open and a write that failed, since either leaves
    // the stream in a failed state.
    if (!f) {
        Log::Error("nav mesh file " + path + ": cannot be written");
        return false;
    }
    return true;
}

std::shared_ptr<NavMeshData> NavMeshData::Load(const std::string& path) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<NavMeshData> {
        Log::Error("nav mesh file " + path + ": " + why);
        return nullptr;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot be opened");
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Must come before the header copy, which reads sizeof(FileHeader) bytes whatever the file's
    // length.
    if (bytes.size() < sizeof(FileHeader)) return fail("too short for a header");
    FileHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMagic) return fail("bad magic (not a nav mesh file)");
    if (h.version != kVersion)
        return fail("version " + std::to_string(h.version) + " is not " + std::to_string(kVersion));
    // Each count times its element size, in 64 bits so that large counts cannot wrap. One triangle
    // with 6 slots per polygon and no detail needs 88 + 9*2 + 12*2 + 1 = 131 bytes. The match must
    // be exact, so extra bytes at the end are refused too, and the Take calls below stay inside
    // the buffer.
    const uint64_t need = sizeof h + uint64_t(h.nVerts) * 2 + uint64_t(h.nPolys) * 2 + h.nAreas +
                          uint64_t(h.nDetailMeshes) * 4 + uint64_t(h.nDetailVerts) * 4 + h.nDetailTris;
    if (need != bytes.size())
        return fail("size " + std::to_string(bytes.size()) + " does not match the " + std::to_string(need) +
                    " bytes its header announces");
    auto d = std::make_shared<NavMeshData>();
    d->cellSize = h.cellSize;
    d->cellHeight = h.cellHeight;
    d->agentRadius = h.agentRadius;
    d->agentHeight = h.agentHeight;
    d->agentClimb = h.agentClimb;
    d->bmin = {h.bmin[0], h.bmin[1], h.bmin[2]};
    d->bmax = {h.bmax[0], h.bmax[1], h.bmax[2]};
    d->vertsPerPoly = h.vertsPerPoly;
    d->sourceHash = h.sourceHash;
    const char* p = bytes.data() + sizeof h;
    Take(p, d->verts, h.nVerts);
    Take(p, d->polys, h.nPolys);
    Take(p, d->areas, h.nAreas);
    Take(p, d->detailMeshes, h.nDetailMeshes);
    Take(p, d->detailVerts, h.nDetailVerts);
    Take(p, d->detailTris, h.nDetailTris);
    // Matching sizes say nothing about the contents; indices, bounds and areas are checked here
    // before the caller gets the data.
    if (std::string why = d->Validate(); !why.empty()) return fail(why);
    return d;
}

// Baked files store this value, so changing the fields, their order or their types here makes
// existing files count as out of date. The order of the sources matters as well.
uint64_t NavMeshSourceHash(const NavMeshBuildSettings& s, const std::vector<NavMeshBuildSource>& sources) {
    Fnv f;
    for (float v :
         {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minRegionArea})
        f.Value(v);
    for (const NavMeshBuildSource& src : sources) {
        // Hashing the lengths keeps the split between lists and sources part of the result, so the
        // same bytes divided differently do not feed the hash the same input.
        f.Value(src.vertices.size());
        for (const Vector3& v : src.vertices) {
            f.Value(v.x);
            f.Value(v.y);
            f.Value(v.z);
        }
        f.Value(src.indices.size());
        if (!src.indices.empty()) f.Bytes(src.indices.data(), src.indices.size() * sizeof(int));
        f.Value(src.area);
    }
    return f.h;
}

namespace {

// Checks every source and returns why it cannot be baked, or "" with the bounds of all vertices.
std::string SourceBounds(const std::vector<NavMeshBuildSource>& sources, Vector3& bmin, Vector3& bmax) {
    // The bounds start inverted so that the first vertex replaces both. They mean something only
    // when the result is empty; vertices that no triangle uses still widen them.
    bool any = false;
    bmin = Vector3{std::numeric_limits<float>::max()};
    bmax = Vector3{-std::numeric_limits<float>::max()};
    for (size_t i = 0; i < sources.size(); ++i) {
        const auto& src = sources[i];
        if (src.indices.size() % 3 != 0) return "source " + std::to_string(i) + " has a partial triangle";
        // Recast indexes the vertex array without checking, so each index is verified before the
        // bake passes it on.
        for (int idx : src.indices)
            if (idx < 0 || static_cast<size_t>(idx) >= src.vertices.size())
                return "source " + std::to_string(i) + " names vertex " + std::to_string(idx) + " of " +
                       std::to_string(src.vertices.size());
        for (const Vector3& v : src.vertices) {
            if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z))
                return "source " + std::to_string(i) + " has a vertex that is not finite";
            bmin = glm::min(bmin, v);
            bmax = glm::max(bmax, v);
            any = true;
        }
    }
    return any ? "" : "no geometry";
}

// Converts metres to voxels, rounding against the agent: height and radius up, climb down. With
// the default settings, 2.0 / 0.1 gives 20 voxels of height, 0.4 / 0.1 gives 4 of climb, and 0.5 /
// 0.166 = 3.01 becomes 4 of radius.
rcConfig MakeRecastConfig(const NavMeshBuildSettings& s, const Vector3& bmin, const Vector3& bmax) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells, hence the division by the area of one cell: 2 / (0.166 *
    // 0.166) = 72.6, cut to 72.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    // Here width counts cells along x and height counts cells along z; neither is vertical.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Copies the used part of Recast's arrays, so the result does not depend on the Recast objects,
// which are freed when the bake returns. Agent sizes come from the settings because rcPolyMesh
// does not hold them. The caller sets sourceHash.
std::shared_ptr<NavMeshData> CopyMesh(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                                      const NavMeshBuildSettings& s) {
    auto d = std::make_shared<NavMeshData>();
    d->cellSize = pmesh.cs;
    d->cellHeight = pmesh.ch;
    d->agentRadius = s.agentRadius;
    d->agentHeight = s.agentHeight;
    d->agentClimb = s.agentClimb;
    d->bmin = {pmesh.bmin[0], pmesh.bmin[1], pmesh.bmin[2]};
    d->bmax = {pmesh.bmax[0], pmesh.bmax[1], pmesh.bmax[2]};
    d->vertsPerPoly = pmesh.nvp;
    d->verts.assign(pmesh.verts, pmesh.verts + pmesh.nverts * 3);
    d->polys.assign(pmesh.polys, pmesh.polys + pmesh.npolys * 2 * pmesh.nvp);
    d->areas.assign(pmesh.areas, pmesh.areas + pmesh.npolys);
    d->detailMeshes.assign(dmesh.meshes, dmesh.meshes + dmesh.nmeshes * 4);
    d->detailVerts.assign(dmesh.verts, dmesh.verts + dmesh.nverts * 3);
    d->detailTris.assign(dmesh.tris, dmesh.tris + dmesh.ntris * 4);
    return d;
}

}  // namespace

std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& s,
                                              const std::vector<NavMeshBuildSource>& sources, const std::string& what) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<NavMeshData> {
        Log::Error(what + ": nav mesh bake failed: " + why);
        return nullptr;
    };
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0)
        return fail("cellSize, cellHeight and agentHeight must be positive");

    Vector3 bmin, bmax;
    if (std::string why = SourceBounds(sources, bmin, bmax); !why.empty()) return fail(why);
    // Headroom above the highest surface so agents standing on it fit.
    bmax.y += s.agentHeight;

    // Has to follow the headroom step, since the config takes its own copy of bmax.
    const rcConfig cfg = MakeRecastConfig(s, bmin, bmax);
    // Recast keeps vertex coordinates in 16 bits of voxels.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 0xfffe || cfg.height > 0xfffe ||
        (bmax.y - bmin.y) / s.cellHeight > 0xfffe)
        return fail("the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " voxels, beyond 65534; raise cellSize/cellHeight");

    // false turns off Recast's logging and timers; failures show only through the return values
    // tested below.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the height field");
    for (const auto& src : sources) {
        const int nt = static_cast<int>(src.indices.size() / 3);
        // Also protects the vertices[0] access: with at least one triangle, SourceBounds has
        // matched an index to a vertex, so the list is not empty.
        if (nt == 0) continue;
        // Triangles start as not walkable, and only those within the slope limit of a Walkable
        // source are marked. The others are still rasterised, so they remain as obstacles.
        std::vector<unsigned char> areas(nt, RC_NULL_AREA);
        const float* verts = &src.vertices[0].x;
        const int nv = static_cast<int>(src.vertices.size());
        if (src.area == NavArea::Walkable)
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, src.indices.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, nv, src.indices.data(), areas.data(), nt, *hf, cfg.walkableClimb))
            return fail("rasterising failed");
    }
    // This filter can make spans walkable again, so it runs before the ledge filter; the other way
    // round it could undo the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compacting the height field failed");
    // The later steps read only the compact form, so the full height field is released now to
    // lower peak memory.
    hf.reset();
    // Shrinks the walkable area by the agent radius so that paths can treat the agent as a point.
    // It must precede the regions, which are built from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius failed");
    // Regions grow from the distance field, so that has to be built first. The 0 is the border
    // size: the whole bake is a single tile.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions failed");
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("building contours failed");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("building polygons failed");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Takes chf as well as the polygons, because surface heights are sampled from it; chf must
    // live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh failed");
    // Recast's detail step reports success for a mesh without polygons, so an empty result needs
    // its own test.
    if (pmesh->npolys == 0) return fail("no walkable surface");
    if (pmesh->nverts > static_cast<int>(kMaxVertices)) return fail("too many vertices; raise cellSize");

    auto d = CopyMesh(*pmesh, *dmesh, s);
    // Hashes the same arguments the bake used, so the same settings and sources give this value
    // again when a file is compared later.
    d->sourceHash = NavMeshSourceHash(s, sources);
    if (std::string why = d->Validate(); !why.empty()) return fail(why);
    return d;
}

}  // namespace cordon
