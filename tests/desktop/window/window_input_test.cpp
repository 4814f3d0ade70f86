// The window's input rules over a world: the right mouse button looks
// without pressing the button under it, and a full-screen advert keeps its
// reward and the pause asked for under it across focus changes.

#include <imgui.h>

#include <SDL.h>

#include "app/desktop/ControlsHelp.h"
#include "app/desktop/WindowInput.h"
#include "game/mission/UIManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ads/AdsFixture.h"

namespace cordon::app {
namespace {

constexpr ScreenSize kScreen{1280, 720, 1280, 720};

class WindowInputTest : public game::test::AdsFixture {
protected:
    WindowInputTest() {
        ImGui::CreateContext();
        world().System<ui::UiSystem>().SetScreenSize({1280, 720});
    }
    ~WindowInputTest() override { ImGui::DestroyContext(); }

    bool LoadAdverts() {
        using game::test::json;
        return LoadSceneText(game::test::SceneOf(json::array({cordon::test::Node(
            "Ads", json::array({cordon::test::Comp("RewardedAdManager", game::test::RewardedUnits())}))})));
    }

    // One window frame: the events, then the game's step.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        input_.BeginFrame(kScreen, false);
        for (const SDL_Event& e : events) input_.Handle(e);
        Step();
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }

    ControlsHelp help_;
    WindowInput input_{world(), help_};
};

TEST_F(WindowInputTest, TheRightButtonLooksThroughTheButtonUnderIt) {
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    Step(2);
    const char* briefing = "Canvas/MissionBriefingPanel";
    ASSERT_TRUE(Active(briefing));
    game::FixedTouchField* look = game::UIManager::Instance()->TouchField.Get();
    ASSERT_NE(look, nullptr);
    // The briefing's start button lies at (640, 506) in the window.
    Frame({Mouse(SDL_MOUSEMOTION, 640, 506), Mouse(SDL_MOUSEBUTTONDOWN, 640, 506, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(look->Pressed);
    Frame({Mouse(SDL_MOUSEMOTION, 680, 506)});
    EXPECT_EQ(look->TouchDist.x, 40);
    Frame({Mouse(SDL_MOUSEBUTTONUP, 680, 506, SDL_BUTTON_RIGHT)});
    Frame();
    EXPECT_FALSE(look->Pressed);
    EXPECT_TRUE(Active(briefing)) << "the right button pressed the start button";
    // The left button there is a press.
    Frame({Mouse(SDL_MOUSEMOTION, 640, 506), Mouse(SDL_MOUSEBUTTONDOWN, 640, 506)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, 640, 506)});
    Step(5);
    EXPECT_FALSE(Active(briefing));
}

TEST_F(WindowInputTest, ARewardedAdvertOutlastsAFocusChangeAndPaysOnce) {
    ASSERT_TRUE(LoadAdverts());
    sdk().Defaults().autoCloseSeconds.reset();  // up until the player closes it
    auto& ads = *game::RewardedAdManager::Instance();
    int paid = 0;
    ads.ShowRewardedAdDailyReward(game::RewardedAdManager::RewardType::DailyReward, [&] { ++paid; });
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedAdShowing(); }));
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    Frame({Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_TRUE(ads.IsRewardedAdShowing());
    sdk().CloseFullScreenAd();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(ads.IsRewardedAdShowing());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(world().time().timeScale(), 1);
}

TEST_F(WindowInputTest, EscapeUnderAFullScreenAdvertArrivesOnceItHasClosed) {
    ASSERT_TRUE(LoadAdverts());
    sdk().Defaults().autoCloseSeconds.reset();
    auto& ads = *game::RewardedAdManager::Instance();
    ads.ShowRewardedAd(game::RewardedAdManager::RewardType::DailyReward);
    ASSERT_TRUE(StepUntil([&] { return sdk().IsFullScreenAdUp() && world().time().timeScale() == 0; }));
    const auto& keys = world().System<input::InputSystem>();
    Frame({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    EXPECT_FALSE(keys.GetKey("Escape")) << "the game heard Escape under the advert";
    Frame({Key(SDL_KEYUP, SDLK_ESCAPE)});
    sdk().CloseFullScreenAd();
    bool heard = false;
    for (int i = 0; i < 10 && !heard; ++i) {
        Frame();
        heard = keys.GetKeyDown("Escape");
        // The advert's resume comes first, so a pause the key asks for stays.
        if (heard) { EXPECT_EQ(world().time().timeScale(), 1); }
    }
    EXPECT_TRUE(heard);
    Frame();
    EXPECT_FALSE(keys.GetKey("Escape"));
}

// In the mission: Escape under a rewarded advert pauses once the advert has
// closed, and the pause holds (the advert's resume used to set the game
// running again under the shown pause panel).
TEST_F(WindowInputTest, APauseAskedForUnderAnAdvertHoldsInTheMission) {
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    sdk().Defaults().autoCloseSeconds.reset();
    Frame({Key(SDL_KEYDOWN, SDLK_RETURN)});  // the briefing closes
    Frame({Key(SDL_KEYUP, SDLK_RETURN)});
    StepSeconds(2);  // the first advert loads
    ASSERT_FALSE(Active("Canvas/PausePanel"));
    game::RewardedAdManager::Instance()->ShowRewardedAd(game::RewardedAdManager::RewardType::WaterFilling);
    ASSERT_TRUE(StepUntil([&] { return sdk().IsFullScreenAdUp() && world().time().timeScale() == 0; }));
    Frame({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    Frame({Key(SDL_KEYUP, SDLK_ESCAPE)});
    sdk().CloseFullScreenAd();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(sdk().IsFullScreenAdUp());
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 0);
}

}  // namespace
}  // namespace cordon::app
