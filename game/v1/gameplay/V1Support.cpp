#include "game/v1/gameplay/V1Support.h"

#include <algorithm>
#include <functional>

#include "game/v1/gameplay/VehicleMovementControl.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"
#include "platform/text/Culture.h"

namespace cordon::game::v1 {

namespace {
struct HandlerFinder final : FieldVisitor {
    std::string_view wanted;
    std::function<void(const HandlerArg&)> call;
    void Visit(std::string_view, const FieldRef&) override {}
    void VisitMethod(std::string_view name, ArgKind kind,
                     const std::function<void(const HandlerArg&)>& fn) override {
        if (!call && name == wanted && kind == ArgKind::None) call = fn;
    }
};

std::string_view CultureNameOf(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::Arabic: return "ar-SA";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "zh-CN";
        case SystemLanguage::ChineseTraditional: return "zh-TW";
        case SystemLanguage::Czech: return "cs-CZ";
        case SystemLanguage::Danish: return "da-DK";
        case SystemLanguage::Dutch: return "nl-NL";
        case SystemLanguage::English: return "en-US";
        case SystemLanguage::Finnish: return "fi-FI";
        case SystemLanguage::French: return "fr-FR";
        case SystemLanguage::German: return "de-DE";
        case SystemLanguage::Greek: return "el-GR";
        case SystemLanguage::Hebrew: return "he-IL";
        case SystemLanguage::Hungarian: return "hu-HU";
        case SystemLanguage::Indonesian: return "id-ID";
        case SystemLanguage::Italian: return "it-IT";
        case SystemLanguage::Japanese: return "ja-JP";
        case SystemLanguage::Korean: return "ko-KR";
        case SystemLanguage::Norwegian: return "nb-NO";
        case SystemLanguage::Polish: return "pl-PL";
        case SystemLanguage::Portuguese: return "pt-BR";
        case SystemLanguage::Romanian: return "ro-RO";
        case SystemLanguage::Russian: return "ru-RU";
        case SystemLanguage::Spanish: return "es-ES";
        case SystemLanguage::Swedish: return "sv-SE";
        case SystemLanguage::Thai: return "th-TH";
        case SystemLanguage::Turkish: return "tr-TR";
        case SystemLanguage::Ukrainian: return "uk-UA";
        case SystemLanguage::Vietnamese: return "vi-VN";
        case SystemLanguage::Unknown: break;
    }
    return {};
}
}  // namespace

bool CallHandler(World& world, std::string_view type, std::string_view method) {
    for (const auto& obj : world.Objects()) {
        if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->Components()) {
            if (c->IsDestroyed() || c->TypeName() != type) continue;
            HandlerFinder finder;
            finder.wanted = method;
            c->Describe(finder);
            if (!finder.call) return false;
            finder.call(HandlerArg{});
            return true;
        }
    }
    return false;
}

void AddOnce(std::vector<Handle<GameObject>>& list, GameObject& obj) {
    for (const auto& h : list)
        if (h.Get() == &obj) return;
    list.emplace_back(&obj);
}

bool RemoveObject(std::vector<Handle<GameObject>>& list, const GameObject& obj) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void RemoveDestroyed(std::vector<Handle<GameObject>>& list) {
    std::erase_if(list, [](const Handle<GameObject>& h) { return h.Get() == nullptr; });
}

void FaceAwayFromViewer(Transform& bar, const VehicleMovementControl* vmc) {
    if (!vmc) return;
    const Transform* viewer = nullptr;
    if (vmc->bVehicleControlActive && vmc->mainCam.Get())
        viewer = &vmc->mainCam.Get()->transform();
    else if (FreeLookCamera* rig = vmc->characterCam.Get())
        viewer = &rig->transform();
    if (!viewer) return;
    Vector3 dir = bar.position() - viewer->position();
    dir.y = 0;
    // A camera straight above the bar gives no heading; keep the last one.
    if (math::Dot(dir, dir) < 1e-10f) return;
    bar.SetRotation(math::LookRotation(dir, math::Up()));
}

std::string PercentText(World& world, float value) {
    const auto culture = text::Culture::FromName(CultureNameOf(world.System<Application>().systemLanguage()));
    return "%" + culture.Format(value, "N2");
}

void V1DelayedDestroy::Schedule(GameObject& obj, float seconds) {
    V1DelayedDestroy* d = obj.AddComponent<V1DelayedDestroy>();
    GameObject* target = &obj;
    d->Invoke("destroy", seconds, [target, d] { d->world().Destroy(target); });
}

}  // namespace cordon::game::v1
