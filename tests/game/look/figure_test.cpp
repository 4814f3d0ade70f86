/*
 * Loads a shipped mission and checks that an activist's figure follows the state flags on its
 * EnemyAI. For each row the test writes the flags, steps one frame so the look can react, and
 * reads the pose back from local rotations and the cuffs' active state.
 */
#include <gtest/gtest.h>

#include "game/activists/EnemyAI.h"
#include "game/look/ActivistFigureLook.h"
#include "platform/core/GameObject.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game {
namespace {

class FigureLookTest : public test::SceneFixture {};

// The shipped activist's figure, posed from each state the activist can be in.
TEST_F(FigureLookTest, TheShippedActivistShowsItsState) {
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    Step();
    auto looks = world().FindObjectsOfType<ActivistFigureLook>();
    ASSERT_FALSE(looks.empty());
    ActivistFigureLook* look = looks.front();
    EnemyAI* ai = look->activist.Get();
    ASSERT_NE(ai, nullptr);
    GameObject* left = look->leftShoulder.Get();
    GameObject* figure = look->figure.Get();
    GameObject* cuffs = look->cuffs.Get();
    ASSERT_TRUE(left && figure && cuffs);

    // Where the left hand points, and whether the figure stands.
    auto hand = [&] { return left->transform().localRotation() * Vector3(0, -1, 0); };
    // The figure's up axis may lean about 25 degrees (cosine 0.9) before it stops counting as
    // standing.
    auto standing = [&] { return (figure->transform().localRotation() * Vector3(0, 1, 0)).y > 0.9f; };

    struct Case {
        const char* state;
        bool surrendered, cuffed, dead;
        float handUp;  // sign of the hand's height
        bool backwards, stands, cuffsShown;
    };
    // Later rows keep the earlier flags set, which tests precedence: cuffing brings raised hands
    // down behind the back, and death lays the figure flat and hides the cuffs.
    const Case cases[] = {
        {"free", false, false, false, -1, false, true, false},
        {"surrendered", true, false, false, 1, false, true, false},
        {"cuffed", true, true, false, -1, true, true, true},
        {"dead", true, true, true, -1, false, false, false},
    };
    for (const Case& c : cases) {
        // The same activist is reused, so all three flags are written on every pass.
        ai->SurrenderActive = c.surrendered;
        ai->DetentionActive = c.cuffed;
        ai->DeathActive = c.dead;
        Step();
        SCOPED_TRACE(c.state);
        EXPECT_EQ(hand().y > 0, c.handUp > 0);
        EXPECT_EQ(hand().z < -0.2f, c.backwards);
        EXPECT_EQ(standing(), c.stands);
        EXPECT_EQ(cuffs->activeSelf(), c.cuffsShown);
    }
}

}  // namespace
}  // namespace cordon::game
