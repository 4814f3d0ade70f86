/*
 * Checks the contrast formula on its own, then the UI check on whole scenes. A scene goes in as
 * inline JSON or by name, runs for one frame, and the check reads the started world and returns
 * its problems as strings with an object path in front. The inline tests match parts of those
 * strings and their number, so both a missed problem and an extra one fail. The last suite runs
 * the same check once for each scene named in the project settings and accepts no problem at all.
 */
#include <gtest/gtest.h>

#include "game/look/UiLook.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/ProjectSettings.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::look {
namespace {

class UiLookTest : public test::SceneFixture {
protected:
    // The frame between load and check matters: the check reads the live world, not the JSON. A
    // scene that fails to load is recorded as a failure, but the check still runs.
    std::vector<std::string> CheckScene(std::string_view json) {
        EXPECT_TRUE(LoadSceneText(json));
        Step();
        return check.Check(world(), "Test");
    }
    UiLookCheck check{DataDirectory() / "images"};
};

TEST(ContrastTest, RatiosFollowRelativeLuminance) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
    // there is; equal colours below give 1, the smallest.
    EXPECT_NEAR(ContrastRatio(Color::White(), Color{0, 0, 0, 1}), 21.0, 1e-6);
    EXPECT_NEAR(ContrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color{0.5f, 0.5f, 0.5f, 1}), 1.0, 1e-6);
    // #767676 on white is the usual smallest grey that passes 4.5:1.
    EXPECT_GT(ContrastRatio(Color{0x76 / 255.f, 0x76 / 255.f, 0x76 / 255.f, 1}, Color::White()), 4.5);
    EXPECT_LT(ContrastRatio(Color{0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f, 1}, Color::White()), 4.55);
}

// A label on its button, a caption on an earlier sibling panel, a text on a
// translucent strip over the background, a missing sprite, and a text that
// has no rectangle to be drawn in.
TEST_F(UiLookTest, FindsUnreadableTextsAndMissingPictures) {
    const auto problems = CheckScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "White", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
                                         {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "GO"}}]}]},
        {"name": "Dark", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [300, 0], "sizeDelta": [200, 80]}},
                                        {"type": "Image", "fields": {"sprite": "button", "color": [0.1, 0.3, 0.6, 1]}}]},
        {"name": "OnDark", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [300, 0]}},
                                          {"type": "Text", "fields": {"text": "OK"}}]},
        {"name": "Strip", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [200, 80]}},
                                         {"type": "Image", "fields": {"color": [1, 1, 1, 0.2]}}],
         "children": [{"name": "Grey", "components": [{"type": "RectTransform"},
                      {"type": "Text", "fields": {"text": "dim", "color": [0.55, 0.6, 0.7, 1]}}]}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "no_such_picture"}}]},
        {"name": "Loose", "components": [{"type": "Text", "fields": {"text": "nowhere", "color": [0, 0, 0, 1]}}]}
      ]}]})");
    // Matching a part of the string lets an expectation leave out what it does not fix, such as
    // the blended background and ratio of Grey.
    auto has = [&](std::string_view what) {
        for (const auto& p : problems)
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    // Neither the image nor the text sets a colour, and both come out as white.
    EXPECT_TRUE(has("Canvas/White/Label: text #FFFFFF on #FFFFFF has contrast 1.00:1"));
    // OnDark is no child of Dark; it only shares its position, x 300, and comes later in the
    // canvas.
    EXPECT_FALSE(has("OnDark"));
    // The text colour in bytes: 0.55 * 255 = 140 (8C), 0.6 * 255 = 153 (99), 0.7 * 255 = 178.5,
    // rounded up to 179 (B3).
    EXPECT_TRUE(has("Canvas/Strip/Grey: text #8C99B3 on"));
    EXPECT_TRUE(has("Canvas/Icon: Image.sprite: sprite 'no_such_picture' has no picture"));
    EXPECT_TRUE(has("Canvas/Loose: Text has no RectTransform, so it is not drawn"));
    // One problem each for Label, Grey, Icon and Loose, so none is reported twice.
    EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
}

TEST_F(UiLookTest, TextsOverTheWorldNeedAPanel) {
    const auto problems = CheckScene(R"({"objects": [
      {"name": "Ground", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bare", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "3/5"}}]}]}]})");
    // An assertion, not an expectation, because the next line indexes the first element.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Canvas/Bare: text over the 3D view"), std::string::npos);
}

// Called while the tests are being registered, before a fixture exists, so it reads the settings
// file itself.
std::vector<std::string> ShippedScenes() {
    ProjectSettings settings;
    std::vector<std::string> errors;
    LoadProjectSettings(DataDirectory() / "project.json", settings, errors);
    return settings.scenes;
}

class ShippedSceneLookTest : public UiLookTest, public ::testing::WithParamInterface<std::string> {};

// Every shipped scene, as it stands when it has started.
TEST_P(ShippedSceneLookTest, IsReadable) {
    ASSERT_TRUE(LoadSceneByName(GetParam()));
    Step();
    // Each problem becomes a failure of its own, so one run lists everything wrong with a scene.
    for (const std::string& p : check.Check(world(), GetParam())) ADD_FAILURE() << p;
}

// The scene name becomes the test name's suffix, so scene names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedSceneLookTest, ::testing::ValuesIn(ShippedScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace cordon::look
