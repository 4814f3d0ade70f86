// Where the water jet goes: the centre line the window draws as the stream
// and where a player sees it land, against the ballistic sums.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/vehicle/WaterJetPath.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game {
namespace {

class WaterJetPathTest : public test::SceneFixture {
protected:
    // A jet at `height` pitched `pitch` degrees down (negative: up), 20 m/s,
    // half gravity, living `lifetime` seconds.
    const ParticleSystem& Jet(float height, float pitch, float lifetime) {
        const std::string scene = R"({"objects": [{"name": "Jet", "transform": {"position": [0, )" +
                                  std::to_string(height) + R"(, 0], "rotation": [)" + std::to_string(pitch) +
                                  R"(, 0, 0]}, "components": [{"type": "ParticleSystem", "fields": {"startSpeed": 20,
                                  "gravityModifier": 0.5, "startLifetime": )" +
                                  std::to_string(lifetime) + "}}]}]}";
        EXPECT_TRUE(LoadSceneText(scene));
        return *Obj("Jet")->GetComponent<ParticleSystem>();
    }
};

TEST_F(WaterJetPathTest, FallsToTheGroundOrDiesOutInTheAir) {
    const float g = 9.81f * 0.5f;
    struct Case {
        const char* what;
        float height, pitch, lifetime;
        float landZ, landY;
    };
    const float level = 20 * std::sqrt(2 * 4 / g);  // level from 4 m: t = sqrt(2h / g)
    const Case cases[] = {
        {"level, lands", 4, 0, 5, level, 0},
        {"level, dies out first", 4, 0, 0.5f, 10, 4 - 0.5f * g * 0.25f},
        {"pitched up, comes down further", 4, -30, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParticleSystem& jet = Jet(c.height, c.pitch, c.lifetime);
        const std::vector<Vector3> path = WaterJetPath(jet, 0, 8);
        ASSERT_EQ(path.size(), 9u);
        EXPECT_NEAR(path.front().y, c.height, 1e-4f);
        EXPECT_NEAR(path.back().y, c.landY, 1e-3f);
        if (c.landZ > 0)
            EXPECT_NEAR(path.back().z, c.landZ, 1e-2f);
        else
            EXPECT_GT(path.back().z, level);
        EXPECT_EQ(WaterJetLanding(jet), path.back());
        for (size_t i = 1; i < path.size(); ++i) EXPECT_GT(path[i].z, path[i - 1].z) << "the stream goes forward";
    }
}

}  // namespace
}  // namespace cordon::game
