// Each level button of the shipped level map starts its own mission, with
// the level number the mission reads.

#include "game/mission/LevelManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {
namespace {

class LevelMapPlayTest : public cordon::test::SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LevelMapPlayTest, ItsPlayButtonLoadsItsMission) {
    const int level = GetParam();
    // Bought after the level before it was completed.
    if (level > 1) {
        prefs().SetInt(keys::LevelCompleted(level - 1), 1);
        prefs().SetInt(keys::LevelPurchased(level), 1);
    }
    ASSERT_TRUE(LoadSceneByName("LevelMap"));
    Step();
    // A panel opened for another level first must not leave its button behind.
    Click("Canvas/Level" + std::to_string(level == 5 ? 1 : 5));
    Click("Canvas/LevelPanel/CloseButton");
    Click("Canvas/Level" + std::to_string(level));
    const std::string mine = level == 1 ? "PlayButton" : "PlayButton" + std::to_string(level);
    for (const char* b : {"PlayButton", "PlayButton2", "PlayButton3", "PlayButton4", "PlayButton5"})
        EXPECT_EQ(Active(std::string("Canvas/LevelPanel/") + b), b == mine) << b;
    Click("Canvas/LevelPanel/" + mine);
    StepSeconds(3);
    ASSERT_EQ(world().System<SceneManager>().ActiveSceneName(), "Mission0" + std::to_string(level));
    EXPECT_EQ(prefs().GetInt(keys::kSelectedLevel, 0), level);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevel, level);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMapPlayTest, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace cordon::game::test
