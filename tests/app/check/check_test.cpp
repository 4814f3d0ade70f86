// `cordon check` on broken copies of the shipped data: each case is one edit
// that a user could make, and the report must name the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/check/DataCheck.h"
#include "game/boot/GameBoot.h"
#include "platform/scene/DataFolder.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

struct Edit {
    const char* name;
    const char* file;  // under data/
    const char* find;
    const char* replace;
    std::vector<const char*> expected;  // all in one message
};

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Group {
    const char* name;
    std::vector<Edit> edits;
};

// Edits that do not hide each other share one copy of the data and one run
// of the check: a file that no longer parses hides its own later errors, and
// a broken project.json stops the link checks, so those go apart.
class BrokenData : public ::testing::TestWithParam<Group> {};

TEST_P(BrokenData, EachEditIsReportedWithFileAndField) {
    game::RegisterAllComponents();
    test::TempDir dir;
    std::filesystem::copy(DataDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
    for (const Edit& e : GetParam().edits) {
        const auto path = dir.Path() / e.file;
        std::string text = Read(path);
        const auto at = text.find(e.find);
        ASSERT_NE(at, std::string::npos) << e.name << ": " << e.file << " no longer holds " << e.find;
        text.replace(at, std::string(e.find).size(), e.replace);
        std::ofstream(path, std::ios::binary) << text;
    }

    const check::Result r = check::RunDataCheck(dir.Path());
    std::string all;
    for (const auto& m : r.errors) all += "\n  " + m;
    for (const Edit& e : GetParam().edits) {
        bool found = false;
        for (const auto& m : r.errors) {
            bool every = true;
            for (const char* part : e.expected) every = every && m.find(part) != std::string::npos;
            found = found || every;
        }
        EXPECT_TRUE(found) << e.name << ": expected " << e.expected[0] << "... among:" << all;
    }
}

// clang-format off
const Group kGroups[] = {
    {"Files", {
        {"SceneNumberPastDouble", "scenes/Start.json", "[0, 1, -10]", "[0, 1e400, -10]",
            {"Start.json", "line 3", "number overflow"}},
        {"TemplateNumberPastDouble", "templates/Fire01.json", "\"name\": \"Fire01\"", "\"name\": \"Fire01\", \"x\": -1e999",
            {"Fire01.json", "number overflow"}},
        {"ProjectNumberPastDouble", "project.json", "\"fixedStep\": 0.02", "\"fixedStep\": 2e308",
            {"project.json", "number overflow"}},
        {"MaterialNumberPastDouble", "materials.json", "[0.25, 0.25, 0.27]", "[0.25, 1e400, 0.27]",
            {"materials.json", "number overflow"}},
        {"AnimatorNumberPastDouble", "animators/Officer.json", "\"type\": \"Float\"}", "\"type\": \"Float\", \"default\": 1e400}",
            {"Officer.json", "number overflow"}},
        {"ClipListNumberPastDouble", "audio/clips.json", "\"MoneyFly\": 1.0", "\"MoneyFly\": 1e400", {"clips.json", "number overflow"}},
        {"StringTableBroken", "l10n/Common.csv", "Cancel,cancel button", "Cancel,\"cancel button", {"Common.csv", "line"}},
        {"MixerGroupUnderAMissingParent", "audio/mixers.json", "{\"Master\": {\"volume\": \"volume\"}}",
            "{\"Master\": {\"volume\": \"volume\"}, \"Music\": {\"parent\": \"Band\"}}",
            {"mixers.json", "mixer 'V1Mixer'.groups.Music.parent", "no group 'Band'"}},
    }},
    {"FieldsAndLinks", {
        {"SceneNumberPastFloat", "scenes/Start.json", "[0, 1, -10]", "[0, 1e300, -10]",
            {"Start.json", "Main Camera", "position", "out of range for a float"}},
        {"AnimatorNumberPastFloat", "animators/Officer.json", "\"type\": \"Float\"}", "\"type\": \"Float\", \"default\": 1e300}",
            {"Officer.json", "parameters[0].default", "out of range for a float"}},
        {"ClipListDuplicate", "audio/clips.json", "\"MoneyFly\": 1.0", "\"MoneyFly\": 1.0, \"MoneyFly\": 2.0",
            {"clips.json", "duplicate key 'MoneyFly'"}},
        {"UnknownSceneForALoader", "scenes/LevelMap.json", "\"arg\": \"Mission01\"", "\"arg\": \"Mission99\"",
            {"LevelMap.json", "onClick[0]", "'Mission99'", "scene list"}},
        {"UnknownSceneInAField", "scenes/Garage.json", "\"_levelSelectionSceneName\": \"LevelMap\"",
            "\"_levelSelectionSceneName\": \"LevelMop\"", {"Garage.json", "_levelSelectionSceneName", "'LevelMop'"}},
        {"UnknownClip", "scenes/Garage.json", "\"clip\": \"GarageStart\"", "\"clip\": \"GarageStrat\"",
            {"Garage.json", "AudioSource.clip", "'GarageStrat'", "clips.json"}},
        {"ControllerNameOutsideItsFolder", "templates/Activist01.json", "\"controller\": \"Activist\"",
            "\"controller\": \"../project\"", {"Activist01.json", "Animator.controller", "not a controller name"}},
        {"PlayedSourceWithoutClip", "scenes/Mission01.json", "\"clip\": \"v1LevelLose\", ", "",
            {"Mission01.json", "LevelManager.MissionFailedSound", "no clip"}},
        {"LevelFileNumberPastDouble", "levels/Mission02.json", "\"RewardMoney\": 2500", "\"RewardMoney\": 25e999",
            {"levels/Mission02.json", "number overflow"}},
        {"MissionWithoutItsOfficer", "scenes/Mission01.json", "\"tag\": \"RPMalePlayer\",", "",
            {"Mission01.json", "SceneReferences needs an active object tagged 'RPMalePlayer'"}},
        {"GasVehicleWithoutItsLauncherTag", "templates/GasGrenadeVehicle.json", "\"tag\": \"GasGrenadeControl\",", "",
            {"Mission01.json", "GameManager._vehicles[1]", "'GasGrenadeVehicle'", "tagged 'GasGrenadeControl'"}},
        {"V1LevelKeyWithoutItsScene", "scenes/V1MainMenu.json", "\"arg\": \"V1Level3Click\"", "\"arg\": \"V1Level4Click\"",
            {"V1MainMenu.json", "onClick[0]", "'V1Level4'", "scene list"}},
        {"SourceRoutedToAnUnknownMixer", "scenes/V1Level2.json", "\"outputAudioMixerGroup\": \"V1Mixer\"",
            "\"outputAudioMixerGroup\": \"V1Mixr\"",
            {"V1Level2.json", "AudioSource.outputAudioMixerGroup", "mixer 'V1Mixr'", "mixers.json"}},
        {"SourceRoutedToAnUnknownGroup", "templates/V1Stone.json", "\"outputAudioMixerGroup\": \"V1Mixer\"",
            "\"outputAudioMixerGroup\": \"V1Mixer/Crowd\"",
            {"V1Stone.json", "AudioSource.outputAudioMixerGroup", "no group 'Crowd'", "mixers.json"}},
        {"V1VolumeSliderMixerUnknown", "scenes/V1MainMenu.json", "\"audioMixer\": \"V1Mixer\"", "\"audioMixer\": \"V1Mix\"",
            {"V1MainMenu.json", "mainSettings.audioMixer", "'V1Mix'", "\"volume\" exposed"}},
        {"WorldCanvasPositionThrownAway", "templates/Fire01.json", "\"anchoredPosition\": [0, 2], ", "",
            {"Fire01.json", "Extinguisher/Bar: RectTransform.anchoredPosition", "(0, 0)", "(0, 2)"}},
        {"WorldCanvasWithoutRectangleOffItsPlace", "scenes/V1Level2.json",
            ",\n      {\n       \"type\": \"RectTransform\",\n       \"fields\": {\n        \"anchoredPosition\": [\n"
            "         0,\n         2.4\n        ]\n       }\n      }", "",
            {"V1Level2.json", "Bar: Canvas", "(0, 0)", "(0, 2.4)"}},
        {"KnobWithoutItsPicture", "templates/V1OfficerKit.json", "{\"sprite\": \"joystick_knob\", \"preserveAspect\": true}", "{}",
            {"V1OfficerKit.json", "V1OfficerKit/Hud/MoveJoystick/Knob: Image.color", "plain white box"}},
        {"BarFillLeftWhite", "scenes/V1Level2.json", "\"color\": \"#FF6020\",", "\"color\": \"#FFFFFFFF\",",
            {"V1Level2.json", "Fire01/Bar/Fill: Image.color", "plain white box"}},
        {"StoreNoticeThatNeverGoes", "templates/StoreNotice.json", "{\"type\": \"StoreNotice\", \"fields\": {\"_seconds\": 8}}",
            "{\"type\": \"FixedText\"}", {"templates/StoreNotice.json", "StoreNotice: no StoreNotice on the root"}},
        {"V1AdvertMenuUnknown", "scenes/V1MainMenu.json", "\"mainMenuScene\": \"V1MainMenu\"",
            "\"mainMenuScene\": \"V1MainMenus\"", {"V1MainMenu.json", "rewardedADManager.mainMenuScene", "'V1MainMenus'"}},
        {"ZoneOnACarriageway", "templates/CityMap01.json", "{\"name\": \"EastStreet\", \"transform\": {\"position\": [40, 0, 0]}",
            "{\"name\": \"EastStreet\", \"transform\": {\"position\": [60, 0, 0]}",
            {"Mission01.json", "BarricadeZone", "barricade zone", "carriageway 'CityMap01/Carriageways/EastStreet'"}},
    }},
    {"HudLayout", {
        {"ButtonOverButton", "templates/V1WaterCannonKit.json", "890,\n           -110", "840,\n           -110",
            {"V1WaterCannonKit.json", "V1WaterCannonKit/Hud/Wail: RectTransform.anchoredPosition", "overlaps the button",
             "'V1WaterCannonKit/Hud/Horn'"}},
        {"ButtonWhollyOffTheCanvas", "templates/V1WaterCannonKit.json", "490,\n           190", "1490,\n           190",
            {"V1WaterCannonKit.json", "V1WaterCannonKit/Hud/Anons1: RectTransform.anchoredPosition", "wholly off its canvas"}},
        {"PanelOffTheScreen", "scenes/V1Level3.json", "\"anchoredPosition\": [-660, 325]", "\"anchoredPosition\": [-660, -900]",
            {"V1Level3.json", "Canvas/Hud/InfoBackdrop: RectTransform.anchoredPosition", "(0, 0, 1920 x 1080)"}},
    }},
    {"SameFileAgain", {
        {"DuplicateKey", "scenes/Start.json", "\"tag\": \"MainCamera\"", "\"tag\": \"MainCamera\", \"tag\": \"x\"",
            {"Start.json", "/objects/0", "duplicate key 'tag'"}},
        {"UnknownController", "templates/Activist01.json", "\"controller\": \"Activist\"", "\"controller\": \"Activists\"",
            {"Activist01.json", "Animator.controller", "'Activists'"}},
        {"TagTheGameLooksForIsMissing", "project.json", "\"Molotov\", \"Fire\",", "\"Molotov\",",
            {"project.json", "tags", "'Fire'"}},
        {"LevelFileDuplicateKey", "levels/Mission02.json", "\"RewardMoney\": 2500", "\"RewardMoney\": 2500, \"RewardMoney\": 9",
            {"levels/Mission02.json", "/fields/LevelManager/LevelManager", "duplicate key 'RewardMoney'"}},
    }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BrokenData, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataCheckReport, ShippedDataPassesAndTheSummarySaysWhatWasChecked) {
    game::RegisterAllComponents();
    const check::Result r = check::RunDataCheck(DataDirectory());
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    for (const char* part : {"scenes", "templates", "string tables", "animator controllers", "clips.json", "links:"})
        EXPECT_NE(r.checked.find(part), std::string::npos) << r.checked;
}

}  // namespace
}  // namespace cordon
