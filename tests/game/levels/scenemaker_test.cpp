// A level's scene is its base mission with the level's placement and fields,
// and a written scene that no longer matches its files is reported.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/levels/LevelScenes.h"
#include "tests/support/TempDir.h"

namespace cordon::game::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder with scenes/ and levels/ beneath it, holding two ready base scenes
// and no level file. A test writes its level with Put() and then runs the code under test on the
// same root.
class SceneMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.Path() / "scenes");
        fs::create_directories(dir.Path() / "levels");
        // The text opens with a // line, so a base scene must be read by a parser that accepts
        // comments. The two Walker objects stand on either side of Manager, which shows where
        // replacements land when the removed objects are not adjacent. Inner sits one level down,
        // so its fields can be reached only through the path Manager/Inner.
        Put("scenes/Base.json", R"(// the base
            {"objects": [
              {"name": "Hud"},
              {"name": "Points", "children": [{"name": "P1"}]},
              {"template": "Walker", "name": "Walker_A"},
              {"name": "Manager", "children": [{"name": "Inner", "components": [
                  {"type": "Boss", "fields": {"Max": 1, "Keep": true}}]}]},
              {"template": "Walker", "name": "Walker_B"},
              {"name": "Tail"}]})");
        // One fire and one activist are placed, exactly meeting the targets of 1, so a case that
        // raises a target or removes an object breaks the balance by one. NotAFire uses the
        // template FireFly01 and must not count: with MaxFire 2 the expected message still says
        // only 1 fires placed.
        Put("scenes/Mission.json", R"({"objects": [
              {"name": "LevelManager", "components": [{"type": "LevelManager", "fields": {
                  "MaxFire": 1, "MaxActivist": 1, "MaxActivistDetention": 1, "MaxActivistBarricade": 0, "RewardMoney": 100}}]},
              {"template": "Fire01", "name": "Fire_1"}, {"template": "Activist01", "name": "Activist_1"},
              {"template": "FireFly01", "name": "NotAFire"}]})");
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it. Opening truncates, so a second Put() to the same name replaces the
    // file. A stream creates no folders, which is why SetUp() makes them first.
    void Put(const std::string& file, const std::string& text) { std::ofstream(dir.Path() / file) << text; }
    // Yields a null JSON value when no scene was made, so callers look at errors before indexing
    // the result. The last argument of parse lets it skip comments in the generated text, and
    // ordered_json keeps keys in file order.
    nlohmann::ordered_json Make(const std::string& level, std::vector<std::string>& errors) {
        auto text = MakeLevelScene(dir.Path(), level, errors);
        return text ? nlohmann::ordered_json::parse(*text, nullptr, true, true) : nlohmann::ordered_json();
    }
    cordon::test::TempDir dir;
};

TEST_F(SceneMakerTest, ReplacesThePlacementAndSetsTheFields) {
    // "Points" is an exact name, while "Walker_*" matches both Walker_A and Walker_B. Three root
    // objects go and two come in.
    Put("levels/Two.json", R"({"base": "Base", "replace": ["Points", "Walker_*"],
        "fields": {"Manager/Inner": {"Boss": {"Max": 7, "Added": 2}}},
        "objects": [{"name": "NewPoints"}, {"template": "Walker", "name": "Walker_1"}]})");
    std::vector<std::string> errors;
    auto scene = Make("Two", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> names;
    for (const auto& o : scene["objects"]) names.push_back(o["name"]);
    // The new objects take the place of the first removed one, index 1, in their own order.
    // Walker_B's old place between Manager and Tail simply closes up.
    EXPECT_EQ(names, (std::vector<std::string>{"Hud", "NewPoints", "Walker_1", "Manager", "Tail"}));
    // Manager is now at index 3, behind Hud and the two new objects.
    const auto& fields = scene["objects"][3]["children"][0]["components"][0]["fields"];
    // Fields are merged one by one: Max goes from 1 to 7, Added is new, and Keep survives although
    // the level does not mention it.
    EXPECT_EQ(fields["Max"], 7);
    EXPECT_EQ(fields["Added"], 2);
    EXPECT_EQ(fields["Keep"], true);

    // Written once, it is current; a change to the base makes it stale.
    ASSERT_TRUE(WriteLevelScenes(dir.Path(), errors));
    EXPECT_TRUE(CheckLevelScenes(dir.Path()).empty());
    // The new base still has Points, a Walker_ object and a Boss on Manager/Inner, so level Two
    // can still be made from it. That leaves the outdated scenes/Two.json as the one thing to
    // report.
    Put("scenes/Base.json", R"({"objects": [{"name": "Hud", "active": false}, {"name": "Points"},
        {"template": "Walker", "name": "Walker_A"}, {"name": "Manager", "children": [{"name": "Inner",
        "components": [{"type": "Boss"}]}]}]})");
    auto stale = CheckLevelScenes(dir.Path());
    // Must stop the test on failure, since the next line reads the first entry. Exactly one also
    // means that Base and Mission, which have no level file, are not reported.
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_NE(stale[0].find("scenes/Two.json: out of date"), std::string::npos) << stale[0];
}

