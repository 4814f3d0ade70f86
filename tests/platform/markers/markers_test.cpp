// Waypoint markers: the optional manager, binding, and projection state.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/markers/WaypointMarkers.h"

namespace cordon {
namespace {

// Takes one marker from no manager, to a manager without a camera, to a full projection, and back
// again as the target and manager are destroyed. The results are read after a Step because that is
// when they are brought up to date.
TEST(Markers, BoundMarkerFollowsItsTargetThroughTheReferenceCamera) {
    World world;
    GameObject* cam = world.CreateObject("HudCamera");
    GameObject* target = world.CreateObject("Activist");
    target->transform().SetPosition({0, 0, 10});
    auto* marker = world.CreateObject("Marker")->AddComponent<WaypointMarker>();
    marker->Bind(&target->transform());

    // No manager in the scene: markers stay hidden and nothing breaks.
    EXPECT_EQ(WaypointMarkerManager::Instance(), nullptr);
    world.Step(0.02f);
    EXPECT_FALSE(marker->onScreen);

    GameObject* mgrObj = world.CreateObject("Waypoints");
    auto* mgr = mgrObj->AddComponent<WaypointMarkerManager>();
    ASSERT_EQ(WaypointMarkerManager::Instance(), mgr);
    // At 90 degrees the view reaches as far up as it reaches ahead, so a target 10 ahead and 10 up
    // lands at 540 + 540 * 10 / 10 = 1080.
    mgr->fieldOfView = 90;
    world.Step(0.02f);
    EXPECT_FALSE(marker->onScreen);  // no reference camera yet

    mgr->SetReferenceTransform(&cam->transform());
    world.Step(0.02f);
    EXPECT_TRUE(marker->onScreen);
    // Straight ahead is the middle of a 1920 x 1080 screen, with y counted upward from the bottom.
    EXPECT_NEAR(marker->screenPosition.x, 960, 1e-3f);
    EXPECT_NEAR(marker->screenPosition.y, 540, 1e-3f);

    target->transform().SetPosition({0, 10, 10});  // top edge at 90 degrees
    world.Step(0.02f);
    EXPECT_NEAR(marker->screenPosition.y, 1080, 1e-2f);
    target->transform().SetPosition({0, 0, -10});  // behind the camera
    world.Step(0.02f);
    EXPECT_FALSE(marker->onScreen);

    // Back in front of the camera, so only the visible flag can be hiding the marker.
    target->transform().SetPosition({0, 0, 10});
    marker->visible = false;
    world.Step(0.02f);
    EXPECT_FALSE(marker->onScreen);
    marker->visible = true;

    world.Destroy(target);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(marker->Target(), nullptr);
    EXPECT_FALSE(marker->onScreen);

    world.Destroy(mgrObj);
    world.Step(0.02f);
    EXPECT_EQ(WaypointMarkerManager::Instance(), nullptr);
}

}  // namespace
}  // namespace cordon
