// The version-1 scenes under data/ load with this module's components.
#include <gtest/gtest.h>

#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

// Loads the shipped scene data instead of scene text written in the test.
class V1DataTest : public test::V1Fixture {};

TEST_F(V1DataTest, ScenesLoadAndStart) {
    for (const char* scene : {"V1Splash", "V1MainMenu", "V1LevelLoader"}) {
        ASSERT_TRUE(LoadSceneByName(scene)) << scene;
        // Runs a few frames so that components start and update.
        Step(3);
    }
}

TEST_F(V1DataTest, ValidatorFindsNothingInTheVersion1Scenes) {
    // The validator covers the whole folder; only messages naming a version-1 scene fail the test.
    for (const std::string& e : ValidateDataFolder(DataDirectory()))
        EXPECT_EQ(e.find("scenes/V1"), std::string::npos) << e;
}

}  // namespace
}  // namespace cordon::game
