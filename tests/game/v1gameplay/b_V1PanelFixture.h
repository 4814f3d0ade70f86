#pragma once
// Scene fixture for the version-1 vehicle panels, officer and scenery tests:
// registers the version-1 gameplay and vehicle components and gives the
// shorthands those tests share.

#include <string>

#include "game/v1/gameplay/V1GameplayModule.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {

class V1PanelFixture : public cordon::test::SceneFixture {
protected:
    V1PanelFixture() {
        RegisterV1GameplayComponents(ComponentRegistry::Global());
        RegisterGameVehicleComponents(ComponentRegistry::Global());
        // One fixed step per frame keeps per-step rules countable.
        SetFrameTime(0.02f);
    }

    void MoveTo(std::string_view path, Vector3 p) { Obj(path)->transform().SetPosition(p); }
};

}  // namespace cordon::game::test
