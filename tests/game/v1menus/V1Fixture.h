#pragma once
// Scene tests of the version-1 menus: the game's world with this module's
// components registered, and stand-ins for the version-1 mission scripts that
// the menus reach by type and member name.

#include <string>
#include <string_view>
#include <vector>

#include "game/v1/menus/V1MenusModule.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {

// A component answering to another type's name, describing what the menus
// read of that type.
class PeerStandIn : public Component {
public:
    explicit PeerStandIn(std::string typeName) : typeName_(std::move(typeName)) {}
    std::string_view TypeName() const override { return typeName_; }

private:
    std::string typeName_;
};

class FakePlateView final : public PeerStandIn {
public:
    FakePlateView() : PeerStandIn("VehiclePersonalizedSettingsView") {}
    std::vector<Handle<ui::Text>> PersonalizedSettingsView_Text;
    void Describe(FieldVisitor& v) override { v.Field("PersonalizedSettingsView_Text", PersonalizedSettingsView_Text); }
};

class FakeSounds final : public PeerStandIn {
public:
    FakeSounds() : PeerStandIn("ShortlandSoundsControlManager") {}
    bool ShortlandDriving_bool = false;
    void Describe(FieldVisitor& v) override { v.Field("ShortlandDriving_bool", ShortlandDriving_bool); }
};

class FakeRefill final : public PeerStandIn {
public:
    FakeRefill(std::string type, std::string method) : PeerStandIn(std::move(type)), method_(std::move(method)) {}
    int refills = 0;
    void Describe(FieldVisitor& v) override { v.Method(method_, this, &FakeRefill::Refill); }
    void Refill() { ++refills; }

private:
    std::string method_;
};

// A button calling `method` of `component` on `target`, with an optional argument (JSON).
inline std::string ButtonJson(const std::string& name, const std::string& target, const std::string& component,
                              const std::string& method, const std::string& arg = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button", "fields": {"onClick": [{"target": ")" +
           target + R"(", "component": ")" + component + R"(", "method": ")" + method + "\"" +
           (arg.empty() ? "" : ", \"arg\": " + arg) + "}]}}]}";
}

class V1Fixture : public SceneFixture {
protected:
    V1Fixture() { game::RegisterV1MenusComponents(ComponentRegistry::Global()); }

    // A plate view with `slots` texts, each starting as "slot<i>".
    FakePlateView* AddPlateView(int slots = 8) {
        GameObject* root = world().CreateObject("PlateView");
        auto* view = root->AddComponent<FakePlateView>();
        for (int i = 0; i < slots; ++i) {
            GameObject* o = world().CreateObject("Slot" + std::to_string(i), &root->transform());
            auto* t = o->AddComponent<ui::Text>();
            t->text = "slot" + std::to_string(i);
            view->PersonalizedSettingsView_Text.emplace_back(t);
        }
        return view;
    }
    std::string Slot(FakePlateView* view, size_t i) { return view->PersonalizedSettingsView_Text[i].Get()->text; }
};

}  // namespace cordon::test
