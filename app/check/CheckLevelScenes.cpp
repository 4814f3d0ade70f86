// Mission scenes written from data/levels/ must match what their files make now.
#include "app/check/DataCheck.h"

#include "game/levels/LevelScenes.h"

namespace cordon::check {

void CheckLevelScenes(const DataSet& data, Report& report) {
    for (auto& e : game::CheckLevelScenes(data.dir)) report.Error(std::move(e));
}

}  // namespace cordon::check
