// Baked navigation meshes must match the maps they were baked from.
#include "app/check/DataCheck.h"

#include "game/boot/NavBake.h"

namespace cordon::check {

void CheckNavMeshes(const DataSet& data, Report& report) {
    for (auto& e : game::CheckNavMeshes(data.dir)) report.Error(std::move(e));
}

}  // namespace cordon::check
