// `cordon check` on broken copies of the shipped data: each case is one edit
// that a user could make, and the report must name the file and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#include "app/check/DataCheck.h"
#include "game/boot/GameBoot.h"
#include "platform/scene/DataFolder.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

struct Edit {
    const char* name;
    const char* file;  // under data/
    // Matched as plain text, not as JSON, so spaces, quotes and line breaks must be exactly those
    // of the file. Only the first match is edited; where the same text occurs more than once, make
    // this longer until the first match is the intended one.
    const char* find;
    // An empty string deletes the found text, which is how the cases about a missing tag or a
    // missing clip are made.
    const char* replace;
    // Plain substrings, in any order. Keep at least one: an empty list would be satisfied by any
    // message at all, and the failure text reads expected[0].
    std::vector<const char*> expected;  // all in one message
};

// Reads the whole file as bytes; binary mode keeps line ends and bytes such as 0xFF as they are on
// disk. A file that cannot be opened gives an empty string rather than an error, so a wrong path
// in an Edit shows up as text that was not found.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One test parameter, and so one test with its own copy of the data.
struct Group {
    // Becomes the last part of the test's name, so it must be unique among the groups and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Applied in this order, each to the result of the ones before it, so an edit must not remove
    // text that a later one looks for. That is one reason why SceneNumberPastDouble and
    // SceneNumberPastFloat are in different groups: both replace the same "[0, 1, -10]". The other
    // is that 1e400 fits no double and fails while the file is parsed, whereas 1e300 does fit one
    // and is refused only when the field is read as a float, whose limit is about 3.4e38.
    std::vector<Edit> edits;
};

// Edits that do not hide each other share one copy of the data and one run
// of the check: a file that no longer parses hides its own later errors, and
// a broken project.json stops the link checks, so those go apart.
class BrokenData : public ::testing::TestWithParam<Group> {};