TEST_F(SceneMakerTest, BrokenLevelFilesNameTheFileAndWhatIsWrong) {
    // The second text is a fragment looked for inside the first message, not the whole message.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"base": "Base", "replace": ["Gone"]})", "replace: 'Gone' names no root object"},
        {R"({"base": "Base", "fields": {"Manager/Nope": {"Boss": {}}}})", "fields: Manager/Nope: no such object"},
        {R"({"base": "Base", "fields": {"Manager/Inner": {"Other": {}}}})", "no Other on it"},
        {R"({"base": "Base", "extra": 1})", "extra: unknown key"},
        {R"({"base": "Missing"})", "scenes/Missing.json: cannot be read"},
        {R"({"replace": []})", "base: a scene name is required"},
        {R"({"base": "Base", )", "levels/Bad.json: "},
        {R"({"base": "Base", "objects": [], "objects": [{"name": "X"}]})", "top level: duplicate key 'objects'"},
        {R"({"base": "Base", "fields": {"Manager/Inner": {"Boss": {"Max": 2, "Max": 3}}}})", "duplicate key 'Max'"},
        {R"({"base": "../scenes/Base"})", "base: '../scenes/Base' is not a plain scene name"},
        {R"({"base": "Base", "fields": {"Manager/Inner": {"Boss": {"Max": "lots"}}}})",
         "fields: Manager/Inner: Boss.Max: expected a whole number as in scenes/Base.json, not \"lots\""},
        {R"({"base": "Base", "fields": {"Manager/Inner": {"Boss": {"Keep": 1}}}})",
         "Boss.Keep: expected true or false"},
        // Mission targets and money: never below 0, never more than is placed.
        {R"({"base": "Mission", "fields": {"LevelManager": {"LevelManager": {"MaxFire": -3}}}})",
         "fields: LevelManager.MaxFire: expected a whole number of at least 0, not -3"},
        {R"({"base": "Mission", "fields": {"LevelManager": {"LevelManager": {"RewardMoney": -5}}}})",
         "LevelManager.RewardMoney: expected a whole number of at least 0"},
        {R"({"base": "Mission", "fields": {"LevelManager": {"LevelManager": {"MaxFire": 2}}}})",
         "LevelManager.MaxFire: 2 to meet, but only 1 fires placed"},
        {R"({"base": "Mission", "fields": {"LevelManager": {"LevelManager": {"MaxActivistBarricade": 1}}}})",
         "MaxActivistBarricade: 1 to meet, but only 0 barricades placed"},
        {R"({"base": "Mission", "replace": ["Activist_*"]})", "MaxActivist: 1 to meet, but only 0 activists placed"},
    };
    // Each case overwrites the same Bad.json, so after the loop the file holds the last one, the
    // level without its activist, and the checks below the loop run on that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Put("levels/Bad.json", c.text);
        std::vector<std::string> errors;
        EXPECT_FALSE(MakeLevelScene(dir.Path(), "Bad", errors));
        ASSERT_FALSE(errors.empty());
        // The level file is named even when the problem lies in the base, as with the missing
        // scenes/Missing.json, so a message always leads back to the level being made.
        EXPECT_NE(errors[0].find("levels/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // A broken level is reported by the check rather than passing unseen, and
    // its scene is not written.
    EXPECT_FALSE(CheckLevelScenes(dir.Path()).empty());
    std::vector<std::string> errors;
    EXPECT_FALSE(WriteLevelScenes(dir.Path(), errors));
    EXPECT_FALSE(fs::exists(dir.Path() / "scenes" / "Bad.json"));
}

}  // namespace
}  // namespace cordon::game::test
