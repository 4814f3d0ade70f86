// The version-1 vehicle, officer and scenery kits under data/templates: they
// load cleanly, and a kit put in a scene works through its own bindings.

#include "game/v1/gameplay/PlayerDamageReceiverManager.h"
#include "game/v1/gameplay/rcvSirenManager.h"
#include "game/v1/gameplay/V1Scenery.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "platform/ui/Text.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

// Loads the ready-made kits from the data folder, clicks their own buttons by path, and checks
// that the parts respond. Broken bindings show up in two ways: as validator entries, and as log
// messages that the tests search for after running frames. The fixture registers the marker
// material in its constructor, before a test loads a kit.
class KitTest : public V1PanelFixture {
protected:
    // The boot registers the stations' shared marker material.
    KitTest() { world().System<RenderSystem>().AddMaterial("V1StationMarker"); }
};

TEST_F(KitTest, KitTemplatesValidate) {
    // The validator covers the whole data folder, but only entries under templates/V1 count here.
    // ADD_FAILURE does not stop the loop, so a single run lists them all.
    for (const std::string& e : ValidateDataFolder(DataDirectory()))
        if (e.find("templates/V1") != std::string::npos) ADD_FAILURE() << e;
}

TEST_F(KitTest, WaterCannonKitRunsThroughItsButtons) {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"template": "V1WaterCannonKit", "name": "Kit"}]})"));
    Step();
    auto* tank = rcvTomaItemsControls::Instance();
    ASSERT_NE(tank, nullptr);
    Click("Kit/Hud/WaterOpen");
    Step();
    EXPECT_TRUE(tank->waterContactControlObjectActive_bool);
    EXPECT_TRUE(Active("Kit/Hud/WaterClose"));
    EXPECT_EQ(Get<ui::Text>("Kit/Hud/WaterText")->text, "500/500LT");

    Click("Kit/Hud/Anons2");
    EXPECT_TRUE(Get<AudioSource>("Kit/Sirens/Anons2")->isPlaying());
    // False means the announcement lock is running, which shows that the click reached the siren
    // panel and not just the audio source.
    EXPECT_FALSE(Get<rcvSirenManager>("Kit")->anonsControl_bool);
    Click("Kit/Hud/WaterClose");
    Step();
    EXPECT_FALSE(tank->rcv_WaterTankControls_bool);
    // The log is searched last, so that messages caused by the clicks are covered as well as those
    // from loading.
    for (const auto& line : log().Lines()) {
        EXPECT_EQ(line.find("is not set"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
}

TEST_F(KitTest, OfficerAndSceneryKitsHaveEveryReference) {
    // The officer kit's camera reference is supplied by an override that points at the LookRig
    // object in this scene. Without a name of its own, a kit goes by its template name, as the
    // path to the health text shows.
    ASSERT_TRUE(LoadSceneText(
        R"({"objects": [{"template": "V1OfficerKit", "overrides": {".": {"ThirdPersonInput": {"cineCam": "LookRig"}}}},
                       {"name": "LookRig", "components": [{"type": "FreeLookCamera"}]},
                       {"template": "V1SceneryKit"}, {"template": "V1VehicleLightsKit"}]})"));
    Step(3);
    EXPECT_EQ(Get<ui::Text>("V1OfficerKit/Hud/HealthText")->text, "100/100");
    EXPECT_NE(VehiclePersonalizedSettingsView::Instance(), nullptr);
    for (const auto& line : log().Lines()) {
        EXPECT_EQ(line.find("is not set"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        // This wording comes from the plate view when its list of text slots is too short.
        EXPECT_EQ(line.find("needs 8"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace cordon::game::test