// Works in two passes over the same edits: the first applies them all to a copy of the shipped
// data, the second looks for each edit's report in the result of a single check. An edit that
// hides another's report therefore fails the other one's case; move one of the two to another
// group then.
TEST_P(BrokenData, EachEditIsReportedWithFileAndField) {
    // Done in each of the tests here before RunDataCheck, so that a test picked alone with a
    // filter does not depend on another one having registered the components.
    game::RegisterAllComponents();
    test::TempDir dir;
    // The contents of the data folder land directly in the temporary one, so "scenes/Start.json"
    // is valid relative to either. Without the recursive option the files in subfolders would not
    // be copied. Working on a copy keeps the shipped data unchanged and the groups independent of
    // each other.
    std::filesystem::copy(DataDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
    for (const Edit& e : GetParam().edits) {
        const auto path = dir.Path() / e.file;
        // Read again from disk for each edit, so that several edits of one file add up. The
        // RequiredFields group changes scenes/Mission01.json three times this way; text kept from
        // before the loop would lose the earlier changes.
        std::string text = Read(path);
        const auto at = text.find(e.find);
        // Fails when the shipped data has moved on and the edit no longer applies, for example
        // after RewardMoney in levels/Mission02.json was changed from 2500. It must stop the test
        // here, since replace() with npos as its position throws. The remaining edits of the group
        // are then not tried, and the check does not run.
        ASSERT_NE(at, std::string::npos) << e.name << ": " << e.file << " no longer holds " << e.find;
        // The length is that of the text found, not of the new one, so the file may grow or
        // shrink: 11 characters of "[0, 1, -10]" give way to 15 of "[0, 1e400, -10]", and what
        // follows moves by 4.
        text.replace(at, std::string(e.find).size(), e.replace);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. The next edit of the same file and the check both rely on that; a named stream
        // would have to be closed first.
        std::ofstream(path, std::ios::binary) << text;
    }

    const check::Result r = check::RunDataCheck(dir.Path());
    // Every message on a line of its own, added to each failure below, so that a changed wording
    // can be told from a report that did not come.
    std::string all;
    for (const auto& m : r.errors) all += "\n  " + m;
    // Errors that no edit asked for are not counted as failures, because one edit may well cause
    // several messages. That the unedited data gives none is left to the DataCheckReport test.
    for (const Edit& e : GetParam().edits) {
        bool found = false;
        for (const auto& m : r.errors) {
            // Starts afresh for each message, so the parts cannot be gathered from several: one
            // message with "Officer.json" and another with "number overflow" do not make a match.
            bool every = true;
            for (const char* part : e.expected) every = every && m.find(part) != std::string::npos;
            found = found || every;
        }
        // EXPECT rather than ASSERT, so one run lists all the edits of the group that went
        // unreported.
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
        {"ControlsPressNothing", "controls.json", "JumpButton\"", "JumpButtn\"",
            {"controls.json", "buttons[0].press[0]", "'Canvas/HUD/PlayerCharacterControl/JumpButtn'", "no object"}},
        {"LevelMoneyNotANumber", "levels/Mission03.json", "\"RewardMoney\": 4000", "\"RewardMoney\": \"lots\"",
            {"levels/Mission03.json", "LevelManager.RewardMoney", "expected a whole number"}},
        {"LevelTargetPastWhatIsPlaced", "levels/Mission04.json", "\"MaxFire\": 7", "\"MaxFire\": 70",
            {"levels/Mission04.json", "LevelManager.MaxFire", "could never be won"}},
        {"LevelBaseOutsideScenes", "levels/Mission05.json", "\"base\": \"Mission01\"", "\"base\": \"../scenes/Mission01\"",
            {"levels/Mission05.json", "base", "not a plain scene name"}},
        {"StringTableByteNotUtf8", "l10n/Common.csv", "Cancel,cancel button", "Cancel,cancel \xFF button",
            {"Common.csv", "line 3", "0xFF is not valid UTF-8"}},
        {"V1AdvertMenuUnknown", "scenes/V1MainMenu.json", "\"mainMenuScene\": \"V1MainMenu\"",
            "\"mainMenuScene\": \"V1MainMenus\"", {"V1MainMenu.json", "rewardedADManager.mainMenuScene", "'V1MainMenus'"}},
        {"NavMeshOutOfDate", "templates/CityMap01.json", "\"size\": [220, 1, 220]", "\"size\": [221, 1, 220]",
            {"templates/CityMap01.json", "CityMap01/Navigation", "navmesh/CityMap01.nav", "baked from other sources"}},
        {"ZoneOnACarriageway", "templates/CityMap01.json", "{\"name\": \"EastStreet\", \"transform\": {\"position\": [40, 0, 0]}",
            "{\"name\": \"EastStreet\", \"transform\": {\"position\": [60, 0, 0]}",
            {"Mission01.json", "BarricadeZone", "barricade zone", "carriageway 'CityMap01/Carriageways/EastStreet'"}},
    }},
    {"HudLayout", {
        {"ButtonOverButton", "templates/V1WaterCannonKit.json", "\"anchoredPosition\": [-70, -110]",
            "\"anchoredPosition\": [-120, -110]",
            {"V1WaterCannonKit.json", "V1WaterCannonKit/Hud/Wail: RectTransform.anchoredPosition", "overlaps the button",
             "'V1WaterCannonKit/Hud/Horn'"}},
        {"ButtonWhollyOffTheCanvas", "templates/V1WaterCannonKit.json", "\"anchoredPosition\": [-470, -350]",
            "\"anchoredPosition\": [530, -350]",
            {"V1WaterCannonKit.json", "V1WaterCannonKit/Hud/Anons1: RectTransform.anchoredPosition", "wholly off its canvas"}},
        {"PanelOffTheScreen", "scenes/V1Level3.json", "\"anchoredPosition\": [300, -215]", "\"anchoredPosition\": [300, -1500]",
            {"V1Level3.json", "Canvas/Hud/InfoBackdrop: RectTransform.anchoredPosition", "(0, 0, 1920 x 1080)"}},
        {"RecipeRepeatTooShort", "audio/recipes.json", "\"repeat\": 0.15, \"length\": 0.75, \"decay\": 0.06",
            "\"repeat\": 1e-30, \"length\": 0.75, \"decay\": 0.06", {"recipes.json", "clip 'TokenFly'.layers[0].repeat"}},
        {"LevelTargetBelowZero", "levels/Mission02.json", "\"MaxFire\": 3", "\"MaxFire\": -3",
            {"levels/Mission02.json", "LevelManager.MaxFire", "at least 0"}},
        {"SpriteOutsideImages", "templates/V1WaterCannonKit.json", "\"sprite\": \"joystick_knob\", \"preserveAspect\": true",
            "\"sprite\": \"../../../../etc/x\", \"preserveAspect\": true",
            {"V1Level", "Image.sprite", "'../../../../etc/x'", "not a plain picture name"}},
    }},
    // A recipe file stops at its first error, and a broken clip list hides the recipes;
    // controls.json that does not load hides its press paths.
    {"Recipes", {
        {"RecipeLengthPastAnyClip", "audio/recipes.json", "\"length\": 0.72, \"decay\": 0.05",
            "\"length\": 1e9, \"decay\": 0.05", {"recipes.json", "clip 'MoneyFly'.layers[0].length", "from 0 to 600"}},
        {"ControlsUnknownKey", "controls.json", "\"key\": \"Space\"", "\"key\": \"Spcae\"",
            {"controls.json", "buttons[0].key", "'Spcae' is not a key name"}},
    }},
    {"RequiredFields", {
        {"ResultCameraUnset", "scenes/Mission01.json", "\"MissionCompletedSceneCamera\": \"MissionCompletedSceneCamera\"",
            "\"MissionCompletedSceneCamera\": null",
            {"Mission01.json", "LevelManager.MissionCompletedSceneCamera", "required reference is not set"}},
        {"CountBelowZero", "scenes/Mission01.json", "\"MaxFire\": 1,", "\"MaxFire\": -3,",
            {"Mission01.json", "LevelManager.MaxFire", "-3 must be at least 0"}},
        {"DurationOfZero", "scenes/Mission01.json", "\"ScoreCounterDuration\": 2.0,", "\"ScoreCounterDuration\": 0,",
            {"Mission01.json", "LevelManager.ScoreCounterDuration", "0 must be above 0"}},
        {"V1JetUnsetInAPlacedTemplate", "templates/V1WaterCannonKit.json",
            "\"rcv_Water_PS\": \"Nozzle/NozzleHead/Barrel/WaterStream\",", "",
            {"V1Toma.json", "V1Toma/V1WaterCannonKit", "rcvTomaItemsControls.rcv_Water_PS", "required reference is not set"}},
    }},
    {"HudStates", {
        {"LookAreaOverTheBriefing", "templates/V1OfficerKit.json", "\"sortingOrder\": -2", "\"sortingOrder\": 5",
            {"V1Level1.json: as it starts", "Canvas/Briefing/StartButton", "'PlayerRiotPoliceMale/Hud/LookArea'",
             "does not reach it"}},
        {"DragAreaOverTheVehicleButtons", "templates/WaterCannonVehicle.json", "\"sortingOrder\": -1", "\"sortingOrder\": 5",
            {"Mission01.json: driving", "MovingMechanicsControl/BarricadeArmorUpButton",
             "look area 'WaterCannonVehicle/DrivingCanvas/ScreenDrag' lies over it"}},
        // Only the result panels show these: the double reward under an end
        // button once the mission is won, an end button off the screen once lost.
        {"DoubleRewardUnderAnEndButton", "scenes/Mission01.json", "\"anchoredPosition\": [0, 200], \"sizeDelta\": [240, 90]",
            "\"anchoredPosition\": [150, -10], \"sizeDelta\": [240, 90]",
            {"Mission01.json: mission completed", "MissionCompletedPanel/MissionCompletedRewardedAdButton",
             "'Canvas/MissionEndButtons/RestartButton"}},
        {"EndButtonOffTheScreen", "scenes/Mission01.json",
            "\"anchoredPosition\": [-150, 230],\n                    \"sizeDelta\": [240, 90]",
            "\"anchoredPosition\": [-150, -300],\n                    \"sizeDelta\": [240, 90]",
            {"Mission01.json: mission failed", "Canvas/MissionEndButtons/MainMenuButton", "off the screen"}},
    }},
    // The banner shows on pause: an end button moved back under it.
    {"Banner", {
        {"EndButtonUnderTheBanner", "scenes/Mission01.json",
            "\"anchoredPosition\": [150, 230],\n                    \"sizeDelta\": [240, 90]",
            "\"anchoredPosition\": [150, 80],\n                    \"sizeDelta\": [240, 90]",
            {"Mission01.json: paused", "Canvas/MissionEndButtons/RestartButton", "under the banner advert"}},
    }},
    {"SameFileAgain", {
        {"DuplicateKey", "scenes/Start.json", "\"tag\": \"MainCamera\"", "\"tag\": \"MainCamera\", \"tag\": \"x\"",
            {"Start.json", "/objects/0", "duplicate key 'tag'"}},
        {"UnknownController", "templates/Activist01.json", "\"controller\": \"Activist\"", "\"controller\": \"Activists\"",
            {"Activist01.json", "Animator.controller", "'Activists'"}},
        {"TagTheGameLooksForIsMissing", "project.json", "\"Molotov\", \"Fire\",", "\"Molotov\",",
            {"project.json", "tags", "'Fire'"}},
        {"SpeechOutsideItsFolder", "audio/recipes.json", "\"speech\": \"V1Anons3.wav\"", "\"speech\": \"../../x.wav\"",
            {"recipes.json", "clip 'V1Anons3'.speech", "speech/ (no folders)"}},
        {"LevelFileDuplicateKey", "levels/Mission02.json", "\"RewardMoney\": 2500", "\"RewardMoney\": 2500, \"RewardMoney\": 9",
            {"levels/Mission02.json", "/fields/LevelManager/LevelManager", "duplicate key 'RewardMoney'"}},
    }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BrokenData, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// Files broken as a whole (binary ones, a file gone), each reported with its name.
TEST(BrokenFiles, EachIsReportedWithItsName) {
    // The same plan as for BrokenData, but with whole files: the new contents are prepared in
    // memory, written or removed together, and checked once. The cases can share a run because
    // each damages a different file.
    game::RegisterAllComponents();
    test::TempDir dir;
    std::filesystem::copy(DataDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
    std::vector<std::string> pictures;
    // joystick_knob is left out because the MissingPicture case below removes that very file.
    // Otherwise it could also be picked by index, and two cases would work on one file.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "images"))
        if (e.path().extension() == ".png" && e.path().stem() != "joystick_knob")
            pictures.push_back(e.path().filename());
    // A directory is listed in no fixed order; sorting ties each index, and so each kind of
    // damage, to the same picture from run to run.
    std::sort(pictures.begin(), pictures.end());
    // The cases use the indices 0 to 4. Raise this number with any case that takes a further
    // picture, since pictures[i] does not check its range; ASSERT ends the test before the first
    // use.
    ASSERT_GE(pictures.size(), 5u);
    const auto image = [&](size_t i) { return dir.Path() / "images" / pictures[i]; };
    // Taken before anything is damaged. TruncatedPicture writes back the first half of it, so the
    // file still begins like a real picture and ends too early.
    const std::string whole = Read(image(0));

    struct Case {
        const char* name;
        std::filesystem::path file;
        // An empty string is not the same as none: it would leave a file of zero bytes in place
        // instead of removing it.
        std::optional<std::string> bytes;  // none: the file is removed
        // Strings rather than the character pointers of Edit. As there, all parts must be in one
        // message, and at least one is needed for the failure text.
        std::vector<std::string> expected;
    };
    std::string badCrc = Read(image(3));
    // A PNG begins with 8 bytes of signature, then the header chunk's length (4), type (4) and
    // data (13). Its CRC thus takes up bytes 29 to 32, and 30 is the second of them. The XOR with
    // a value other than zero is certain to change the byte, while the size and format fields stay
    // intact, so the checksum is all that is wrong.
    badCrc[30] = static_cast<char>(badCrc[30] ^ 0x55);  // inside the header's CRC
    std::string table = Read(dir.Path() / "l10n" / "Common.csv");
    table.insert(table.find("cancel button"), std::string(1, '\0'));
    // Several expected texts are built from pictures[i], so they follow the names found in the
    // folder. HugePicture asks for 30000 x 30000, beyond the 8192 that its message gives as the
    // upper limit, and EmptyPicture for 0 x 0, below the lower limit of 1.
    const Case cases[] = {
        {"TruncatedPicture", image(0), whole.substr(0, whole.size() / 2), {pictures[0], "PNG"}},
        {"GarbagePicture", image(1), std::string("not a picture at all"), {pictures[1], "not a readable PNG"}},
        {"EmptyPicture", image(2), test::HeaderOnlyPng(0, 0), {pictures[2], "PNG"}},
        {"BadCrc", image(3), badCrc, {pictures[3], "PNG"}},
        {"HugePicture", image(4), test::HeaderOnlyPng(30000, 30000), {pictures[4], "30000 x 30000", "1 to 8192"}},
        {"MissingPicture",
         dir.Path() / "images" / "joystick_knob.png",
         std::nullopt,
         {"'joystick_knob' has no picture"}},
        {"MissingControls", dir.Path() / "controls.json", std::nullopt, {"controls.json: missing"}},
        {"NulInStringTable", dir.Path() / "l10n" / "Common.csv", table, {"Common.csv: line 3", "a NUL byte"}},
    };
    for (const Case& c : cases) {
        // Asks whether contents are given, not whether they are empty. Here too the unnamed stream
        // closes its file at the end of its statement, before the check reads it.
        if (c.bytes)
            std::ofstream(c.file, std::ios::binary | std::ios::trunc) << *c.bytes;
        else
            std::filesystem::remove(c.file);
    }

    const check::Result r = check::RunDataCheck(dir.Path());
    std::string all;
    for (const auto& m : r.errors) all += "\n  " + m;
    for (const Case& c : cases) {
        // The rule of BrokenData again: some one message must hold every expected part. With no
        // errors at all any_of gives false, so each case then fails instead of passing unnoticed.
        const bool found = std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& m) {
            return std::all_of(c.expected.begin(), c.expected.end(),
                               [&](const std::string& part) { return m.find(part) != std::string::npos; });
        });
        EXPECT_TRUE(found) << c.name << ": expected " << c.expected[0] << "... among:" << all;
    }
}

// The counterpart of the tests above, run on the shipped folder itself without a copy, as nothing
// is written. They look only for the messages they expect, so an error already present in the
// shipped data could satisfy one of them by chance; this test is what rules that out.
TEST(DataCheckReport, ShippedDataPassesAndTheSummarySaysWhatWasChecked) {
    game::RegisterAllComponents();
    const check::Result r = check::RunDataCheck(DataDirectory());
    // One failure for each error, and none of them ends the test, so a single run shows everything
    // that is wrong with the data.
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    // An empty error list alone would also come from a check that looked at nothing. The summary
    // must therefore name each of these kinds of data; the numbers in it are not compared, so
    // adding a scene or a clip does not break the test.
    for (const char* part : {"scenes", "templates", "string tables", "animator controllers", "clips.json", "links:"})
        EXPECT_NE(r.checked.find(part), std::string::npos) << r.checked;
}

}  // namespace
}  // namespace cordon
