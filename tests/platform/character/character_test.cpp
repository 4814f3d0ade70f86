// Third-person character: walking, turning, jumping, walls and crouching on a
// physics floor.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cordon {
namespace {

// Seconds per step, so StepSeconds(0.5f, kDt) covers 25 steps.
constexpr float kDt = 0.02f;

// What the user-control script does: one Move per physics step.
class Driver : public Component {
    CORDON_COMPONENT(Driver)
public:
    ThirdPersonCharacter* character = nullptr;
    // Held until a test changes it, like a stick kept in one position.
    Vector3 move{0};
    bool crouch = false, jumpOnce = false;
    void FixedUpdate() override {
        character->Move(move, crouch, jumpOnce);
        // Cleared after one Move, so a single request cannot make the character jump again when it
        // lands.
        jumpOnce = false;
    }
};

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        GameObject* floor = world.CreateObject("Floor");
        // The floor is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
        // The body, capsule and animator go on before the character that works with them. The
        // driver gets its pointer before any step runs, because its FixedUpdate uses it unchecked.
        world.BeginBatch();
        officer = world.CreateObject("Officer");
        officer->AddComponent<Rigidbody>();
        capsule = officer->AddComponent<CapsuleCollider>();
        // Half the height, which puts the capsule's bottom at the object's origin. Pos().y is
        // therefore the height of the feet, near 0 when standing.
        capsule->center = {0, 0.9f, 0};
        capsule->height = 1.8f;
        capsule->radius = 0.3f;
        animator = officer->AddComponent<Animator>();
        character = officer->AddComponent<ThirdPersonCharacter>();
        driver = officer->AddComponent<Driver>();
        driver->character = character;
        world.EndBatch();
        world.StepSeconds(0.5f, kDt);  // settle on the floor
    }
    // `at` is the centre and `size` the full edge lengths: {0, 1, 3} with {4, 2, 1} spans y from 0
    // to 2 and z from 2.5 to 3.5.
    void AddBox(const Vector3& at, const Vector3& size) {
        GameObject* o = world.CreateObject("Box");
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
    }
    Vector3 Pos() const { return officer->transform().position(); }

    World world;
    GameObject* officer;
    CapsuleCollider* capsule;
    Animator* animator;
    ThirdPersonCharacter* character;
    Driver* driver;
};

TEST_F(CharacterTest, WalksForwardAndTurnsTowardTheMove) {
    EXPECT_TRUE(character->isGrounded());
    EXPECT_NEAR(Pos().y, 0, 0.06f);
    driver->move = {0, 0, 1};
    world.StepSeconds(2, kDt);
    // Two seconds at full speed; the slack takes up the time needed to get going.
    EXPECT_NEAR(Pos().z, 2 * character->moveSpeed, 0.3f);
    EXPECT_NEAR(Pos().x, 0, 0.01f);
    EXPECT_NEAR(Pos().y, 0, 0.06f);
    EXPECT_NEAR(animator->GetFloat("Forward"), 1, 0.01f);
    EXPECT_TRUE(animator->GetBool("OnGround"));

    // A move to the right: it turns on the spot first, then walks along +X.
    driver->move = {1, 0, 0};
    world.StepSeconds(2, kDt);
    // A yaw of 0 faces +Z, so 90 faces +X.
    EXPECT_NEAR(officer->transform().eulerAngles().y, 90, 1);
    EXPECT_GT(Pos().x, 5);
    EXPECT_NEAR(animator->GetFloat("Turn"), 0, 0.05f);

    driver->move = {0, 0, 0};
    world.StepSeconds(0.5f, kDt);
    // Taken after half a second without input, so the check below measures drift at rest and not
    // the slowing down.
    const Vector3 rest = Pos();
    world.StepSeconds(0.5f, kDt);
    EXPECT_NEAR(math::Distance(Pos(), rest), 0, 0.01f);
    EXPECT_NEAR(character->animatorParams().forward, 0, 0.01f);
}

TEST_F(CharacterTest, JumpsAndLands) {
    driver->move = {0, 0, 0.5f};
    driver->jumpOnce = true;
    float peak = 0;
    bool leftGround = false, fell = false;
    // 100 steps are 2 s. A take-off at 6 m/s under 19.62 m/s^2 lands after 2 * 6 / 19.62 = 0.61 s,
    // so the loop sees the whole jump and ends on the ground.
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
        peak = std::max(peak, Pos().y);
        if (!character->isGrounded()) {
            leftGround = true;
            EXPECT_FALSE(animator->GetBool("OnGround"));
            if (animator->GetFloat("Jump") < -1) fell = true;
        }
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(fell);
    // v^2 / 2g with twice the gravity: 6^2 / (2 * 19.62) = 0.92 m.
    EXPECT_NEAR(peak, 0.92f, 0.15f);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_TRUE(animator->GetBool("OnGround"));
    EXPECT_NEAR(Pos().y, 0, 0.06f);
    EXPECT_GT(Pos().z, 1.5f);  // it kept walking through the jump

    // No jump while crouching.
    driver->crouch = true;
    driver->jumpOnce = true;
    world.StepSeconds(0.3f, kDt);
    // A jump would be near its peak after 0.3 s, so even a weak one would show here.
    EXPECT_LT(Pos().y, 0.06f);
}

TEST_F(CharacterTest, WallBlocksTheWay) {
    AddBox({0, 1, 3}, {4, 2, 1});  // its near face at z = 2.5
    driver->move = {0, 0, 1};
    world.StepSeconds(3, kDt);
    // The centre stops one radius short of the face, at 2.5 - 0.3 = 2.2; the two checks accept 2.1
    // to 2.25.
    EXPECT_LT(Pos().z, 2.5f - capsule->radius + 0.05f);
    EXPECT_GT(Pos().z, 2.5f - capsule->radius - 0.1f);
    EXPECT_NEAR(Pos().x, 0, 0.05f);
}

TEST_F(CharacterTest, CrouchShrinksTheCapsuleAndStaysDownUnderALowCeiling) {
    driver->crouch = true;
    world.Step(kDt);
    EXPECT_TRUE(character->isCrouching());
    EXPECT_NEAR(capsule->height, 0.9f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("Crouch"));

    // Its underside is at 1.6 - 0.1 = 1.5 m, above the crouched 0.9 m and below the standing 1.8
    // m. It is added after the crouch, so it never overlaps a standing capsule.
    AddBox({0, 1.6f, 0}, {2, 0.2f, 2});  // a ceiling at 1.5 m overhead
    driver->crouch = false;
    world.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(character->isCrouching());
    EXPECT_NEAR(capsule->height, 0.9f, 1e-4f);

    // Crawl out from under it, then stand.
    driver->move = {0, 0, 1};
    // The ceiling ends at z = 1. Crouch was released earlier, so the character stands up by itself
    // once there is room, with no new input.
    world.StepSeconds(1.5f, kDt);
    EXPECT_FALSE(character->isCrouching());
    EXPECT_NEAR(capsule->height, 1.8f, 1e-4f);
}

TEST(CharacterSetup, MissingBodyIsReportedAndMoveDoesNothing) {
    World world;
    LogCapture log;
    GameObject* o = world.CreateObject("Lonely");
    auto* c = o->AddComponent<ThirdPersonCharacter>();
    // No step has run yet, so the report must come from adding the component.
    EXPECT_TRUE(log.Contains("ThirdPersonCharacter on 'Lonely'"));
    c->Move({0, 0, 1}, false, true);
    EXPECT_EQ(o->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace cordon
