#pragma once
// Menu scenes built from code: the daily reward ladder of the main menu, the
// garage (carousel, wallet, token advert) and the level map, each on a
// screen-space canvas with every button and text the managers drive.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/GameAdsModule.h"
#include "game/ads/RewardedAdManager.h"
#include "game/menus/MenusModule.h"
#include "game/mission/MissionModule.h"
#include "game/mission/SceneFlowModule.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ClockService.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"
#include "tests/support/game/SceneJson.h"

namespace cordon::game::test {

using json = nlohmann::json;

using cordon::test::Comp;
using cordon::test::Node;

inline json Rect(float x = 0, float y = 0, float w = 80, float h = 80) {
    return Comp("RectTransform", {{"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}});
}
inline json TextObj(std::string name, float x = 0, float y = 0) {
    return Node(std::move(name), json::array({Rect(x, y), Comp("Text")}));
}
inline json Binding(std::string target, std::string component, std::string method) {
    return {{"target", std::move(target)}, {"component", std::move(component)}, {"method", std::move(method)}};
}
inline json ButtonObj(std::string name, float x, float y, json onClick = json::array(), json children = json::array()) {
    json fields = json::object();
    if (!onClick.empty()) fields["onClick"] = std::move(onClick);
    return Node(std::move(name), json::array({Rect(x, y), Comp("Image"), Comp("Button", fields)}), std::move(children));
}
inline std::string Scene(json objects) { return json{{"objects", std::move(objects)}}.dump(); }

// A clock whose every reading is one tick later than the one before, as a
// running device clock is between two reads.
class TickingClock final : public text::Clock {
public:
    explicit TickingClock(std::int64_t utc) : utc_(utc) {}
    std::int64_t UtcNowTicks() const override { return ++utc_; }
    std::int64_t LocalNowTicks() const override { return ++utc_; }
    void Advance(double seconds) { utc_ += static_cast<std::int64_t>(seconds * text::kTicksPerSecond); }

private:
    mutable std::int64_t utc_;
};

inline std::int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
    return *text::TicksFromDateTime({year, month, day, hour, minute, second, 0});
}

class MenusFixture : public cordon::test::SceneFixture {
protected:
    MenusFixture() {
        ComponentRegistry& r = ComponentRegistry::Global();
        RegisterMenusComponents(r);
        RegisterGameAdsComponents(r);
        RegisterSceneFlowComponents(r);
        RegisterGameVehicleComponents(r);
        world().System<AudioSystem>().AddClip("Coin", 2.0f);
        AddTemplateText("FlyIcon", Scene(json::array({Node("FlyIcon", json::array({Rect(), Comp("Image")}))})));
    }

    void SetOnline(bool online) {
        world().System<Application>().SetInternetReachability(
            online ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable);
    }

    // A scene the loaders may go to, listed without being loaded. Call it
    // after LoadSceneText, which sets the scene list anew.
    void AddTargetScene(const std::string& name) {
        ProjectSettings s = settings();
        if (!s.HasScene(name)) s.scenes.push_back(name);
        auto& scenes = world().System<SceneManager>();
        scenes.SetProjectSettings(s);
        scenes.AddSceneText(name, Scene(json::array({Node("Arrived")})));
    }
    const std::string& ActiveScene() { return world().System<SceneManager>().ActiveSceneName(); }

    // Lets a requested rewarded advert load, show and pay. False when the
    // advert manager does not go through the ads SDK (nothing is shown).
    bool WatchAdvertToTheEnd() {
        StepSeconds(3.0f);
        return world().System<ads::AdsService>().ShowCount(ads::AdFormat::Rewarded) > 0;
    }

    std::string TextOf(std::string_view path) {
        auto* t = Get<ui::Text>(path);
        return t ? t->text : std::string();
    }
    bool Interactable(std::string_view path) {
        auto* b = Get<ui::Button>(path);
        return b && b->interactable;
    }
    size_t ChildCount(std::string_view path) {
        GameObject* o = Obj(path);
        return o ? o->transform().childCount() : 0;
    }
};

}  // namespace cordon::game::test
