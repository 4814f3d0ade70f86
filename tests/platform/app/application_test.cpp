/*
 * Checks the application services that belong to a World: opening links, the quit flag, quality
 * levels, screen size, pausing, reachability and the system language. Tests on the shared fixture
 * get a new World each, so settings made in one do not reach the next. Links are first only
 * recorded, then handed to a small script that writes down what it received. The language tests
 * map locale names directly and then change the environment of the whole process, where the order
 * of setting, reading and clearing matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

class AppTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialised in the order of declaration, and this
    // reference is taken from it.
    Application& app = world.System<Application>();
};

TEST_F(AppTest, OpenUrlTakesOnlyHttpAndHttpsLinks) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://example.com?q=1&x=$(id)", true},  // one argument to the opener: nothing runs it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf /", false},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {" https://example.com", false},
    };
    LogCapture log;
    // Filled from the same table, so the expected list holds the accepted links in order and
    // exactly as written, with HTTP still in capitals.
    std::vector<std::string> accepted;
    for (const auto& c : cases) {
        EXPECT_EQ(app.OpenURL(c.url), c.accepted) << c.url;
        if (c.accepted) accepted.push_back(c.url);
    }
    EXPECT_EQ(app.OpenedUrls(), accepted);  // Record mode: nothing launched
    EXPECT_TRUE(log.Contains("OpenURL refused \"javascript:alert(1)\""));
}

TEST_F(AppTest, LaunchModePassesTheLinkAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    const auto out = dir.Path() / "args.txt";
    const auto opener = dir.Path() / "opener";
    // The script writes the number of arguments and the first one to a .tmp file and then renames
    // it. The test waits for the final name, so it cannot read a half-written file.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
                          << out.string() << ".tmp' '" << out.string() << "'\n";
    // Without the execute permission the opener could not be started.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    app.SetUrlMode(UrlMode::Launch);
    app.SetUrlOpener(opener.string());
    // Full of shell syntax: a semicolon, ${IFS} and backticks. A shell that read it as a command
    // would create the file pwned, and the text received would differ.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + (dir.Path() / "pwned").string() + "&b=`id`";
    ASSERT_TRUE(app.OpenURL(url));
    // The opener is a separate process and OpenURL does not wait for it. Polls for up to 200 times
    // 10 ms, about two seconds; if nothing comes, the comparison below fails on an empty text.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
    world.Step(0.02f);  // collects the finished opener

    LogCapture log;
    // An accepted link still gives false when the opener cannot be started.
    app.SetUrlOpener("cordon-no-such-opener");
    EXPECT_FALSE(app.OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("could not start cordon-no-such-opener"));
}

TEST_F(AppTest, QuitOnlyRaisesTheFlag) {
    EXPECT_FALSE(app.IsQuitRequested());
    app.Quit();
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST_F(AppTest, QualityLevelIsClampedToTheProjectCount) {
    app.SetQualityLevel(3);
    EXPECT_EQ(app.GetQualityLevel(), 0);  // no levels yet
    // Six names make the valid range 0 to 5, so 9 becomes 5 and -1 becomes 0.
    app.SetQualityLevelNames({"Very Low", "Low", "Medium", "High", "Very High", "Ultra"});
    app.SetQualityLevel(4);
    EXPECT_EQ(app.GetQualityLevel(), 4);
    app.SetQualityLevel(9);
    EXPECT_EQ(app.GetQualityLevel(), 5);
    app.SetQualityLevel(-1);
    EXPECT_EQ(app.GetQualityLevel(), 0);
    app.SetQualityLevel(5);
    // Fewer names also pull in the level already chosen: 5 becomes 2, the last of three.
    app.SetQualityLevelNames({"Low", "Medium", "High"});
    EXPECT_EQ(app.GetQualityLevel(), 2);
}

TEST_F(AppTest, ScreenSizeChangedOnlyOnARealResize) {
    std::vector<std::pair<int, int>> sizes;
    // The handler holds a reference to a local of this test while app lives on in the fixture, so
    // no resize may follow the test body.
    app.ScreenSizeChanged.Add([&](int w, int h) { sizes.emplace_back(w, h); });
    app.SetResolutions({{1280, 720, 60}, {1920, 1080, 60}});
    // The event reports width and height only. The size is 1280 by 720 already, so the new rate
    // alone must not raise it.
    app.SetCurrentResolution({1280, 720, 30});  // refresh rate only
    app.SetCurrentResolution({1920, 1080, 60});
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1920, 1080}}));
    EXPECT_EQ(app.Resolutions().size(), 2u);
    EXPECT_EQ(app.CurrentResolution(), (Resolution{1920, 1080, 60}));
}

// Keeps each notification in order, so a repeated one would show up as an extra entry.
class PauseProbe : public Component {
    CORDON_COMPONENT(PauseProbe)
public:
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(AppTest, PauseAndResumeReachComponentsOncePerChange) {
    auto* probe = world.CreateObject("P")->AddComponent<PauseProbe>();
    app.SetPaused(true);
    // Already paused, so components hear nothing.
    app.SetPaused(true);
    app.SetPaused(false);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST_F(AppTest, ReachabilityFrameRateAndTimeScale) {
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    app.SetInternetReachability(NetworkReachability::NotReachable);
    // The numeric values are checked as well, because code that stores or compares them as
    // integers depends on them.
    EXPECT_EQ(static_cast<int>(app.internetReachability()), 0);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork), 1);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(app.targetFrameRate(), 60);
    app.SetTimeScale(0);
    // The scale set through app is the World's own, not a second copy.
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(app.timeScale(), 0.0f);
}

TEST(SystemLanguage, MapsPosixLocales) {
    // The encoding after the dot and the modifier after @ are ignored. Chinese also needs the
    // region or script: CN gives simplified, TW and Hant traditional. C and POSIX name no
    // language.
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"tr_TR.UTF-8", "Turkish"},
        {"en_US.UTF-8", "English"},
        {"ar_SA", "Arabic"},
        {"de_DE@euro", "German"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh-Hant-HK", "ChineseTraditional"},
        {"ru", "Russian"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLanguageName(SystemLanguageFromLocale(c.locale)), c.name) << c.locale;
}

// Does not use the fixture, whose World would be built before the variables are set.
TEST(SystemLanguage, ReadFromTheEnvironmentAtStartUp) {
    ::setenv("LC_ALL", "tr_TR.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    {
        // Created after both variables are set, since the language is read at start-up. LC_ALL
        // wins over LANG, so the result is Turkish.
        World world;
        EXPECT_EQ(world.System<Application>().SystemLanguageName(), "Turkish");
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LC_MESSAGES ranks between the other two, so it is cleared as well to let LANG decide.
    EXPECT_EQ(SystemLanguageFromEnvironment(), SystemLanguage::English);
    ::unsetenv("LANG");
    EXPECT_EQ(SystemLanguageFromEnvironment(), SystemLanguage::Unknown);
}

}  // namespace
}  // namespace cordon
